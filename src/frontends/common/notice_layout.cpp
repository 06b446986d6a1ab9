#include "frontends/common/notice_layout.h"

#include <algorithm>
#include <cstddef>

namespace frontends {
namespace {

// Below this many columns a margin is too narrow to read a notice in.
constexpr std::size_t kFewestColumns = 12;

std::string Printable(std::string_view text) {
  std::string printable(text);
  for (char& c : printable) {
    if (c < ' ' || c > '~') c = '?';
  }
  return printable;
}

// A piece of the text that a line may end after: a word, or the part of one up to a "-", "/"
// or "_" (a file's name breaks there), with whether a blank stands before it.
struct Piece {
  std::string text;
  bool blankBefore = false;
};

std::vector<Piece> Pieces(const std::string& text) {
  std::vector<Piece> pieces;
  bool blank = false;
  for (const char c : text) {
    if (c == ' ') {
      blank = true;
      continue;
    }
    const bool joined =
        !pieces.empty() && !blank &&
        std::string_view("-/_").find(pieces.back().text.back()) == std::string_view::npos;
    if (joined) {
      pieces.back().text += c;
    } else {
      pieces.push_back({std::string(1, c), blank && !pieces.empty()});
    }
    blank = false;
  }
  return pieces;
}

std::size_t Longest(const std::vector<std::string>& lines) {
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  return longest;
}

std::size_t LongestPiece(const std::vector<Piece>& pieces) {
  std::size_t longest = 0;
  for (const Piece& piece : pieces) longest = std::max(longest, piece.text.size());
  return longest;
}

// `pieces` in lines of at most `columns`, a longer piece cut.
std::vector<std::string> Wrapped(const std::vector<Piece>& pieces, std::size_t columns) {
  std::vector<std::string> lines;
  std::string line;
  for (const Piece& piece : pieces) {
    std::string text = piece.text;
    const std::size_t joint = piece.blankBefore && !line.empty() ? 1 : 0;
    if (!line.empty() && line.size() + joint + text.size() > columns) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty() && joint != 0) line += ' ';
    while (line.size() + text.size() > columns) {
      const std::size_t room = columns - line.size();
      lines.push_back(line + text.substr(0, room));
      text.erase(0, room);
      line.clear();
    }
    line += text;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

NoticeLayout Placed(std::vector<std::string> lines, int scale, int x, int y, bool overPicture) {
  NoticeLayout layout;
  layout.scale = scale;
  layout.padding = 3 * scale;
  layout.box = {x, y,
                static_cast<int>(Longest(lines)) * kNoticeGlyphWidth * scale + 2 * layout.padding,
                static_cast<int>(lines.size()) * kNoticeGlyphHeight * scale + 2 * layout.padding};
  layout.lines = std::move(lines);
  layout.overPicture = overPicture;
  return layout;
}

// The notice in the margin `area`, at the largest scale up to `largest` that keeps its pieces
// whole, else at 1 with the long ones cut; scale 0 where it does not fit.
NoticeLayout InMargin(const std::vector<Piece>& words, const PixelRect& area, int largest) {
  for (int pass = 0; pass < 2; ++pass) {
    for (int scale = pass == 0 ? largest : 1; scale >= 1; --scale) {
      const int gap = 4 * scale;
      const int inner = 2 * gap + 2 * 3 * scale;
      if (area.width <= inner || area.height <= inner) continue;
      const auto columns =
          static_cast<std::size_t>((area.width - inner) / (kNoticeGlyphWidth * scale));
      const auto rows =
          static_cast<std::size_t>((area.height - inner) / (kNoticeGlyphHeight * scale));
      if (columns < kFewestColumns) continue;
      if (pass == 0 && LongestPiece(words) > columns) continue;
      std::vector<std::string> lines = Wrapped(words, columns);
      if (lines.size() > rows) continue;
      return Placed(std::move(lines), scale, area.x + gap, area.y + gap, false);
    }
  }
  return {};
}

}  // namespace

NoticeLayout LayOutNotice(int outputWidth, int outputHeight, const PresentLayout& picture,
                          std::string_view text, bool passing) {
  const std::vector<Piece> words = Pieces(Printable(text));
  if (words.empty()) return {};
  // Twice the font's size on a 1920 x 1080 display, as large for the back of a classroom.
  const int largest = std::max(1, (outputHeight + 240) / 480);
  const PixelRect right{picture.x + picture.width, picture.y,
                        outputWidth - picture.x - picture.width, picture.height};
  const PixelRect below{picture.x, picture.y + picture.height, picture.width,
                        outputHeight - picture.y - picture.height};
  for (const PixelRect& margin : {right, below}) {
    NoticeLayout layout = InMargin(words, margin, largest);
    if (layout.scale != 0) return layout;
  }
  if (!passing) return {};
  const int gap = 4 * largest;
  const auto columns = std::max<std::size_t>(
      kFewestColumns, static_cast<std::size_t>(picture.width / 2 / (kNoticeGlyphWidth * largest)));
  return Placed(Wrapped(words, columns), largest, picture.x + gap, picture.y + gap, true);
}

}  // namespace frontends
