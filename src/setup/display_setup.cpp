#include "setup/display_setup.h"

#include "platform/bios.h"
#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/rounding.h"
#include "platform/screen.h"
#include "platform/shown_screen.h"
#include "platform/text.h"
#include "platform/text_file.h"
#include "setup/calibrate_aspect.h"
#include "setup/entry_fields.h"
#include "setup/state.h"
#include "setup/wait_for_key.h"

namespace setup {
namespace {

using platform::Then;

constexpr char kFileName[] = "video.dat";

// The scales are relative to a screen of 200 lines and 25 text rows: 480 / 200 gives a lineScale
// of 2.4, and 30 / 25 a rowScale of 1.2.
struct ModeRow {
  int mode;
  int textRows;
  float screenHeight;
  float lineScale;
  float rowScale;
};

// The mode table, by adapter code 1 (CGA), 2 (EGA), 3 (VGA), 4 (Hercules).
constexpr ModeRow kModeTable[] = {
    {2, 25, 200, 1, 1},
    {9, 25, 350, 1.75f, 1},
    {12, 30, 480, 2.4f, 1.2f},
    {3, 25, 348, 1.74f, 1},
};

void PrintLines(std::initializer_list<const char*> lines) {
  for (const char* line : lines) platform::PrintText(line, Then::EndLine);
}

// Asks for an adapter code until one of 1 to `highest` (or Enter for the default) is given.
void AskAdapter(int defaultCode, int highest) {
  float& code = state.displayMetrics.adapterCode;
  do {
    platform::LocateCursor(1);
    platform::PrintText("Graphics adapter = ", Then::StayOnLine);
    code = static_cast<float>(EnterDigit(defaultCode));
  } while (code < 1 || code > highest);
}

void Probe() {
  float& code = state.displayMetrics.adapterCode;
  platform::ClearScreen();
  code = 12;
  // The lambda reads `code` anew on each retry, so the handler steers the probe by changing it.
  // With 12 and 9 refused, the third try asks for mode 2; if that fails too, the code becomes 3
  // and the probe ends with no mode set.
  platform::RunGuarded([&] { platform::SetScreenMode(platform::RoundToInt(code)); });
}

// Offers no adapter above the mode the probe reached, and leaves a table code in place of the mode
// number.
void Dialog() {
  float& code = state.displayMetrics.adapterCode;
  if (code == 12) {
    PrintLines({"   CGA = 1     EGA = 2     VGA = 3", "", "Press <ENTER> for VGA."});
    AskAdapter(3, 3);
  } else if (code == 9) {
    PrintLines({"   CGA = 1     EGA = 2", "", "Press <ENTER> for EGA."});
    AskAdapter(2, 2);
  } else if (code == 2) {
    platform::PrintText("   Graphics adapter is CGA.", Then::EndLine);
    code = 1;
    PrintLines({"", "-- Hit any key to continue --"});
    WaitForKey();
  } else if (code == 3) {
    PrintLines({"Graphics adapter is either Hercules or not recognizable.", "",
                "If you have a Hercules adapter you must load the QBHERC",
                "program (at the DOS prompt or from autoexec.bat) before",
                "running any of these programs.", "",
                "If you have not yet loaded QBHERC, abort now and load it", "before resuming.", "",
                "Press <ENTER> if QBHERC is already loaded."});
    platform::PrintText("Do you want to continue (Y or N) ? ", Then::StayOnLine);
    if (EnterYesNo("Y") == "N") platform::EndProgram();
    code = 4;
  }
}

void SwitchToAdapterMode() {
  DisplayMetrics& metrics = state.displayMetrics;
  const float code = metrics.adapterCode;
  // The code may come straight from the file, so it is checked before it becomes an index: 3 picks
  // the third row, while 7 or 2.5 raises.
  if (code != 1 && code != 2 && code != 3 && code != 4) {
    platform::RaiseError(platform::kCaseElseExpected);
  }
  const ModeRow& row = kModeTable[static_cast<int>(code) - 1];
  if (code == 4) platform::bios.videoMode = 6;
  platform::RunGuarded([&row] { platform::SetScreenMode(row.mode); });
  // A final switch the handler let pass leaves the screen in text mode, where nothing of the
  // program could be drawn: that is a failure of the mode switch, not a reason to go on.
  if (platform::screen.mode != row.mode) platform::RaiseError(platform::kIllegalFunctionCall);
  platform::SetTextSize(80, row.textRows);
  // CalibrateAspect computes its viewport from these, so it can run only after this function.
  metrics.screenHeight = row.screenHeight;
  metrics.lineScale = row.lineScale;
  metrics.rowScale = row.rowScale;
}

void ReadVideoFile() {
  DisplayMetrics& metrics = state.displayMetrics;
  // The order matches WriteVideoFile, whose zone padding supplies the blank that ends the first
  // number.
  platform::RunGuarded([&] { metrics.adapterCode = platform::ReadNumber(); });
  platform::RunGuarded([&] { metrics.aspect = platform::ReadNumber(); });
  platform::RunGuarded([] { platform::CloseAllFiles(); });
}

void WriteVideoFile() {
  const DisplayMetrics& metrics = state.displayMetrics;
  // If the path cannot be used, the handler marks the file bad and goes on; the prints then raise
  // 52 and are passed over likewise, so the settings still serve this run.
  platform::RunGuarded([] { platform::OpenTextFile(kFileName, platform::FileMode::Writing); });
  platform::RunGuarded(
      [&] { platform::PrintNumber(platform::toFile, metrics.adapterCode, Then::NextZone); });
  platform::RunGuarded(
      [&] { platform::PrintNumber(platform::toFile, metrics.aspect, Then::EndLine); });
  platform::RunGuarded([] { platform::CloseAllFiles(); });
}

}  // namespace

void SetUpDisplay() {
  platform::ShowingScreen(platform::ShownScreen::kDisplaySetUp);
  platform::RunAsSetupTools([] {
    platform::TrapErrors(ModeProbeHandler);
    platform::RunGuarded([] { platform::OpenTextFile(kFileName, platform::FileMode::Reading); });
    if (state.fileStatus == "bad") {
      Probe();
      Dialog();
    } else {
      ReadVideoFile();
    }
    SwitchToAdapterMode();
    if (state.fileStatus == "bad") {
      state.fileStatus = "good";
      CalibrateAspect();
      WriteVideoFile();
    }
  });
}

// Serves both the mode probe and the file steps, telling them apart by the error code alone. A
// refused mode steps down from 12 to 9 to 2 with a retry each time, whereas a file error is noted
// and its statement skipped.
void ModeProbeHandler() {
  const int code = platform::ErrorCode();
  float& adapterCode = state.displayMetrics.adapterCode;
  switch (code) {
    case platform::kIllegalFunctionCall:
      if (adapterCode == 12) {
        adapterCode = 9;
        platform::RetryStatement();
      } else if (adapterCode == 9) {
        adapterCode = 2;
        platform::RetryStatement();
      } else if (adapterCode == 2) {
        adapterCode = 3;
        platform::ResumeNext();
      } else {
        // A table code such as 1 or 4, present during the final mode switch, has no lower mode to
        // fall back to.
        platform::RaiseError(platform::kCaseElseExpected);
      }
      break;
    case platform::kBadFileNameOrNumber:
    case platform::kFileNotFound:
    case platform::kBadFileName:
    case platform::kPathFileAccessError:
      state.fileStatus = "bad";
      platform::ResumeNext();
      break;
    default:
      platform::PrintText("", Then::EndLine);
      platform::PrintText("Unrecoverable error =", Then::StayOnLine);
      platform::PrintNumber(static_cast<std::int32_t>(code), Then::EndLine);
      // The handler removes itself and returns without choosing a retry or a resume, so later
      // errors do not come back here.
      platform::TrapErrors(nullptr);
      break;
  }
}

}  // namespace setup
