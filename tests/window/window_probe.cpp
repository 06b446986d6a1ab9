// Drives the window backend for the window test and for measurements.
//
//   window_probe keys MODE          shows the test pattern in MODE, prints "ready", then every
//                                   key as hex bytes, one line a key; "end" when closed
//   window_probe drop MODE          the same, but first idles 1.5 s and drops the keys typed
//                                   meanwhile, then prints "dropped"
//   window_probe typeahead MODE     the same, but first idles 1.5 s, prints "idled", then shows
//                                   the keys typed meanwhile (those the type-ahead buffer held)
//   window_probe animate MODE FRAMES  shows the pattern, prints "ready", and at the first key
//                                   shows FRAMES frames that each change a few small parts of
//                                   it, then prints "animated" and the keys as `keys` does
//   window_probe check MODE SHOT [FRAMES]  compares SHOT (a binary PPM of the window) with the
//                                   pattern, as FRAMES frames of `animate` leave it
//   window_probe spin SECONDS [IDLE [MODE]]  changes the screen (mode 12 unless MODE) at every
//                                   poll and idles IDLE iterations a frame, then prints the
//                                   presents per second
//   window_probe wait SECONDS       shows the pattern and polls in a wait for a key, then
//                                   prints the CPU time used per second
//   window_probe run SECONDS        runs the program itself (video.dat from the current
//                                   folder) for SECONDS, then prints its frames per second and
//                                   how many frames came later than 1.5 refresh intervals
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "frontends/sdl/sdl_backend.h"
#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "program/run.h"

namespace {

using Rgb = std::array<int, 3>;

// The colours the window must show, written out independently of the backend's table.
constexpr std::array<Rgb, 16> kExpectedColours = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// Numbers up to 20, so that the rule for numbers above 15 is seen too. The upper half changes
// from pixel to pixel, the lower half is made of 16 x 10 blocks.
int PatternNumber(int x, int y, int height) {
  if (y < height / 2) return (x + 3 * y + ((x * y) >> 3)) % 21;
  return (x / 16 + 7 * (y / 10) + (x / 16) * (y / 10)) % 21;
}

// Frame `frame` of `animate`: a block of 24 x 20 pixels and a single pixel, each somewhere else
// every frame, take a number of their own, so that a frame changes a few tiles anywhere.
void AnimateFrame(std::vector<std::uint8_t>& pixels, int width, int height, int frame) {
  const int left = frame * 37 % (width - 24);
  const int top = frame * 23 % (height - 20);
  for (int y = top; y < top + 20; ++y) {
    for (int x = left; x < left + 24; ++x) {
      pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(frame % 21);
    }
  }
  pixels[static_cast<std::size_t>(frame * 7 % height) * width + frame * 13 % width] =
      static_cast<std::uint8_t>((frame + 3) % 21);
}

// The pattern as `frames` frames of `animate` leave it.
std::vector<std::uint8_t> ExpectedScreen(int width, int height, int frames) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels[static_cast<std::size_t>(y) * width + x] =
          static_cast<std::uint8_t>(PatternNumber(x, y, height));
    }
  }
  for (int frame = 1; frame <= frames; ++frame) AnimateFrame(pixels, width, height, frame);
  return pixels;
}

void DrawPattern() {
  platform::ScreenState& screen = platform::screen;
  screen.pixels = ExpectedScreen(screen.width, screen.height, 0);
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
  in.read(reinterpret_cast<char*>(image.rgb.data()),
          static_cast<std::streamsize>(image.rgb.size()));
  return static_cast<bool>(in);
}

// The screen pixel that output pixel `output` of a picture of `pictureSize` shows along an axis
// of `screenSize` pixels: each screen pixel repeated as evenly as it goes.
int SourceOf(int output, int screenSize, int pictureSize) {
  return static_cast<int>(static_cast<std::int64_t>(output) * screenSize / pictureSize);
}

