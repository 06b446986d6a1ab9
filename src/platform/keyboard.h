// The keyboard: polled, no echo.
#pragma once

#include <string>

namespace platform {

// "" when no key waits; one character for an ordinary key; two (code 0, scan code) for a
// function or cursor key. Shows the screen through the backend.
std::string PollKey();

// Drops the keys typed ahead.
void DropTypedAheadKeys();

// What a wait for a key asks for, for hosts that explain the program (the page's keypad and
// hints); the program itself never reads it.
enum class KeyQuestion {
  kNone,        // no wait: the program runs and only looks for keys
  kAnyKey,      // any key goes on (a pause, the help page, a message)
  kTypedEntry,  // a field typed and ended with Enter
  kSomeKeys,    // a few keys mean something, the others nothing (the ring's + and -)
  kYesOrNo,     // Y or N, ended with Enter (whether to go on with the Hercules mode)
};

// Marks a wait for a key (pause, dialog field, fatal report) for the backend, and what it
// asks for.
class KeyWaitScope {
 public:
  explicit KeyWaitScope(KeyQuestion question);
  ~KeyWaitScope();
  KeyWaitScope(const KeyWaitScope&) = delete;
  KeyWaitScope& operator=(const KeyWaitScope&) = delete;

 private:
  bool previous_;
  KeyQuestion previousQuestion_;
};

bool WaitingForKey();
KeyQuestion AskedQuestion();

}  // namespace platform
