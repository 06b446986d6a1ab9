// The line a map shows on a terminal while it runs.
#pragma once

#include <cstdint>
#include <string>

namespace map {

// "37% of 262144 cells, 0:41 left", the time left estimated from the pace so far (the cells
// are taken in a scattered order, so the pace is the whole map's); padded so that it covers a
// longer line before it.
std::string ProgressLine(std::int64_t done, std::int64_t toDo, double elapsedSeconds);

}  // namespace map
