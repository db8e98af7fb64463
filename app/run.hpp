// The ways the executable runs the game: headless frames, a real window, an offscreen screenshot.
#pragma once

#include "app/options.hpp"

namespace app {

class GameSetup;

// Headless frames until the autoplay ends, the time is up or the game asks to quit (exit code 0).
int runHeadless(const Options& options);
// The same over a game already set up, so that a caller can reach the engine before it runs.
int playHeadless(GameSetup& game, const Options& options);
// Opens the window; returns -1 when no window can be opened (the caller then runs headless).
int runWindow(const Options& options);
int runScreenshot(const Options& options);

}  // namespace app
