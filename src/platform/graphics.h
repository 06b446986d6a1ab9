// Screen modes, viewport, world window and drawing. Colours are palette numbers; an omitted
// colour is the current text colour. Drawing is clipped to the viewport.
#pragma once

#include <optional>

namespace platform {

// Switches mode and clears: whole-screen viewport, no window, default colour, cursor at 1,1.
// Raises 5 for a mode the adapter lacks.
void SetScreenMode(int mode);

// Text columns and rows; raises 5 for a size the mode cannot show.
void SetTextSize(int columns, int rows);

// Pixel corners, edges included; raises 5 when off the screen. Keeps the world window.
void SetViewport(int left, int top, int right, int bottom);
void ResetViewport();

// Raises 5 when x1 == x2 or y1 == y2. The smaller x maps to the left, the smaller y to the bottom.
void SetWorldWindow(float x1, float y1, float x2, float y2);

// With a viewport: fills it with colour 0, cursor kept. Else clears all, cursor to 1,1.
void ClearScreen();

void DrawLine(float x1, float y1, float x2, float y2, std::optional<int> colour = {});
void DrawBox(float x1, float y1, float x2, float y2, std::optional<int> colour = {});
void FillBox(float x1, float y1, float x2, float y2, std::optional<int> colour = {});
void PlotPoint(float x, float y, std::optional<int> colour = {});
// Raises 5 for a negative radius.
void DrawCircle(float x, float y, float radius, std::optional<int> colour = {});

}  // namespace platform
