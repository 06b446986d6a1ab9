// SIGTERM and SIGINT to a running ondrevi2-headless: the run ends as "E" ends it, with its
// outputs written and video.dat complete or absent.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr char kVgaVideoDat[] = " 3             2.7 \r\n";

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

struct SignalCase {
  const char* what;
  bool videoDat;         // video.dat is there before the run
  const char* keys;      // the run is still going after `delay`
  const char* onScreen;  // in the text output: where the signal found the program
  bool writesVideoDat;   // the run has got past the first run's questions
};

// No case ever ends by itself: a huge idle inside a wait spins through polls, and the animation
// runs to a frame limit it does not reach in the test's time.
const SignalCase kCases[] = {
    {"main screen", true, "", "Separation", false},
    {"pause", true, "P{idle 1000000000000}", "Separation", false},
    {"adapter dialog", false, "{idle 1000000000000}", "Press <ENTER> for VGA.", false},
    {"calibration", false, "{enter}{idle 1000000000000}", "form a circle", false},
    {"main screen of a first run", false, "{enter}{enter}", "Separation", true},
};

class HeadlessSignal : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ondrevi2-signal-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Starts the program in a fresh subfolder, sends the signal after `delay`, and returns the
  // exit status (-1 unless it exited; a run that outlives the signal by 20 s is killed).
  int RunAndSignal(const fs::path& work, const char* keys, std::chrono::milliseconds delay) {
    const std::string err = (work / "err.txt").string();
    const std::string workdir = (work / "dat").string();
    const std::string text = (work / "screen.txt").string();
    const std::string shot = (work / "screen.png").string();
    const std::string trace = (work / "trace.csv").string();
    const pid_t child = fork();
    if (child == 0) {
      const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 2);
      execl(ONDREVI2_HEADLESS_EXE, ONDREVI2_HEADLESS_EXE, "--workdir", workdir.c_str(), "--keys",
            keys, "--frames", "2000000000", "--text", text.c_str(), "--screenshot", shot.c_str(),
            "--trace", trace.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    if (child < 0) return -1;
    std::this_thread::sleep_for(delay);
    kill(child, GetParam());
    int raw = 0;
    for (int i = 0; i < 2000 && waitpid(child, &raw, WNOHANG) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (waitpid(child, &raw, WNOHANG) == 0) {
      kill(child, SIGKILL);
      waitpid(child, &raw, 0);
      return -1;
    }
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  fs::path folder_;
};

TEST_P(HeadlessSignal, EndsTheRunAsTheProgramsOwnEndWithItsOutputs) {
  for (const SignalCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const fs::path work = folder_ / c.what;
    fs::create_directories(work / "dat");
    if (c.videoDat) std::ofstream(work / "dat" / "video.dat", std::ios::binary) << kVgaVideoDat;

    EXPECT_EQ(RunAndSignal(work, c.keys, std::chrono::milliseconds(300)), 0);
    EXPECT_EQ(ReadFile(work / "err.txt"), "ended\n");
    const std::string text = ReadFile(work / "screen.txt");
    EXPECT_NE(text.find(c.onScreen), std::string::npos) << text;
    const fs::path shot = work / "screen.png";
    EXPECT_TRUE(fs::is_regular_file(shot) && fs::file_size(shot) > 0);

    // Every frame that began has its row, in order; the signal stopped it.
    const std::vector<std::string> rows = Lines(ReadFile(work / "trace.csv"));
    ASSERT_FALSE(rows.empty());
    for (std::size_t i = 1; i < rows.size(); ++i) {
      ASSERT_EQ(rows[i].substr(0, rows[i].find(',')), std::to_string(i)) << rows[i];
    }

    // video.dat is complete or absent, and nothing else is left in its folder.
    const bool expectFile = c.videoDat || c.writesVideoDat;
    EXPECT_EQ(Entries(work / "dat"),
              expectFile ? std::vector<std::string>{"video.dat"} : std::vector<std::string>{});
    if (expectFile) {
      EXPECT_EQ(ReadFile(work / "dat" / "video.dat"), kVgaVideoDat);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, HeadlessSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& signal) {
                           return std::string(signal.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

}  // namespace
