// The scene players of the autoplay, by scene name. Each stage adds its player here.
#include <map>

#include "app/autoplay/bot.hpp"

namespace autoplay {

bool playStitching(Bot& bot);
bool playButtons(Bot& bot);
bool playLastScene(Bot& bot);

ScenePlayer playerFor(const std::string& scene) {
    static const std::map<std::string, ScenePlayer> players = {
        {"7stichingDress", playStitching},
        {"8button", playButtons},
        {"LastScene", playLastScene},
    };
    auto it = players.find(scene);
    return it == players.end() ? ScenePlayer{} : it->second;
}

}  // namespace autoplay
