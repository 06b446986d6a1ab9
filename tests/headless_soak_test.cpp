// A few seconds of ondrevi2-headless at full speed: memory stays flat and every trace row counts
// one step per frame. The long version is bench/soak.sh.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// VmRSS of `pid` in kB, or -1 once it is gone.
long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmRSS:")) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

TEST(HeadlessSoak, MemoryStaysFlatAndEveryFrameCountsOneStep) {
  std::string pattern = (fs::temp_directory_path() / "ondrevi2-soak-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  std::ofstream(folder / "video.dat") << "3,2.7";
  const std::string trace = (folder / "trace.csv").string();
  const std::string err = (folder / "err.txt").string();

  const pid_t child = fork();
  if (child == 0) {
    const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 2);
    execl(ONDREVI2_HEADLESS_EXE, ONDREVI2_HEADLESS_EXE, "--workdir", folder.c_str(), "--frames",
          "2000000000", "--trace", trace.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(child, 0);
  // After a second the run is in its stride; from then on it may not grow.
  std::vector<long> samples;
  for (int i = 0; i < 40; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    samples.push_back(ResidentKb(child));
  }
  kill(child, SIGTERM);
  int raw = 0;
  ASSERT_EQ(waitpid(child, &raw, 0), child);
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << raw;

  const long settled = samples[9];
  ASSERT_GT(settled, 0);
  for (std::size_t i = 10; i < samples.size(); ++i) {
    EXPECT_LE(samples[i], settled + 1024) << "after " << (i + 1) * 100 << " ms";
  }

  std::ifstream rows(trace);
  std::string row;
  std::getline(rows, row);  // the header
  long frame = 0;
  while (std::getline(rows, row)) {
    ++frame;
    const std::string expected = std::to_string(frame) + "," + std::to_string(frame) + ",";
    ASSERT_TRUE(row.starts_with(expected)) << row;
  }
  EXPECT_GT(frame, 1000);
  fs::remove_all(folder);
}

}  // namespace
