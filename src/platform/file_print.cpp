// Printing to the text file: the screen's number format and 14-column zones, but lines of any
// length, ended by CR LF.
#include <string>

#include "platform/number_format.h"
#include "platform/text.h"
#include "platform/text_file.h"

namespace platform {
namespace {

constexpr int kZoneWidth = 14;

void WriteItem(const std::string& item, Then then) {
  std::string bytes = item;
  if (then == Then::EndLine) {
    bytes += "\r\n";
  } else if (then == Then::NextZone) {
    // Zones start at columns 1, 15, 29, ...; the next one lies beyond the column the item
    // leaves the file at, so an item that ends just before a zone still moves on a whole zone.
    const int column = detail::FileColumn() + static_cast<int>(item.size());
    const int nextZone = ((column - 1) / kZoneWidth + 1) * kZoneWidth + 1;
    bytes.append(static_cast<std::size_t>(nextZone - column), ' ');
  }
  detail::WriteToFile(bytes);
}

}  // namespace

void PrintText(ToFile, std::string_view text, Then then) {
  WriteItem(std::string(text), then);
}

void PrintNumber(ToFile, float value, Then then) {
  WriteItem(FormatNumber(value), then);
}

void PrintNumber(ToFile, std::int32_t value, Then then) {
  WriteItem(FormatNumber(value), then);
}

}  // namespace platform
