// Drives the window backend for the window test and for measurements.
//
//   window_probe keys MODE          shows the test pattern in MODE, prints "ready", then every
//                                   key as hex bytes, one line a key; "end" when closed
//   window_probe check MODE SHOT    compares SHOT (a binary PPM of the window) with the pattern
//   window_probe spin SECONDS [IDLE]  changes the screen at every poll (and idles IDLE
//                                   iterations a frame), then prints the presents per second
//   window_probe wait SECONDS       shows the pattern and polls in a wait for a key, then
//                                   prints the CPU time used per second
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace {

using Rgb = std::array<int, 3>;

// The colours the window must show, written out independently of the backend's table.
constexpr std::array<Rgb, 16> kExpectedColours = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// Numbers up to 20, so that the rule for numbers above 15 is seen too. The upper half changes
// from pixel to pixel, the lower half is made of 16 x 10 blocks.
int PatternNumber(int x, int y, int height) {
  if (y < height / 2) return (x + 3 * y + ((x * y) >> 3)) % 21;
  return (x / 16 + 7 * (y / 10) + (x / 16) * (y / 10)) % 21;
}

void DrawPattern() {
  platform::ScreenState& screen = platform::screen;
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      screen.pixels[static_cast<std::size_t>(y) * screen.width + x] =
          static_cast<std::uint8_t>(PatternNumber(x, y, screen.height));
    }
  }
  ++screen.generation;
}

Rgb ExpectedColour(int colours, int number) {
  if (colours == 2) return number == 0 ? kExpectedColours[0] : kExpectedColours[15];
  return kExpectedColours[number > 15 ? 15 : number];
}

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

bool ReadPpm(const char* path, Image& image) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> image.width >> image.height >> maxValue;
  if (!in || magic != "P6" || maxValue != 255 || image.width <= 0 || image.height <= 0) {
    return false;
  }
  in.get();
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
  return static_cast<bool>(in);
}

// The window must show the screen as a 4k x 3k picture centred on black. Where the picture is
// an integer multiple of the screen every pixel is the screen pixel under it; elsewhere every
// channel lies between those of the screen pixels within one screen pixel around it (so an
// even neighbourhood gives its colour exactly).
int Check(int mode, const char* shotPath) {
  const platform::ModeInfo* info = platform::FindMode(mode);
  Image shot;
  if (info == nullptr || !ReadPpm(shotPath, shot)) {
    std::cerr << "cannot read mode or screenshot\n";
    return 2;
  }
  const int sw = info->width;
  const int sh = info->height;
  const int unit = std::min(shot.width / 4, shot.height / 3);
  const int rw = 4 * unit;
  const int rh = 3 * unit;
  const int rx = (shot.width - rw) / 2;
  const int ry = (shot.height - rh) / 2;
  const bool exact = rw % sw == 0 && rh % sh == 0;

  long wrong = 0;
  long evenChecked = 0;
  for (int oy = 0; oy < shot.height; ++oy) {
    for (int ox = 0; ox < shot.width; ++ox) {
      const Rgb seen = shot.At(ox, oy);
      Rgb low = {0, 0, 0};
      Rgb high = {0, 0, 0};
      if (ox >= rx && ox < rx + rw && oy >= ry && oy < ry + rh) {
        const double u = (ox - rx + 0.5) * sw / rw;
        const double v = (oy - ry + 0.5) * sh / rh;
        int x0 = static_cast<int>(u);
        int y0 = static_cast<int>(v);
        int x1 = x0;
        int y1 = y0;
        if (!exact) {
          x0 = std::max(0, static_cast<int>(u - 1));
          y0 = std::max(0, static_cast<int>(v - 1));
          x1 = std::min(sw - 1, static_cast<int>(u + 1));
          y1 = std::min(sh - 1, static_cast<int>(v + 1));
        }
        low = {255, 255, 255};
        for (int sy = y0; sy <= y1; ++sy) {
          for (int sx = x0; sx <= x1; ++sx) {
            const Rgb c = ExpectedColour(info->colours, PatternNumber(sx, sy, sh));
            for (int k = 0; k < 3; ++k) {
              low[k] = std::min(low[k], c[k]);
              high[k] = std::max(high[k], c[k]);
            }
          }
        }
        if (low == high) ++evenChecked;
      } else {
        ++evenChecked;
      }
      bool ok = true;
      for (int k = 0; k < 3; ++k) ok = ok && seen[k] >= low[k] && seen[k] <= high[k];
      if (!ok && ++wrong <= 5) {
        std::printf("pixel %d,%d is %02X%02X%02X, expected %02X%02X%02X to %02X%02X%02X\n", ox,
                    oy, seen[0], seen[1], seen[2], low[0], low[1], low[2], high[0], high[1],
                    high[2]);
      }
    }
  }
  const long total = static_cast<long>(shot.width) * shot.height;
  std::printf("window %dx%d picture %dx%d+%d+%d %s: %ld of %ld pixels wrong, %ld exact\n",
              shot.width, shot.height, rw, rh, rx, ry, exact ? "integer" : "scaled", wrong,
              total, evenChecked);
  // Most pixels must have been held to one exact colour, else the check proved little.
  return wrong == 0 && evenChecked * 3 > total ? 0 : 1;
}

