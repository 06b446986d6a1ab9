/*
 * Keeps the key lists as two constant tables and builds the --help text from them. Other code gets
 * the same rows as spans and formats them itself, as the manual page's generator does, while
 * HelpKeyList sets them in columns here. WindowUsage joins the head, the program's keys, the
 * window's keys and the note on the folders, in that order.
 */
#include "app/window_usage.h"

#include <array>

namespace app {
namespace {

// The array takes its size from the rows, so a new row needs no count changed. The order here is
// the order in both the help text and the manual page.
constexpr std::array kProgramKeys = {
    KeyRow{"C", "clear and redraw the screen"},
    KeyRow{"E", "end the program"},
    KeyRow{"H", "help page"},
    KeyRow{"N", "new parameters, then restart"},
    KeyRow{"P", "pause until a key"},
    KeyRow{"R", "full speed again"},
    KeyRow{"T", "energy-conservation test"},
    KeyRow{"+ / -", "faster / slower"},
    KeyRow{"2 / 5", "double / halve the integration step"},
};

constexpr std::array kWindowKeys = {
    KeyRow{"Alt+Enter", "full screen on and off"},
    KeyRow{"Ctrl+F5", "save the picture shown as a PNG of 1280 x 960 (the title names the file)"},
    KeyRow{"Ctrl+F6", "start and stop a GIF recording of it (the title says \"recording\")"},
    KeyRow{"Ctrl+F7", "save the run so far as a link to share (ondrevi2 --run replays it)"},
};

// The column where a key's effect starts in --help.
constexpr std::size_t kEffectColumn = 16;

// Each row becomes two spaces, the keys, padding and the effect: "Alt+Enter" fills 2 + 9 places
// and gets 5 spaces more, so its effect starts after 16 characters.
std::string HelpKeyList(std::span<const KeyRow> rows) {
  std::string list;
  for (const KeyRow& row : rows) {
    std::string line = "  " + std::string(row.keys);
    // resize cuts as well as pads: keys of more than 14 characters would lose their end here.
    line.resize(kEffectColumn, ' ');
    (list += line += row.effect) += '\n';
  }
  return list;
}

// The raw string keeps its line breaks, and the last one puts the first key row on a line of its
// own.
constexpr std::string_view kUsageHead =
    R"(Usage: ondrevi2 [--run LINK-OR-FILE | --help | --version]
Shows Ondrevi2 in a window: two double pendulums that start almost alike and drift apart.
The first run in a folder asks for the graphics adapter and the aspect and keeps both in
video.dat in the current folder; later runs there read it and ask nothing.
ondrevi2-headless runs the same program without a window, typed at by a key script.

  --run LINK-OR-FILE  play a shared run (a link holding "#run=", or a file holding one) as
                      it was made, from a video.dat of its own, then go on live; a key
                      during the replay offers to go live at once, with Enter
  -h, --help          show this help and exit
  --version           show the version and exit

Keys of the program (H shows them in the window too):
)";

// Where the window's pictures, recordings and runs go.
constexpr std::string_view kCapturesFolder =
    "Pictures, recordings and runs go to the folder captures beside video.dat, numbered after\n"
    "the highest there (captures/screenshot-0001.png, captures/recording-0001.gif,\n"
    "captures/run-0001.txt, ...). Where the program runs in the folder its desktop entry starts\n"
    "it in ($XDG_CONFIG_HOME/ondrevi2 or ~/.config/ondrevi2), they go to Ondrevi2 in the user's\n"
    "pictures folder (the one xdg-user-dir PICTURES names, or ~/Pictures).\n";

}  // namespace

// The span points into a constant of static storage, so callers may keep it for the whole run.
std::span<const KeyRow> ProgramKeyRows() {
  return kProgramKeys;
}

std::span<const KeyRow> WindowKeyRows() {
  return kWindowKeys;
}

// The text is put together at the first call and kept, so the returned reference stays valid and
// later calls cost nothing.
const std::string& WindowUsage() {
  static const std::string usage = std::string(kUsageHead) + HelpKeyList(kProgramKeys) +
                                   "\nKeys of the window, which the program never sees:\n" +
                                   HelpKeyList(kWindowKeys) + "\n" + std::string(kCapturesFolder);
  return usage;
}

}  // namespace app
