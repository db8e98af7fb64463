// The autoplay's run loop: plays the open game from the menu through every stage and back to the menu,
// by handing each scene to its player (players.cpp) as it is entered.
//
// It starts wherever the game is (normally the start-up loading screen) and ends successfully when the
// menu is entered again after the final showcase, `laps` times over. It stops with a reason when a scene
// has no player, when a player is stuck, or when the game time passes `maxSeconds`. When the game asks to
// quit (the exit dialog's "yes"), it stops at once, successfully, with `quit` set.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/autoplay/bot.hpp"

namespace autoplay {

struct RunSettings {
    int laps = 1;                // play-throughs to complete
    double maxSeconds = 1200.0;  // of game time, for the whole run
    double settleSeconds = 3.0;  // stays at the final menu this long, so that it comes to life
};

struct RunResult {
    bool ok = false;
    std::string reason;               // why it stopped, when not ok
    std::vector<std::string> scenes;  // every scene entered, in order (the one open at the start first)
    int laps = 0;
    bool quit = false;    // the game asked to quit
    bool timeUp = false;  // it stopped because the game time reached maxSeconds
};

RunResult run(Bot& bot, const RunSettings& settings = {});

}  // namespace autoplay
