// Running the built ondrevi2-headless as a user would, from a scratch folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

struct CliOutcome {
  int status = -1;
  std::string out;
  std::string err;
};

// The scratch folder holds an empty folder "work" for video.dat, and the run's out.txt and
// err.txt.
class HeadlessCliTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    std::filesystem::create_directory(folder_ / "work");
  }

  // Puts `contents` in place as the run's video.dat.
  void WriteVideoDat(const std::string& contents) {
    std::ofstream(folder_ / "work" / "video.dat", std::ios::binary) << contents;
  }

  // Runs the program (a hang ends as status 124) from the test folder with `arguments`, after
  // the shell commands `setUp` (each ending in "&&").
  CliOutcome Run(const std::vector<std::string>& arguments, const std::string& setUp = "") {
    std::string command = "cd " + ShellQuoted(folder_.string()) + " && " + setUp + " timeout 120 " +
                          ShellQuoted(ONDREVI2_HEADLESS_EXE);
    for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
    command += " >out.txt 2>err.txt </dev/null";
    const int raw = std::system(command.c_str());
    CliOutcome outcome;
    if (raw != -1 && WIFEXITED(raw)) outcome.status = WEXITSTATUS(raw);
    outcome.out = FileBytes(folder_ / "out.txt");
    outcome.err = FileBytes(folder_ / "err.txt");
    return outcome;
  }
};

}  // namespace testing_support
