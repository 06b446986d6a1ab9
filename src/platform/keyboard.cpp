/*
 * Hands key polls to the current backend with the shared screen and a wait flag; nested scopes
 * each restore the value they found.
 */
#include "platform/keyboard.h"

#include <utility>

#include "platform/backend.h"

namespace platform {
namespace {
bool waitingForKey = false;
}

std::string PollKey() {
  return CurrentBackend().PollKey(screen, waitingForKey);
}

void DropTypedAheadKeys() {
  CurrentBackend().DropTypedAhead();
}

KeyWaitScope::KeyWaitScope() : previous_(std::exchange(waitingForKey, true)) {}

KeyWaitScope::~KeyWaitScope() {
  waitingForKey = previous_;
}

bool WaitingForKey() {
  return waitingForKey;
}

}  // namespace platform
