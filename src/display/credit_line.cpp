// The credit text is kept one code higher than it prints, so that it does not stand in the
// program as plain text: "Copyright (c) 1990 Quarrybrook Science Software, Fenwick".
#include <string_view>

#include "display/help_screen.h"
#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "simulation/state.h"

namespace display {
namespace {

constexpr std::string_view kStoredCredit =
    "Dpqzsjhiu )d* 2::1 Rvbsszcsppl Tdjfodf Tpguxbsf- Gfoxjdl";

}  // namespace

std::string CreditText() {
  std::string text;
  for (const char stored : kStoredCredit) {
    text += stored == ' ' ? ' ' : static_cast<char>(stored - 1);
  }
  return text;
}

void ShowCreditLine() {
  platform::RunAsSetupTools([] {
    using platform::Then;
    platform::ResetViewport();
    platform::ClearScreen();
    platform::PrintText(simulation::state.programName, Then::StayOnLine);
    platform::PrintText("   ", Then::StayOnLine);
    for (const char printed : CreditText()) {
      platform::PrintText(std::string_view(&printed, 1), Then::StayOnLine);
    }
    platform::PrintText("", Then::EndLine);
  });
}

}  // namespace display
