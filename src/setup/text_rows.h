// Text rows are written for the 25-row screen; these place them on the screen of the mode.
#pragma once

namespace setup {

// `row` times rowScale, rounded to the nearest integer (ties to even).
int ScaledRow(int row);

// The screen's last text row: 25, or 30 on the 30-row screen.
int BottomRow();

}  // namespace setup
