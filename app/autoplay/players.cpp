// The scene players of the autoplay, by scene name. Each stage replaces its stand-in's line here.
#include "app/autoplay/players.hpp"

#include <map>

namespace autoplay {

bool playCounterScene(Bot& bot);
bool playShopping(Bot& bot);
bool playCheckout(Bot& bot);
bool play4cuttingClothes(Bot& bot);
bool play5pressingScene(Bot& bot);
bool play6cuttingDress(Bot& bot);
bool playStitching(Bot& bot);
bool playButtons(Bot& bot);
bool playLastScene(Bot& bot);

ScenePlayer playerFor(const std::string& scene) {
    static const std::map<std::string, ScenePlayer> players = {
        {"LoadingScene", playLoadingScene},
        {"0MainScene", play0MainScene},
        {"1CounterScene", playCounterScene},
        {"2shopping", playShopping},
        {"3cashRgister", playCheckout},
        {"4cuttingClothes", play4cuttingClothes},
        {"5pressingScene", play5pressingScene},
        {"6cuttingDress", play6cuttingDress},
        {"7stichingDress", playStitching},
        {"8button", playButtons},
        {"LastScene", playLastScene},
    };
    auto it = players.find(scene);
    return it == players.end() ? ScenePlayer{} : it->second;
}

}  // namespace autoplay
