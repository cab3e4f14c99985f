/*
 * Reads and sets the current world's screen values; the setters replace sizes and densities that
 * are not positive, so the getters can be divided by.
 */
#include "engine/platform/device/Screen.h"

namespace engine {

int Screen::width() { return state_->width; }
int Screen::height() { return state_->height; }
float Screen::dpi() { return state_->dpi; }

void Screen::SetSize(int width, int height) {
    // A minimised window reports 0; keep projections finite.
    state_->width = width > 0 ? width : 1;
    state_->height = height > 0 ? height : 1;
}

// Zero, negative and NaN all fail the test and become 96, the starting value.
void Screen::SetDpi(float dpi) { state_->dpi = dpi > 0 ? dpi : 96; }
int Screen::sleepTimeout() { return state_->sleepTimeout; }
void Screen::SetSleepTimeout(int value) { state_->sleepTimeout = value; }

}  // namespace engine
