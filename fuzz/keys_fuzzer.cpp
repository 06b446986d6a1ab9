// The whole program for up to 300 frames on an arbitrary key script, with video.dat present or
// on a first run, on any adapter: no crash, no hang, no sanitizer report; a file that was read
// is left alone and a first run leaves a complete file or none.
//
// Input: the first byte chooses the run (bit 0: video.dat present; the rest, modulo 5: the
// adapter); every later byte is one key, except 0, which types the extended key whose scan
// code is the next byte, and 255, which lets the next byte's number of polls find no key.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_run.h"
#include "setup/state.h"

namespace {

constexpr int kFrameLimit = 300;

// What a run that read its file finds there: the code of the adapter's best mode.
constexpr const char* kStoredFile[] = {"3,2.7", "2,2.7", "1,2.7", "4,2.7", "3,2.7"};

std::vector<frontends::KeyScriptEvent> Keys(const std::uint8_t* data, std::size_t size) {
  std::vector<frontends::KeyScriptEvent> keys;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t byte = data[i];
    if ((byte == 0 || byte == 255) && i + 1 < size) {
      const std::uint8_t next = data[++i];
      keys.push_back(byte == 0 ? frontends::KeyScriptEvent::Key(std::string{'\0', char(next)})
                               : frontends::KeyScriptEvent::Idle(next));
    } else {
      keys.push_back(frontends::KeyScriptEvent::Key(std::string(1, static_cast<char>(byte))));
    }
  }
  return keys;
}

// The layout the program writes: the code, padded to the 15th character, the aspect, CR LF.
bool WellFormed(const std::string& file, float adapterCode) {
  if (file.size() < 19 || file[0] != ' ' || file[1] != static_cast<char>('0' + adapterCode)) {
    return false;
  }
  if (file.compare(2, 12, std::string(12, ' ')) != 0) return false;
  if (file[14] != ' ' && file[14] != '-') return false;
  if (file.compare(file.size() - 3, 3, " \r\n") != 0) return false;
  return file.substr(15, file.size() - 18).find_first_not_of("0123456789.E+-") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool filePresent = (data[0] & 1) != 0;
  const std::size_t adapter = (data[0] >> 1) % platform::kAdapters.size();

  fuzzing::FuzzRun run;
  run.adapter = platform::kAdapters[adapter].adapter;
  if (filePresent) run.videoDat = kStoredFile[adapter];
  run.keys = Keys(data + 1, size - 1);
  run.frameLimit = kFrameLimit;
  const fuzzing::FuzzOutcome outcome = fuzzing::RunOnce(run);

  if (filePresent) {
    if (outcome.firstRun) fuzzing::Fail("a regular file was not read");
    if (outcome.videoDatAfter != run.videoDat) fuzzing::Fail("a file that was read changed");
  } else if (outcome.videoDatAfter &&
             !WellFormed(*outcome.videoDatAfter, setup::state.displayMetrics.adapterCode)) {
    fuzzing::Fail("a first run left a file out of form");
  }
  if (outcome.fatalReport && !outcome.fatalMessageKnown) {
    fuzzing::Fail("an error without its message");
  }
  return 0;
}
