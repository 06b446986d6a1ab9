#include "setup/wait_for_key.h"

#include "platform/errors.h"
#include "platform/keyboard.h"
#include "setup/state.h"

namespace setup {

void WaitForKey(platform::KeyQuestion question) {
  platform::RunAsSetupTools([question] {
    platform::KeyWaitScope wait(question);
    do {
      state.lastKey = platform::PollKey();
    } while (state.lastKey.empty());
  });
}

}  // namespace setup
