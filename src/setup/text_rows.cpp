/*
 * Scales 25-row layout rows by the shared rowScale, which must be set first: at 0 each row becomes
 * 0.
 */
#include "setup/text_rows.h"

#include "platform/rounding.h"
#include "setup/state.h"

namespace setup {

int ScaledRow(int row) {
  return platform::RoundToInt(row * static_cast<long double>(state.displayMetrics.rowScale));
}

int BottomRow() {
  return ScaledRow(25);
}

}  // namespace setup
