// The loading screen plays itself: wait until it has loaded the next scene.
#include "app/autoplay/players.hpp"

namespace autoplay {

bool playLoadingScene(Bot& bot) {
    // The bar fills in about 3.3 s; a full-screen ad may be up over it meanwhile.
    return bot.waitForSceneChange("LoadingScene", 15.0);
}

}  // namespace autoplay
