// A run to share: where it starts and the keys typed, written as the fragment of a link
// ("#run=...") that every front end replays the same.
//
// After "#run=" comes, URL-encoded, ADAPTER,ASPECT,KEYS,CHECK: the adapter as --adapter names
// it; the aspect video.dat holds, or "ask" for a run without video.dat that starts with the
// first-run questions; the keys in the key script, with {idle N} for the polls that found no
// key; and the CRC-32 of everything before the check's comma, as 8 hexadecimal digits, so that
// a link cut short or altered is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/common/key_script.h"
#include "platform/adapters.h"

namespace frontends {

// The keys of a run to share: at most this many bytes of key script.
inline constexpr std::size_t kLongestSharedKeys = 64 * 1024;

// The longest replay of a run to share, in polls (one a key, N an {idle N}): a whole day's run
// at 60 polls a second. No real run comes near it; a link that claims more (a huge {idle N}
// takes a few bytes to write) would replay for ever.
inline constexpr std::uint64_t kLongestReplayPolls = std::uint64_t{24} * 60 * 60 * 60;

// The polls a replay of `events` makes, up to kLongestReplayPolls + 1 (a longer one stops
// counting there).
std::uint64_t ReplayPolls(const std::vector<KeyScriptEvent>& events);

struct SharedRun {
  platform::Adapter adapter = platform::Adapter::Vga;
  // The aspect video.dat holds at the start, as a number's text; nullopt: there is no
  // video.dat, and the run starts with the first-run questions.
  std::optional<std::string> aspect;
  std::string keys;

  bool operator==(const SharedRun&) const = default;
};

// What is wrong with a link, a run file, or a run that cannot be shared; the message says it.
struct RunLinkError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "#run=" and the run. Raises RunLinkError for keys beyond kLongestSharedKeys.
std::string RunLink(const SharedRun& run);

// The run of `link`: a whole address or just its fragment, from "#run=" on; blanks around it
// are ignored. Raises RunLinkError for a link that is too long, holds no "#run=", a bad "%"
// escape, a check that does not match (cut short or altered), an unknown adapter, a bad
// aspect, keys beyond kLongestSharedKeys, a key script that cannot be read, or a replay longer
// than kLongestReplayPolls.
SharedRun ParseRunLink(std::string_view link);

// The run of `argument`: a link (anything holding "#run=") or the name of a file that holds
// one. Raises RunLinkError, also when the file cannot be read.
SharedRun ReadRunArgument(const std::string& argument);

// The adapter code video.dat holds for `adapter` (CGA 1, EGA 2, VGA 3, Hercules 4); nullopt
// for none.
std::optional<int> AdapterCode(platform::Adapter adapter);

}  // namespace frontends
