// Text on the VGA screen: a number, a line of text, a scroll of the text area, and the main
// screen read back as text (what the page's live region reads while the program runs).
#include <benchmark/benchmark.h>

#include "frontends/common/screen_text.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "running_animation.h"

namespace {

void OpenVgaScreen() {
  platform::ResetScreen();
  platform::SetScreenMode(12);
}

void BM_TextPrintNumber(benchmark::State& bench) {
  OpenVgaScreen();
  for (auto _ : bench) {
    platform::LocateCursor(1, 67);
    platform::PrintNumber(0.0199999996f, platform::Then::StayOnLine);
  }
}
BENCHMARK(BM_TextPrintNumber);

void BM_TextPrintLine(benchmark::State& bench) {
  OpenVgaScreen();
  for (auto _ : bench) {
    platform::LocateCursor(5, 1);
    platform::PrintText("of deterministic chaos in simple and complex systems. Supports Hercules,",
                        platform::Then::StayOnLine);
  }
}
BENCHMARK(BM_TextPrintLine);

// Ending a line on the last row of the scrolling area moves all 29 rows up, graphics included.
void BM_TextScroll(benchmark::State& bench) {
  OpenVgaScreen();
  for (auto _ : bench) {
    platform::LocateCursor(29, 1);
    platform::PrintText("", platform::Then::EndLine);
  }
}
BENCHMARK(BM_TextScroll);

void BM_ScreenTextMainScreen(benchmark::State& bench) {
  bench_support::StartAsTheProgramDoes();
  for (auto _ : bench) benchmark::DoNotOptimize(frontends::ScreenText(platform::screen));
}
BENCHMARK(BM_ScreenTextMainScreen);

}  // namespace
