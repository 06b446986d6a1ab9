#include "support/program_run.h"

#include <unistd.h>

#include <fstream>

#include "platform/errors.h"
#include "platform/screen.h"
#include "platform/text_file.h"
#include "simulation/main_program.h"

namespace testing_support {

std::string ScriptedBackend::PollKey(const platform::ScreenState&, bool waiting) {
  if (waiting) ++waitingPolls;
  if (next_ >= keys_.size()) {
    if (keepPolling_ && !waiting) return {};
    throw KeysUsedUp{};
  }
  return keys_[next_++];
}

void ResetEverything() {
  simulation::ResetProgram();
}

namespace {

struct FrameLimit {};

std::filesystem::path MakeFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ondrevi2-run-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

void SetAdapter(Adapter adapter) {
  platform::AdapterState& offers = platform::adapter;
  offers = platform::AdapterState{false, false, false, false};
  switch (adapter) {
    case Adapter::Vga:
      offers.offersMode12 = offers.offersMode9 = offers.offersMode2 = true;
      break;
    case Adapter::Ega:
      offers.offersMode9 = offers.offersMode2 = true;
      break;
    case Adapter::Cga:
      offers.offersMode2 = true;
      break;
    case Adapter::Hercules:
      offers.offersMode3 = true;
      break;
    case Adapter::None:
      break;
  }
}

}  // namespace

RunResult RunProgramWithKeys(const std::vector<std::string>& keys, const RunOptions& options) {
  ResetEverything();
  SetAdapter(options.adapter);
  RunResult result;
  result.folder = MakeFolder();
  if (options.videoDat) {
    std::ofstream(result.folder / "video.dat", std::ios::binary) << *options.videoDat;
  }
  if (options.prepare) options.prepare(result.folder);
  platform::SetFileDirectory(result.folder);

  ScriptedBackend backend(keys);
  if (options.frames != 0) backend.KeepPollingAfterKeys();
  platform::InstallBackend(&backend);
  simulation::frameHooks.frameDrawn = [&result, &options] {
    ++result.frames;
    if (options.onFrame) options.onFrame(result.frames);
    if (options.frames != 0 && result.frames >= options.frames) throw FrameLimit{};
  };
  try {
    simulation::RunProgram();
  } catch (const platform::EndProgramSignal&) {
    result.ended = true;
  } catch (const KeysUsedUp&) {
  } catch (const FrameLimit&) {
  }
  platform::CloseAllFiles();
  simulation::frameHooks = simulation::FrameHooks{};
  result.idles = backend.idles;
  return result;
}

std::string Key(char c) {
  return std::string(1, c);
}

std::string Extended(int scanCode) {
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
