// The page's keydown events as the browser edition turns them into keys.
#include "frontends/web/page_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "frontends/web/refresh_meter.h"

namespace frontends {
namespace {

// Builds the two-byte form of a key without a character: a NUL, then the scan code, so
// Extended(72) is "\0H" with size 2. The braces matter, because a string made from a C literal
// would end at the NUL and come out empty.
std::string Extended(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

// The constants below fill these fields by position, so kCtrlShift{true, false, true} means ctrl,
// no alt, shift. Reordering the fields would change the constants without a compile error.
struct Modifiers {
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool meta = false;
  bool repeat = false;
};
constexpr Modifiers kNone{};
constexpr Modifiers kCtrl{true};
constexpr Modifiers kAlt{false, true};
constexpr Modifiers kCtrlShift{true, false, true};
constexpr Modifiers kCtrlAlt{true, true};
constexpr Modifiers kShift{false, false, true};
constexpr Modifiers kMeta{false, false, false, true};
constexpr Modifiers kAltRepeat{false, true, false, false, true};

// Browser is the one outcome where the event is not taken. FullScreen and Swallowed are both taken
// and give the program no key; they differ in whether the full screen toggle is set.
enum class Goes { Program, Browser, FullScreen, Swallowed };

TEST(PageKeysTest, KeydownEventsBecomeKeysOrStayTheBrowsers) {
  struct Case {
    const char* name;
    const char* key;
    const char* code;
    Modifiers modifiers;
    Goes goes;
    // A std::string rather than a const char*, since extended keys start with a NUL and would
    // compare as empty text.
    std::string programKey;
  };
  // The key is what the layout types, the code is the key's place on the keyboard. Plain typing
  // follows the key: "z" at KeyY gives "z". Ctrl+C must also work where the key is Cyrillic, so
  // there KeyC decides and gives "\x03". Ctrl+Alt counts as typing when the key is a character the
  // code page has: "@" goes through, the euro sign stays with the browser. Shift matters too:
  // Ctrl+C is the program's, Ctrl+Shift+C is not.
  const Case cases[] = {
      {"a letter", "a", "KeyA", kNone, Goes::Program, "a"},
      {"a capital", "N", "KeyN", kShift, Goes::Program, "N"},
      {"the layout's character, not the key's place", "z", "KeyY", kNone, Goes::Program, "z"},
      {"plus", "+", "Equal", kShift, Goes::Program, "+"},
      {"space", " ", "Space", kNone, Goes::Program, " "},
      {"code page 437 letter", "\xC3\xA9", "Digit2", kNone, Goes::Program, "\x82"},
      {"not in the code page", "\xE2\x82\xAC", "KeyE", kCtrlAlt, Goes::Browser, ""},
      {"AltGr as Ctrl+Alt types", "@", "KeyQ", kCtrlAlt, Goes::Program, "@"},
      {"Enter", "Enter", "Enter", kNone, Goes::Program, "\r"},
      {"keypad Enter", "Enter", "NumpadEnter", kNone, Goes::Program, "\r"},
      {"Backspace", "Backspace", "Backspace", kNone, Goes::Program, "\b"},
      {"Tab", "Tab", "Tab", kShift, Goes::Program, "\t"},
      {"Escape", "Escape", "Escape", kNone, Goes::Program, "\x1b"},
      {"old Escape", "Esc", "Escape", kNone, Goes::Program, "\x1b"},
      {"arrow", "ArrowUp", "ArrowUp", kNone, Goes::Program, Extended(72)},
      {"old arrow", "Left", "ArrowLeft", kNone, Goes::Program, Extended(75)},
      {"keypad without Num Lock", "Home", "Numpad7", kNone, Goes::Program, Extended(71)},
      {"keypad with Num Lock", "7", "Numpad7", kNone, Goes::Program, "7"},
      {"Delete", "Delete", "Delete", kNone, Goes::Program, Extended(83)},
      {"F1", "F1", "F1", kNone, Goes::Program, Extended(59)},
      {"F4", "F4", "F4", kNone, Goes::Program, Extended(62)},
      {"F10", "F10", "F10", kNone, Goes::Program, Extended(68)},
      {"F13 is no key", "F13", "F13", kNone, Goes::Browser, ""},
      {"Ctrl+C", "c", "KeyC", kCtrl, Goes::Program, "\x03"},
      {"Ctrl+C on a Cyrillic layout", "\xD1\x81", "KeyC", kCtrl, Goes::Program, "\x03"},
      {"Alt+X", "x", "KeyX", kAlt, Goes::Program, Extended(45)},
      {"Alt+Enter: full screen", "Enter", "Enter", kAlt, Goes::FullScreen, ""},
      {"Alt+Enter held", "Enter", "Enter", kAltRepeat, Goes::Swallowed, ""},
      {"reload", "F5", "F5", kNone, Goes::Browser, ""},
      {"hard reload", "F5", "F5", kCtrl, Goes::Browser, ""},
      {"Ctrl+R", "r", "KeyR", kCtrl, Goes::Browser, ""},
      {"Ctrl+Shift+R", "R", "KeyR", kCtrlShift, Goes::Browser, ""},
      {"close the tab", "w", "KeyW", kCtrl, Goes::Browser, ""},
      {"Ctrl+F4", "F4", "F4", kCtrl, Goes::Browser, ""},
      {"the browser's full screen", "F11", "F11", kNone, Goes::Browser, ""},
      {"developer tools", "F12", "F12", kNone, Goes::Browser, ""},
      {"developer tools by Ctrl+Shift+I", "I", "KeyI", kCtrlShift, Goes::Browser, ""},
      {"console by Ctrl+Shift+J", "J", "KeyJ", kCtrlShift, Goes::Browser, ""},
      {"inspector by Ctrl+Shift+C", "C", "KeyC", kCtrlShift, Goes::Browser, ""},
      {"Command+R", "r", "KeyR", kMeta, Goes::Browser, ""},
      {"zoom", "+", "Equal", kCtrl, Goes::Browser, ""},
      {"Ctrl with a digit", "1", "Digit1", kCtrl, Goes::Browser, ""},
      {"Shift alone", "Shift", "ShiftLeft", kShift, Goes::Browser, ""},
      {"Control alone", "Control", "ControlLeft", kCtrl, Goes::Browser, ""},
      {"dead key", "Dead", "BracketLeft", kNone, Goes::Browser, ""},
      {"unidentified", "Unidentified", "", kNone, Goes::Browser, ""},
      {"empty", "", "", kNone, Goes::Browser, ""},
  };
  for (const Case& c : cases) {
    // A new event for each case, so no modifier carries over from the one before.
    PageKeyDown event;
    event.key = c.key;
    event.code = c.code;
    event.ctrl = c.modifiers.ctrl;
    event.alt = c.modifiers.alt;
    event.shift = c.modifiers.shift;
    event.meta = c.modifiers.meta;
    event.repeat = c.modifiers.repeat;
    const PageKeyOutcome outcome = TranslatePageKeyDown(event);
    EXPECT_EQ(outcome.key, c.programKey) << c.name;
    // Swallowed cases are caught here: a held Alt+Enter must be taken although it yields neither a
    // key nor a toggle, so that repeats don't flip the screen back and forth.
    EXPECT_EQ(outcome.taken, c.goes != Goes::Browser) << c.name;
    EXPECT_EQ(outcome.toggleFullScreen, c.goes == Goes::FullScreen) << c.name;
  }
}

// The expected rate is 1000 divided by the shortest usable gap, rounded: 6.944 ms gives 144. With
// no usable gap the answer is 60, which covers no frames, a single frame, and gaps of 500 ms that
// would otherwise mean 2 Hz.
TEST(RefreshMeterTest, TheShortestGapBetweenAnimationFramesIsTheInterval) {
  struct Case {
    const char* name;
    double gap;     // ms between frames
    int skipEvery;  // every n-th gap is two intervals (a frame the browser skipped); 0: none
    int frames;
    int rate;
  };
  const Case cases[] = {
      {"no frames yet", 16.667, 0, 0, 60},
      {"one frame, no gap", 16.667, 0, 1, 60},
      {"60 Hz", 1000.0 / 60, 0, 50, 60},
      {"60 Hz skipping frames", 1000.0 / 60, 3, 50, 60},
      {"144 Hz", 1000.0 / 144, 0, 50, 144},
      {"75 Hz", 1000.0 / 75, 5, 50, 75},
      {"a hidden tab's long gaps count for nothing", 500, 0, 10, 60},
  };
  for (const Case& c : cases) {
    RefreshMeter meter;
    double time = 1000;
    for (int i = 0; i < c.frames; ++i) {
      meter.Frame(time);
      // Since 0 % n is 0, the first gap is already a doubled one when skipEvery is set. At 60 Hz
      // with skipEvery 3 the gaps run 33.3, 16.7, 16.7, 33.3 ms, so a meter trusting the first gap
      // would say 30, and an average would fall below 60 as well.
      time += (c.skipEvery > 0 && i % c.skipEvery == 0) ? 2 * c.gap : c.gap;
    }
    EXPECT_EQ(meter.RefreshRate(), c.rate) << c.name;
  }
}

}  // namespace
}  // namespace frontends
