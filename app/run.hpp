// The ways the executable runs the game: headless frames, a real window, an offscreen screenshot.
#pragma once

#include "app/options.hpp"

namespace app {

int runHeadless(const Options& options);
// Opens the window; returns -1 when no window can be opened (the caller then runs headless).
int runWindow(const Options& options);
int runScreenshot(const Options& options);

}  // namespace app
