// Start-up with arbitrary video.dat contents on every adapter. With no key typed, every run
// stops at its first poll: in the first frame of the step loop, in the recovery prompt, or in
// the fatal report with a known message. The file is read, never rewritten.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string contents(reinterpret_cast<const char*>(data), size);
  for (const platform::AdapterEntry& adapter : platform::kAdapters) {
    fuzzing::FuzzRun run;
    run.adapter = adapter.adapter;
    run.videoDat = contents;
    const fuzzing::FuzzOutcome outcome = fuzzing::RunOnce(run);

    if (outcome.ended) fuzzing::Fail("the program ended without a key");
    if (outcome.firstRun) fuzzing::Fail("a regular file was not read");
    if (outcome.videoDatAfter != contents) fuzzing::Fail("video.dat was changed");
    const bool prompt = outcome.recoveryPrompt;
    const bool fatal = outcome.fatalReport;
    if (outcome.frames > 1) fuzzing::Fail("more than one frame without a key");
    if (outcome.frames == 1 && (prompt || fatal)) fuzzing::Fail("a prompt over the first frame");
    if (outcome.frames == 0 && prompt == fatal) {
      fuzzing::Fail("stopped outside the step loop, the recovery prompt and the fatal report");
    }
    if (fatal && !outcome.fatalMessageKnown) fuzzing::Fail("an error without its message");
  }
  return 0;
}