// The window must show the screen as the largest 4k x 3k picture, centred on black, each of its
// pixels exactly the colour of the one screen pixel it shows.
int Check(int mode, const char* shotPath, int frames) {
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
  const std::vector<std::uint8_t> expectedScreen = ExpectedScreen(sw, sh, frames);

  long wrong = 0;
  for (int oy = 0; oy < shot.height; ++oy) {
    for (int ox = 0; ox < shot.width; ++ox) {
      Rgb expected = kExpectedColours[0];
      if (ox >= rx && ox < rx + rw && oy >= ry && oy < ry + rh) {
        const int x = SourceOf(ox - rx, sw, rw);
        const int y = SourceOf(oy - ry, sh, rh);
        expected =
            ExpectedColour(info->colours, expectedScreen[static_cast<std::size_t>(y) * sw + x]);
      }
      const Rgb seen = shot.At(ox, oy);
      if (seen != expected && ++wrong <= 5) {
        std::printf("pixel %d,%d is %02X%02X%02X, expected %02X%02X%02X\n", ox, oy, seen[0],
                    seen[1], seen[2], expected[0], expected[1], expected[2]);
      }
    }
  }
  const long total = static_cast<long>(shot.width) * shot.height;
  std::printf("window %dx%d picture %dx%d+%d+%d: %ld of %ld pixels wrong\n", shot.width,
              shot.height, rw, rh, rx, ry, wrong, total);
  return wrong == 0 ? 0 : 1;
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

void ShowKeys(const std::string& command, int animatedFrames) {
  platform::KeyWaitScope waiting(platform::KeyQuestion::kAnyKey);
  platform::PollKey();
  std::printf("ready\n");
  std::fflush(stdout);
  if (animatedFrames > 0) {
    while (platform::PollKey().empty()) {
    }
    platform::ScreenState& screen = platform::screen;
    for (int frame = 1; frame <= animatedFrames; ++frame) {
      AnimateFrame(screen.pixels, screen.width, screen.height, frame);
      ++screen.generation;
      platform::PollKey();
    }
    std::printf("animated\n");
    std::fflush(stdout);
  }
  if (command == "drop" || command == "typeahead") {
    platform::CurrentBackend().Idle(72000 * 3 / 2);
    if (command == "drop") platform::DropTypedAheadKeys();
    std::printf(command == "drop" ? "dropped\n" : "idled\n");
    std::fflush(stdout);
  }
  for (;;) {
    const std::string key = platform::PollKey();
    if (!key.empty()) PrintKey(key);
  }
}

void Spin(double seconds, std::int64_t idle) {
  platform::PollKey();
  const Clock::time_point start = Clock::now();
  long presents = 0;
  Clock::time_point previous = start;
  Clock::duration longest{};
  while (SecondsSince(start) < seconds) {
    ++platform::screen.pixels[static_cast<std::size_t>(presents % 640)];
    ++platform::screen.generation;
    platform::PollKey();
    platform::CurrentBackend().Idle(idle);
    ++presents;
    const Clock::time_point now = Clock::now();
    longest = std::max(longest, now - previous);
    previous = now;
  }
  const double elapsed = SecondsSince(start);
  std::printf("presents %ld in %.3f s: %.2f per second, longest frame %.1f ms\n", presents, elapsed,
              presents / elapsed, std::chrono::duration<double, std::milli>(longest).count());
}

void Wait(double seconds) {
  platform::KeyWaitScope waiting(platform::KeyQuestion::kAnyKey);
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

// The program at full speed: frames drawn per second as the step loop runs, and the frames
// that followed the one before by more than 1.5 intervals of a 60 Hz display (dropped ones).
int RunProgram(double seconds) {
  std::unique_ptr<platform::Backend> backend =
      frontends::MakeSdlBackend(std::filesystem::absolute("captures"));
  Clock::time_point first{};
  Clock::time_point last{};
  long frames = 0;
  long late = 0;
  program::RunOptions options;
  options.frameDrawn = [&](std::int64_t) {
    const Clock::time_point now = Clock::now();
    if (frames == 0) first = now;
    if (frames > 0 && now - last > std::chrono::microseconds(25000)) ++late;
    last = now;
    ++frames;
    if (std::chrono::duration<double>(now - first).count() >= seconds) {
      throw platform::StopRun{platform::StopReason::FrameLimit};
    }
  };
  program::Run(*backend, options);
  const double elapsed = std::chrono::duration<double>(last - first).count();
  std::printf("frames %ld in %.3f s: %.2f per second, %ld late\n", frames, elapsed,
              (frames - 1) / elapsed, late);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "check" && (argc == 4 || argc == 5)) {
    return Check(std::atoi(argv[2]), argv[3], argc == 5 ? std::atoi(argv[4]) : 0);
  }
  if (command == "run" && argc == 3) return RunProgram(std::atof(argv[2]));
  const bool showsKeys = command == "keys" || command == "drop" || command == "typeahead";
  const bool animates = command == "animate";
  if (!((showsKeys && argc == 3) || (animates && argc == 4) ||
        (command == "spin" && argc >= 3 && argc <= 5) || (command == "wait" && argc == 3))) {
    std::cerr << "usage: window_probe keys MODE | drop MODE | typeahead MODE | animate MODE "
                 "FRAMES | check MODE SHOT.ppm [FRAMES] | spin SECONDS "
                 "[IDLE [MODE]] | "
                 "wait SECONDS | run SECONDS\n";
    return 2;
  }
  std::unique_ptr<platform::Backend> backend =
      frontends::MakeSdlBackend(std::filesystem::absolute("captures"));
  platform::InstallBackend(backend.get());
  int mode = 12;
  if (showsKeys || animates) mode = std::atoi(argv[2]);
  if (command == "spin" && argc == 5) mode = std::atoi(argv[4]);
  platform::SetScreenMode(mode);
  DrawPattern();
  try {
    if (showsKeys || animates) ShowKeys(command, animates ? std::atoi(argv[3]) : 0);
    if (command == "spin") Spin(std::atof(argv[2]), argc >= 4 ? std::atoll(argv[3]) : 0);
    if (command == "wait") Wait(std::atof(argv[2]));
  } catch (const platform::EndProgramSignal&) {
    std::printf("end\n");
  }
  backend->End();
  return 0;
}
