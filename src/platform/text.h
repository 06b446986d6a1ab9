// Text on the screen and in the text file: cursor, printing, print zones, number output.
// Texts are code page 437 bytes.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// How a print ends: stay on the line, end it, or (numbers and texts) pad to the next zone.
enum class Then { StayOnLine, EndLine, NextZone };

// Text colour and default drawing colour; raises 5 in modes 2 and 3.
void SetTextColour(int colour);

// Raises 5 when off the screen.
void LocateCursor(int row, int column);
void LocateCursor(int column);
int CursorColumn();
int CursorRow();

void PrintText(std::string_view text, Then then = Then::EndLine);
void PrintNumber(float value, Then then = Then::EndLine);
void PrintNumber(std::int32_t value, Then then = Then::EndLine);
// Only the picture "####.##"; stays on the line.
void PrintFormatted(std::string_view picture, float value);

// The same to the open text file (raises 52 when none is open for writing); lines end in CR LF.
struct ToFile {};
inline constexpr ToFile toFile{};
void PrintText(ToFile, std::string_view text, Then then = Then::EndLine);
void PrintNumber(ToFile, float value, Then then = Then::EndLine);
void PrintNumber(ToFile, std::int32_t value, Then then = Then::EndLine);

}  // namespace platform
