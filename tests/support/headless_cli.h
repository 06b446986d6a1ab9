// Running the built ondrevi2-headless as a user would, from a scratch folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace testing_support {

inline std::string ShellQuoted(const std::string& argument) {
  std::string quoted = "'";
  for (const char c : argument) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

inline std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct CliOutcome {
  int status = -1;
  std::string out;
  std::string err;
};

// The scratch folder holds an empty folder "work" for video.dat; it goes at the end.
class HeadlessCliTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    std::filesystem::create_directory(folder_ / "work");
  }

  // Runs the program (a hang ends as status 124) from the test folder with `arguments`, after
  // the shell commands `before` (for limits).
  CliOutcome Run(const std::vector<std::string>& arguments, const std::string& before = "") {
    std::string command = "cd " + ShellQuoted(folder_.string()) + " && " + before +
                          " timeout 120 " + ShellQuoted(ONDREVI2_HEADLESS_EXE);
    for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
    command += " >out.txt 2>err.txt </dev/null";
    const int raw = std::system(("bash -c " + ShellQuoted(command)).c_str());
    CliOutcome outcome;
    if (raw != -1 && WIFEXITED(raw)) outcome.status = WEXITSTATUS(raw);
    outcome.out = ReadWholeFile(folder_ / "out.txt");
    outcome.err = ReadWholeFile(folder_ / "err.txt");
    std::filesystem::remove(folder_ / "out.txt");
    std::filesystem::remove(folder_ / "err.txt");
    return outcome;
  }
};

}  // namespace testing_support
