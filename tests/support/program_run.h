// Runs the whole program in-process on a scripted backend, for tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/adapters.h"
#include "platform/backend.h"
#include "support/program_texts.h"

namespace testing_support {

// Keys are taken one per poll; "" is a poll that finds no key. Once they are used up a poll
// throws platform::StopRun{KeysUsedUp}.
class ScriptedBackend : public platform::Backend {
 public:
  explicit ScriptedBackend(std::vector<std::string> keys) : keys_(std::move(keys)) {}
  // Once the keys are used up, polls find no key; only a wait for a key stops the run.
  void KeepPollingAfterKeys() { keepPolling_ = true; }
  std::string PollKey(const platform::ScreenState& screen, bool waiting) override;
  void DropTypedAhead() override { ++drops; }
  void Idle(std::int64_t iterations) override { idles.push_back(iterations); }
  void End() override {}

  std::vector<std::int64_t> idles;
  int waitingPolls = 0;
  int drops = 0;
  std::function<void()> onPoll;  // at each poll, before it takes its key

 private:
  std::vector<std::string> keys_;
  std::size_t next_ = 0;
  bool keepPolling_ = false;
};

using platform::Adapter;

struct RunOptions {
  Adapter adapter = Adapter::Vga;
  // Contents of video.dat; nullopt: no file.
  std::optional<std::string> videoDat = kVgaVideoDat;
  // Stop after this many frames (0: no limit); with a limit, polls after the keys find no key.
  int frames = 0;
  // Called with the run's folder before the run (after video.dat is written).
  std::function<void(const std::filesystem::path&)> prepare;
  // Called after each frame's drawing with the frame's number (from 1, as program::Run counts).
  std::function<void(int)> onFrame;
  // Called at each poll, before it takes its key.
  std::function<void()> onPoll;
};

// A new folder holding video.dat with `videoDat` (none when nullopt), removed with all in it
// when this goes.
class RunFolder {
 public:
  explicit RunFolder(const std::optional<std::string>& videoDat);
  ~RunFolder();
  RunFolder(RunFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  RunFolder& operator=(RunFolder&&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

struct RunResult {
  bool ended = false;  // the program ended itself (else the keys ran out or the frame limit)
  std::vector<std::int64_t> idles;
  int frames = 0;
  RunFolder folder;  // where video.dat was
};

// Runs the program through program::Run with `keys` in a new folder and returns how it stopped.
// The program's state stays as the run left it, for the test to inspect.
RunResult RunProgramWithKeys(const std::vector<std::string>& keys, const RunOptions& options = {});

// program::ResetProgram: every subsystem's state reset, nothing run.
void ResetEverything();

// Names parameterised cases by their `name` field.
struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return info.param.name;
  }
};

// Key texts.
std::string Key(char c);
std::string Extended(int scanCode);
std::vector<std::string> Repeat(const std::string& key, int times);
// The keys of `text` typed, then Enter.
std::vector<std::string> Typed(const std::string& text);
std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts);

}  // namespace testing_support
