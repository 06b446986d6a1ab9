/*
 * Runs the program on a fixed list of keys in a folder of its own and reports how the run stopped.
 * The folder gets its video.dat first, then the prepare hook may change it, and only then does
 * program::Run start, with its polls answered from the list. A poll that finds the list used up
 * stops the run by throwing, unless a frame limit is set and the poll is not a wait.
 */
#include "support/program_run.h"

#include <fstream>

#include "program/main_program.h"
#include "program/run.h"
#include "support/scratch_folder.h"

namespace testing_support {

std::string ScriptedBackend::PollKey(const platform::ScreenState&, bool waiting) {
  // Counted before the keys are checked, so a wait that stops the run is included.
  if (waiting) ++waitingPolls;
  if (onPoll) onPoll();
  if (next_ >= keys_.size()) {
    if (keepPolling_ && !waiting) return {};
    throw platform::StopRun{platform::StopReason::KeysUsedUp};
  }
  return keys_[next_++];
}

void ResetEverything() {
  program::ResetProgram();
}

RunFolder::RunFolder(const std::optional<std::string>& videoDat)
    : path_(MakeScratchFolder("run_")) {
  // An empty string still creates an empty file; binary mode keeps the line ends byte for byte.
  if (videoDat) std::ofstream(path_ / "video.dat", std::ios::binary) << *videoDat;
}

RunFolder::~RunFolder() {
  // Moving a folder clears the source's path, so only the final holder removes the files.
  if (path_.empty()) return;
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

RunResult RunProgramWithKeys(const std::vector<std::string>& keys, const RunOptions& options) {
  RunResult result{false, {}, 0, RunFolder(options.videoDat)};
  if (options.prepare) options.prepare(result.folder.Path());

  ScriptedBackend backend(keys);
  if (options.frames != 0) backend.KeepPollingAfterKeys();
  backend.onPoll = options.onPoll;
  program::RunOptions run;
  run.adapter = platform::Offers(options.adapter);
  run.workFolder = result.folder.Path();
  if (options.frames != 0) run.frameLimit = options.frames;
  if (options.onFrame) {
    run.frameDrawn = [&options](std::int64_t frame) { options.onFrame(static_cast<int>(frame)); };
  }
  const program::RunOutcome outcome = program::Run(backend, run);
  result.ended = outcome.end == program::RunEnd::Ended;
  result.frames = static_cast<int>(outcome.frames);
  result.idles = backend.idles;
  return result;
}

std::string Key(char c) {
  return std::string(1, c);
}

std::string Extended(int scanCode) {
  // The NUL stays in front: Extended(72) gives the bytes 00 48.
  std::string key(2, '\0');
  key[1] = static_cast<char>(scanCode);
  return key;
}

std::vector<std::string> Repeat(const std::string& key, int times) {
  return std::vector<std::string>(static_cast<std::size_t>(times), key);
}

std::vector<std::string> Typed(const std::string& text) {
  std::vector<std::string> keys;
  for (char c : text) keys.push_back(Key(c));
  keys.push_back(Key(13));
  return keys;
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace testing_support
