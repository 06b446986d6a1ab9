// Where a window in full screen, whose title bar is out of sight, shows its notice: in the
// margin beside the 4:3 picture (or below it) where the margin has room for it, else over the
// picture's top-left corner, and there only while the notice is passing, never longer. The
// letters are the 8 x 16 font's, enlarged by whole pixels to suit a large screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frontends/common/pixel_rect.h"
#include "frontends/common/present_layout.h"

namespace frontends {

inline constexpr int kNoticeGlyphWidth = 8;
inline constexpr int kNoticeGlyphHeight = 16;

struct NoticeLayout {
  int scale = 0;  // 0: no notice is shown
  PixelRect box;  // the notice's background, in output pixels
  int padding = 0;
  std::vector<std::string> lines;  // printable ASCII, one below the other inside the padding
  bool overPicture = false;
  bool operator==(const NoticeLayout&) const = default;
};

// The notice `text` in an outputWidth x outputHeight drawable area showing `picture`. Lines
// break between words, or after a "-", "/" or "_" inside one, where the room allows;
// characters that are not printable ASCII show as "?".
NoticeLayout LayOutNotice(int outputWidth, int outputHeight, const PresentLayout& picture,
                          std::string_view text, bool passing);

}  // namespace frontends
