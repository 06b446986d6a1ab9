/*
 * Passes key polling to the current backend and holds the state of the current wait, which nested
 * KeyWaitScope objects replace and put back.
 */
#include "platform/keyboard.h"

#include <utility>

#include "platform/backend.h"

namespace platform {
namespace {
bool waitingForKey = false;
KeyQuestion question = KeyQuestion::kNone;
}  // namespace

std::string PollKey() {
  return CurrentBackend().PollKey(screen, waitingForKey);
}

void DropTypedAheadKeys() {
  CurrentBackend().DropTypedAhead();
}

// Saves the outer wait while setting its own, so scopes must end in reverse order of creation.
KeyWaitScope::KeyWaitScope(KeyQuestion asked)
    : previous_(std::exchange(waitingForKey, true)),
      previousQuestion_(std::exchange(question, asked)) {}

KeyWaitScope::~KeyWaitScope() {
  waitingForKey = previous_;
  question = previousQuestion_;
}

bool WaitingForKey() {
  return waitingForKey;
}

KeyQuestion AskedQuestion() {
  return question;
}

}  // namespace platform
