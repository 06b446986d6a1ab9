/*
 * Defines the single DisplayState object that the drawing code shares program-wide.
 */
#include "display/state.h"

namespace display {
DisplayState state;
}
