/*
 * Builds a fixed-width status text from the cells done, the cells to do and the seconds elapsed.
 */
#include "map/progress_line.h"

#include <cmath>
#include <cstdio>

namespace map {

std::string ProgressLine(std::int64_t done, std::int64_t toDo, double elapsedSeconds) {
  const double share = toDo > 0 ? static_cast<double>(done) / static_cast<double>(toDo) : 1;
  char line[96];
  int length = std::snprintf(line, sizeof line, "%3d%% of %lld cells",
                             static_cast<int>(share * 100), static_cast<long long>(toDo));
  if (done > 0 && done < toDo) {
    // The guard keeps share strictly between 0 and 1, so the division holds: 30 s at a quarter
    // done leaves 90 s, shown as 1:30.
    const long long left = std::llround(elapsedSeconds * (1 - share) / share);
    length += std::snprintf(line + length, sizeof line - static_cast<std::size_t>(length),
                            ", %lld:%02lld left", left / 60, left % 60);
  }
  std::string text(line);
  text.resize(40, ' ');
  return text;
}

}  // namespace map
