// The keyboard: polled, no echo.
#pragma once

#include <string>

namespace platform {

// "" when no key waits; one character for an ordinary key; two (code 0, scan code) for a
// function or cursor key. Shows the screen through the backend.
std::string PollKey();

// Drops the keys typed ahead.
void DropTypedAheadKeys();

// Marks a wait for a key (pause, dialog field, fatal report) for the backend.
class KeyWaitScope {
 public:
  KeyWaitScope();
  ~KeyWaitScope();
  KeyWaitScope(const KeyWaitScope&) = delete;
  KeyWaitScope& operator=(const KeyWaitScope&) = delete;

 private:
  bool previous_;
};

bool WaitingForKey();

}  // namespace platform
