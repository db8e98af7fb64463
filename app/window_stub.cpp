/*
 * Refuses both runs when built without SDL.
 */
#include <cstdio>

#include "app/run.hpp"

namespace app {

// -1, as when the SDL window cannot open.
int runWindow(const Options&) { return -1; }

int runScreenshot(const Options&) {
    std::fputs("dressmaker: screenshots need the SDL backend\n", stderr);
    return 1;
}

}  // namespace app
