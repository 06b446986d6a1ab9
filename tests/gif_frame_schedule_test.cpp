/*
 * Checks how a GifFrameSchedule turns pictures shown at arbitrary times into frames whose delays
 * are whole hundredths of a second. Pictures are plain numbers here; the Schedule helper feeds
 * them in with times in ticks of 1/72000 s, ends the recording and collects the decided frames.
 * Two tables compare exact frames, one for recordings that end running and one for those that end
 * in a wait. A test with random timings then checks general rules.
 */
#include "frontends/captures/gif_frame_schedule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace frontends {
namespace {

constexpr std::int64_t kRefresh = 1200;  // 1/60 s
// A refresh is 1200 / 720, about 1.67 hundredths, which is less than the two hundredths a frame
// lasts at least. Pictures shown at every refresh therefore cannot all be kept.
constexpr std::int64_t kHundredth = 720;

struct Shown {
  int picture;
  std::int64_t at;
};
struct Played {
  int picture;
  std::int64_t delay;
  bool operator==(const Played&) const = default;
};

std::vector<Played> Schedule(const std::vector<Shown>& shown, std::int64_t end,
                             RecordingEnd how = RecordingEnd::Running) {
  GifFrameSchedule<int> schedule;
  std::vector<Played> played;
  const auto take = [&] {
    for (const auto& frame : schedule.TakeDecided()) played.push_back({frame.picture, frame.delay});
  };
  for (const Shown& s : shown) {
    schedule.Shown(s.picture, RecordingTime(s.at));
    take();
  }
  // End has to come before the last take, because the ending decides whether the last picture gets
  // its own frame, replaces the one before or is held.
  schedule.End(RecordingTime(end), how);
  take();
  return played;
}

std::ostream& operator<<(std::ostream& out, const Played& p) {
  return out << "(" << p.picture << ", " << p.delay << ")";
}

// A row of a table: pictures shown, the end, and the frames they should make.
struct Case {
  const char* name;
  std::vector<Shown> shown;
  std::int64_t end;
  std::vector<Played> played;
};

TEST(GifFrameScheduleTest, FramesAndDelays) {
  // In the first case the pictures come at 0, 2, 3, 5, 7, 8 and 10 hundredths after rounding.
  // Picture 2 waits until 4, when picture 1 has had its two hundredths, and picture 3 waits until
  // 6. Picture 4 would wait until 8, but picture 5 arrives then and takes its place. The end
  // rounds to 12.
  const Case cases[] = {
      {"sixty a second: one picture in six falls out, two hundredths each",
       {{0, 0},
        {1, kRefresh},
        {2, 2 * kRefresh},
        {3, 3 * kRefresh},
        {4, 4 * kRefresh},
        {5, 5 * kRefresh},
        {6, 6 * kRefresh}},
       7 * kRefresh,
       {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {5, 2}, {6, 2}}},
      {"slow pictures keep their own lengths",
       {{0, 0}, {1, 5 * kHundredth}, {2, 12 * kHundredth}},
       20 * kHundredth,
       {{0, 5}, {1, 7}, {2, 8}}},
      {"a picture replaced in the same hundredth is never seen",
       {{0, 0}, {1, 4 * kHundredth}, {2, 4 * kHundredth + 100}},
       9 * kHundredth,
       {{0, 4}, {2, 5}}},
      {"a picture left waiting when the frame before could end takes the next frame there",
       {{0, 0}, {1, kHundredth}, {2, 5 * kHundredth}},
       9 * kHundredth,
       {{0, 2}, {1, 3}, {2, 4}}},
      {"a last picture too short for a frame of its own replaces the frame before",
       {{0, 0}, {1, 5 * kHundredth}},
       6 * kHundredth,
       {{1, 6}}},
      {"a last picture left waiting gets the frame after the shortest one",
       {{0, 0}, {1, 5 * kHundredth}, {2, 6 * kHundredth}},
       10 * kHundredth,
       {{0, 5}, {1, 2}, {2, 3}}},
      {"a last picture left waiting with no room after it replaces the frame before",
       {{0, 0}, {1, 5 * kHundredth}, {2, 6 * kHundredth}},
       6 * kHundredth + 600,
       {{0, 5}, {2, 2}}},
      {"halves round up",
       {{0, 0}, {1, 3 * kHundredth + 360}},
       9 * kHundredth - 361,
       {{0, 4}, {1, 4}}},
      {"one picture held for 700 seconds", {{0, 0}}, 700 * 72000, {{0, 70000}}},
      {"one picture for no time at all", {{0, 0}}, 0, {{0, 0}}},
      {"a recording that starts late counts from its first picture",
       {{0, 50 * kHundredth}, {1, 53 * kHundredth}},
       60 * kHundredth,
       {{0, 3}, {1, 7}}},
  };
  for (const Case& c : cases) {
    // In "halves round up" the picture at 3.5 hundredths moves to 4 and the end, just under 8.5,
    // to 8, leaving 4 for each. The 700-second picture stays one frame of 70000: the schedule does
    // not split long delays.
    EXPECT_EQ(Schedule(c.shown, c.end), c.played) << c.name;
  }
  EXPECT_TRUE(Schedule({}, 1000).empty()) << "no pictures, no frames";
}

// A recording that ends in a wait for a key ends on a still picture: its frame lasts two
// seconds at least, whatever would have made it shorter.
TEST(GifFrameScheduleTest, EndingInAWaitHoldsTheLastPicture) {
  // The hold can make the delays exceed the recording's length. In the first case picture 1 starts
  // at 2 hundredths; picture 2 comes at 3.33, waits until 4 and gets 200, although the recording
  // ended at 5.
  const Case cases[] = {
      {"a pause stopped one refresh interval after its picture came",
       {{0, 0}, {1, kRefresh}, {2, 2 * kRefresh}},
       3 * kRefresh,
       {{0, 2}, {1, 2}, {2, 200}}},
      {"a pause already longer than the hold keeps its length",
       {{0, 0}, {1, 5 * kHundredth}},
       305 * kHundredth,
       {{0, 5}, {1, 300}}},
      {"a last picture too short for a frame of its own is not merged but held",
       {{0, 0}, {1, 5 * kHundredth}},
       6 * kHundredth,
       {{0, 5}, {1, 200}}},
      {"a last picture left waiting takes its frame after the shortest one and is held",
       {{0, 0}, {1, 5 * kHundredth}, {2, 6 * kHundredth}},
       6 * kHundredth + 600,
       {{0, 5}, {1, 2}, {2, 200}}},
      {"a last picture replacing one in the same hundredth is held",
       {{0, 0}, {1, 4 * kHundredth}, {2, 4 * kHundredth + 100}},
       4 * kHundredth + 200,
       {{0, 4}, {2, 200}}},
      {"one picture stopped at once", {{0, 0}}, 0, {{0, 200}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Schedule(c.shown, c.end, RecordingEnd::Waiting), c.played) << c.name;
  }
  EXPECT_TRUE(Schedule({}, 1000, RecordingEnd::Waiting).empty()) << "no pictures, no frames";
}

// Over runs of any rhythm: the delays add up to the run's length, no frame but a lone one is
// shorter than two hundredths, pictures keep their order, and the last one is always seen.
TEST(GifFrameScheduleTest, AnyRhythmAddsUpAndEndsOnTheLastPicture) {
  // The seed is fixed and the C++ standard defines this generator's output, so a failing run
  // number can be repeated. Library distributions could differ between implementations.
  std::mt19937_64 random(13);
  for (int run = 0; run < 2000; ++run) {
    std::vector<Shown> shown;
    std::int64_t at = static_cast<std::int64_t>(random() % 5000);
    const int count = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) {
      shown.push_back({i, at});
      // Often a refresh interval, sometimes nothing, sometimes long.
      switch (random() % 4) {
        case 0:
          at += kRefresh;
          break;
        case 1:
          break;
        case 2:
          at += static_cast<std::int64_t>(random() % 2000);
          break;
        default:
          at += static_cast<std::int64_t>(random() % 100000);
          break;
      }
    }
    const std::int64_t end = at + static_cast<std::int64_t>(random() % 3) * kRefresh / 2;
    const std::vector<Played> played = Schedule(shown, end);
    SCOPED_TRACE(testing::Message() << "run " << run);
    ASSERT_FALSE(played.empty());
    std::int64_t total = 0;
    for (std::size_t i = 0; i < played.size(); ++i) {
      total += played[i].delay;
      // A lone picture shown for no time has delay 0, as in the first table, so the minimum
      // applies from two frames up.
      if (played.size() > 1) {
        EXPECT_GE(played[i].delay, 2) << "frame " << i;
      }
      if (i > 0) {
        EXPECT_GT(played[i].picture, played[i - 1].picture) << "frame " << i;
      }
    }
    // The two ends are rounded separately. From tick 300 to 1100 that gives 2 - 0 = 2 hundredths,
    // while rounding the 800 ticks between them would give 1.
    EXPECT_EQ(total, RoundedHundredths(RecordingTime(end)) -
                         RoundedHundredths(RecordingTime(shown.front().at)));
    EXPECT_EQ(played.back().picture, shown.back().picture);
  }
}

}  // namespace
}  // namespace frontends