void PrintKey(const std::string& key) {
  for (std::size_t i = 0; i < key.size(); ++i) {
    std::printf("%s%02X", i == 0 ? "" : " ", static_cast<unsigned char>(key[i]));
  }
  std::printf("\n");
  std::fflush(stdout);
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void ShowKeys() {
  platform::KeyWaitScope waiting;
  platform::PollKey();
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    const std::string key = platform::PollKey();
    if (!key.empty()) PrintKey(key);
  }
}

void Spin(double seconds, std::int64_t idle) {
  platform::PollKey();
  const Clock::time_point start = Clock::now();
  long presents = 0;
  while (SecondsSince(start) < seconds) {
    ++platform::screen.pixels[static_cast<std::size_t>(presents % 640)];
    ++platform::screen.generation;
    platform::PollKey();
    platform::CurrentBackend().Idle(idle);
    ++presents;
  }
  const double elapsed = SecondsSince(start);
  std::printf("presents %ld in %.3f s: %.2f per second\n", presents, elapsed, presents / elapsed);
}

void Wait(double seconds) {
  platform::KeyWaitScope waiting;
  platform::PollKey();
  const double cpuStart = CpuSeconds();
  const Clock::time_point start = Clock::now();
  long polls = 0;
  while (SecondsSince(start) < seconds) {
    platform::PollKey();
    ++polls;
  }
  const double elapsed = SecondsSince(start);
  const double cpu = CpuSeconds() - cpuStart;
  std::printf("waited %.3f s, %ld polls, cpu %.3f s: %.2f %% of one core\n", elapsed, polls, cpu,
              100 * cpu / elapsed);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "check" && argc == 4) return Check(std::atoi(argv[2]), argv[3]);
  if (!((command == "keys" && argc == 3) || (command == "spin" && (argc == 3 || argc == 4)) ||
        (command == "wait" && argc == 3))) {
    std::cerr << "usage: window_probe keys MODE | check MODE SHOT.ppm | spin SECONDS [IDLE] | "
                 "wait SECONDS\n";
    return 2;
  }
  std::unique_ptr<platform::Backend> backend = platform::MakeSdlBackend();
  platform::InstallBackend(backend.get());
  platform::SetScreenMode(command == "keys" ? std::atoi(argv[2]) : 12);
  DrawPattern();
  try {
    if (command == "keys") ShowKeys();
    if (command == "spin") Spin(std::atof(argv[2]), argc == 4 ? std::atoll(argv[3]) : 0);
    if (command == "wait") Wait(std::atof(argv[2]));
  } catch (const platform::EndProgramSignal&) {
    std::printf("end\n");
  }
  backend->End();
  return 0;
}
