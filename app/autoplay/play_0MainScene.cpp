// The main menu: accept the privacy notice if it is shown, wait for the menu to come to life (its rate-us
// button has bounced into place), then tap the play button.
#include <cmath>

#include "app/autoplay/players.hpp"

namespace autoplay {

bool play0MainScene(Bot& bot) {
    if (bot.engine.world().find("privacyNotice")) {
        if (!bot.tapButton("acceptButton", 10.0)) return false;
        if (!bot.waitFor([&] { return bot.engine.world().find("privacyNotice") == nullptr; }, 2.0,
                         "the privacy notice to close"))
            return false;
    }
    auto settled = [&] {
        eng::GameObject* rateUs = bot.engine.world().find("RateUs");
        return rateUs && std::fabs(rateUs->position().y - (-2.36f)) < 0.01f;
    };
    if (!bot.waitFor(settled, 10.0, "the menu's buttons to arrive")) return false;
    if (!bot.tapButton("playButton", 10.0)) return false;
    return bot.waitForSceneChange("0MainScene", 5.0);
}

}  // namespace autoplay
