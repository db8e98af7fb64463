// A stage that is still a stand-in: wait for its next button to drop in, and tap it.
#include "app/autoplay/players.hpp"

namespace autoplay {

bool playPlaceholderStage(Bot& bot) {
    std::string scene = bot.engine.activeScene();
    if (!bot.tapButton("nextButton", 20.0)) return false;
    return bot.waitForSceneChange(scene, 5.0);
}

}  // namespace autoplay
