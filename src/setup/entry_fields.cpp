#include "setup/entry_fields.h"

#include <cstdlib>
#include <string_view>

#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/text.h"

namespace setup {
namespace {

using platform::Then;

constexpr std::string_view kMarker = "\xB0";

// Prints the marker cells and puts the cursor on the first of them.
void OpenField(int cells) {
  // An 8-cell field still fits at column 72 (72 + 8 = 80); at 73 it moves to the next row. The
  // spare column leaves the cursor on this row after the last marker, which the step back below
  // relies on.
  if (platform::CursorColumn() + cells > 80) platform::PrintText("", Then::EndLine);
  std::string marker;
  for (int i = 0; i < cells; ++i) marker += kMarker;
  platform::PrintText(marker, Then::StayOnLine);
  platform::LocateCursor(platform::CursorColumn() - cells);
}

// The next key's code: the code of its first character (0 for an extended key), `question`
// saying what the field asks for.
unsigned char NextKeyCode(platform::KeyQuestion question) {
  platform::KeyWaitScope wait(question);
  std::string key;
  do {
    key = platform::PollKey();
  } while (key.empty());
  return static_cast<unsigned char>(key[0]);
}

// Printing the marker moves the cursor on again, hence the second step back. Callers first check
// that something was typed, or the cursor would leave the field on the left.
void RestoreMarkerCell() {
  platform::LocateCursor(platform::CursorColumn() - 1);
  platform::PrintText(kMarker, Then::StayOnLine);
  platform::LocateCursor(platform::CursorColumn() - 1);
}

// The cursor onto the cell before the field, where a printed default puts its sign position.
void StepBeforeField() {
  const int column = platform::CursorColumn();
  if (column > 1) platform::LocateCursor(column - 1);
}

void Echo(char accepted) {
  platform::PrintText(std::string_view(&accepted, 1), Then::StayOnLine);
}

// The value of an accepted text: optional minus, digits, at most one point.
float DecimalValue(const std::string& text) {
  // An accepted text may be just "-", "." or "-."; it counts as 0, not as an empty field that
  // takes the default.
  if (text.find_first_of("0123456789") == std::string::npos) return 0;
  return std::strtof(text.c_str(), nullptr);
}

}  // namespace

float EnterNumber(float defaultValue) {
  return platform::RunAsSetupTools([defaultValue] {
    OpenField(8);
    std::string text;
    for (;;) {
      const unsigned char code = NextKeyCode(platform::KeyQuestion::kTypedEntry);
      if (code == platform::kCtrlC) platform::EndProgram();
      if (code == platform::kEnter) break;
      if (code == platform::kBackspace) {
        if (!text.empty()) {
          text.pop_back();
          RestoreMarkerCell();
        }
      } else if (code == '-') {
        if (text.empty()) {
          text = "-";
          Echo('-');
        }
      } else if (code == '.') {
        if (text.find('.') == std::string::npos && text.size() < 7) {
          text += '.';
          Echo('.');
        }
      } else if (code >= '0' && code <= '9') {
        if (text.size() < 8) {
          text += static_cast<char>(code);
          Echo(static_cast<char>(code));
        }
      }
    }
    if (!text.empty()) {
      platform::PrintText(std::string(8 - text.size(), ' '), Then::StayOnLine);
      return DecimalValue(text);
    }
    StepBeforeField();
    platform::PrintNumber(defaultValue, Then::StayOnLine);
    platform::PrintText("         ", Then::StayOnLine);
    return defaultValue;
  });
}

int EnterDigit(int defaultValue) {
  return platform::RunAsSetupTools([defaultValue] {
    OpenField(1);
    int digit = -1;
    for (;;) {
      const unsigned char code = NextKeyCode(platform::KeyQuestion::kTypedEntry);
      if (code == platform::kCtrlC) platform::EndProgram();
      if (code == platform::kEnter) break;
      if (code == platform::kBackspace) {
        if (digit >= 0) {
          digit = -1;
          RestoreMarkerCell();
        }
      } else if (code >= '0' && code <= '9' && digit < 0) {
        digit = code - '0';
        Echo(static_cast<char>(code));
      }
    }
    if (digit >= 0) return digit;
    StepBeforeField();
    platform::PrintNumber(static_cast<std::int32_t>(defaultValue), Then::StayOnLine);
    return defaultValue;
  });
}

std::string EnterYesNo(const std::string& defaultValue) {
  return platform::RunAsSetupTools([&defaultValue] {
    OpenField(1);
    std::string answer;
    for (;;) {
      const unsigned char code = NextKeyCode(platform::KeyQuestion::kYesOrNo);
      if (code == platform::kCtrlC) platform::EndProgram();
      if (code == platform::kEnter) break;
      if (code == platform::kBackspace) {
        if (!answer.empty()) {
          answer.clear();
          RestoreMarkerCell();
        }
      } else if (answer.empty() && (code == 'Y' || code == 'y' || code == 'N' || code == 'n')) {
        answer = (code == 'Y' || code == 'y') ? "Y" : "N";
        platform::PrintText(answer, Then::StayOnLine);
      }
    }
    if (!answer.empty()) {
      platform::PrintText("", Then::EndLine);
      return answer;
    }
    platform::PrintText(defaultValue, Then::EndLine);
    return defaultValue;
  });
}

}  // namespace setup
