// The window's notice in full screen: beside the picture where the margin has room, over its
// corner only while passing, never over it otherwise, and always within the display.
#include "frontends/common/notice_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "frontends/common/present_layout.h"

namespace frontends {

// googletest finds this by argument-dependent lookup when an EXPECT_EQ on layouts fails, so it
// must sit in NoticeLayout's own namespace: lookup would not reach into the unnamed one below, and
// the failure would no longer show the layout in this form.
void PrintTo(const NoticeLayout& layout, std::ostream* out) {
  *out << "scale " << layout.scale << " box " << layout.box.x << "," << layout.box.y << " "
       << layout.box.width << "x" << layout.box.height << " padding " << layout.padding
       << (layout.overPicture ? " over the picture" : "") << " lines";
  for (const std::string& line : layout.lines) *out << " \"" << line << "\"";
}

namespace {

// Both rectangles are half-open, so edges that only touch don't overlap: with a picture ending at
// x 1680, a box starting at 1680 is beside it and one starting at 1679 is over it.
bool Overlap(const PixelRect& box, const PresentLayout& picture) {
  return box.x < picture.x + picture.width && picture.x < box.x + box.width &&
         box.y < picture.y + picture.height && picture.y < box.y + box.height;
}

// A day is 86400 seconds, and 86400 * 60 gives the 5184000. The text has no "-", which the
// rejoining in the wrapping test relies on.
const std::string kLong =
    "could not save the run: this run is too long to share: more than 5184000 polls, what a "
    "day's run makes at 60 a second";

TEST(NoticeLayout, StandsInTheMarginOrPassesOverTheCorner) {
  struct Case {
    std::string name;
    int width, height;
    std::string text;
    bool passing;
    NoticeLayout expected;
  };
  // The boxes are written as sums. At 1920x1080 the picture covers x 240 to 1680, so 1688 is its
  // right edge plus 8; 9 * 16 + 12 is nine characters, 8 pixels wide and doubled, plus a padding
  // of 6 on each side. A name of 25 characters would need 400 pixels doubled, more than the
  // margin's 240, so that case drops to scale 1 and 25 * 8 + 6 = 206. An empty layout means that
  // no notice is drawn.
  const std::vector<Case> cases = {
      {"projector, a state",
       1920,
       1080,
       "recording",
       false,
       {2, {1688, 8, 9 * 16 + 12, 32 + 12}, 6, {"recording"}, false}},
      // A file's name breaks after its "-".
      {"projector, a saved file",
       1920,
       1080,
       "saved screenshot-0001.png",
       true,
       {2, {1688, 8, 11 * 16 + 12, 3 * 32 + 12}, 6, {"saved", "screenshot-", "0001.png"}, false}},
      {"a name too long for twice the font's size",
       1920,
       1080,
       "saved averyveryverylongname.png",
       true,
       {1, {1684, 4, 25 * 8 + 6, 2 * 16 + 6}, 3, {"saved", "averyveryverylongname.png"}, false}},
      // A margin of 32 pixels: one line of the font as it is.
      {"5:4, below the picture",
       1280,
       1024,
       "saved screenshot-0001.png",
       true,
       {1, {4, 996, 25 * 8 + 6, 16 + 6}, 3, {"saved screenshot-0001.png"}, false}},
      {"4:3 has no margin: the corner while passing",
       1024,
       768,
       "live: the keys are yours",
       true,
       {2, {8, 8, 24 * 16 + 12, 32 + 12}, 6, {"live: the keys are yours"}, true}},
      {"4:3 has no margin: a state stands in the title only",
       1024,
       768,
       "replaying a shared run",
       false,
       {}},
      {"nothing to say", 1920, 1080, "  ", true, {}},
      {"not ASCII",
       1920,
       1080,
       "saved \xC3\xA9t\xC3\xA9.png",
       false,
       {2, {1688, 8, 9 * 16 + 12, 2 * 32 + 12}, 6, {"saved", "??t??.png"}, false}},
  };
  for (const Case& c : cases) {
    const PresentLayout picture = ComputePresentLayout(c.width, c.height);
    EXPECT_EQ(LayOutNotice(c.width, c.height, picture, c.text, c.passing), c.expected) << c.name;
  }
}

TEST(NoticeLayout, WrapsALongNoticeInTheMarginKeepingItsWordsWhole) {
  const PresentLayout picture = ComputePresentLayout(1920, 1080);
  const NoticeLayout layout = LayOutNotice(1920, 1080, picture, kLong, true);
  // The limit of 13 below holds only at this scale: the margin's 240 pixels less the gap of 8 and
  // the padding of 12 leave 220, which is 13 characters of 16 pixels.
  ASSERT_EQ(layout.scale, 2);
  std::string joined;
  for (const std::string& line : layout.lines) {
    EXPECT_LE(line.size(), 13u) << line;
    // A break replaces one space, so joining the lines with single spaces gives the text back only
    // if no word was split, dropped or repeated.
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined, kLong);
}

// Whatever the display: inside it, over the picture only when passing.
TEST(NoticeLayout, NeverOverThePictureUnlessPassingAndAlwaysOnTheDisplay) {
  // 4:3 sizes leave no margin, and 1281x961 leaves a single spare column and row, too thin for any
  // text.
  const std::vector<std::pair<int, int>> sizes = {{1920, 1080}, {1024, 768},  {1280, 1024},
                                                  {1366, 768},  {2560, 1440}, {800, 600},
                                                  {3840, 2160}, {1281, 961},  {320, 240}};
  // The last text is one word with no place to break: 200 * 8 = 1600 pixels even undoubled, wider
  // than any margin these displays have.
  const std::vector<std::string> texts = {"recording", "saved run-0001.txt", kLong,
                                          std::string(200, 'x')};
  for (const auto& [width, height] : sizes) {
    const PresentLayout picture = ComputePresentLayout(width, height);
    for (const std::string& text : texts) {
      for (const bool passing : {false, true}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height << " " << text.substr(0, 20)
                                        << (passing ? " passing" : ""));
        const NoticeLayout layout = LayOutNotice(width, height, picture, text, passing);
        // Scale 0 stands for no notice. Only a state may end this way, since it can be left to the
        // title.
        if (layout.scale == 0) {
          EXPECT_FALSE(passing) << "a passing notice is always shown";
          continue;
        }
        EXPECT_EQ(layout.overPicture, Overlap(layout.box, picture));
        // Being over the picture implies passing; a passing notice may still stand in the margin.
        EXPECT_TRUE(!layout.overPicture || passing);
        EXPECT_GE(layout.box.x, 0);
        EXPECT_GE(layout.box.y, 0);
        if (!layout.overPicture) {
          EXPECT_LE(layout.box.x + layout.box.width, width);
          EXPECT_LE(layout.box.y + layout.box.height, height);
        }
      }
    }
  }
}

}  // namespace
}  // namespace frontends
