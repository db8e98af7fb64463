// The scene players of the autoplay, by scene name. Each stage adds its player here.
#include <map>

#include "app/autoplay/bot.hpp"

namespace autoplay {

bool playCounterScene(Bot& bot);
bool playShopping(Bot& bot);
bool playCheckout(Bot& bot);

ScenePlayer playerFor(const std::string& scene) {
    static const std::map<std::string, ScenePlayer> players = {
        {"1CounterScene", playCounterScene},
        {"2shopping", playShopping},
        {"3cashRgister", playCheckout},
    };
    auto it = players.find(scene);
    return it == players.end() ? ScenePlayer{} : it->second;
}

}  // namespace autoplay
