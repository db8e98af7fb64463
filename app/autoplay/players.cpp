// The scene players of the autoplay, by scene name. Each stage adds its player here.
#include <map>

#include "app/autoplay/bot.hpp"

namespace autoplay {

bool play4cuttingClothes(Bot& bot);
bool play5pressingScene(Bot& bot);
bool play6cuttingDress(Bot& bot);

ScenePlayer playerFor(const std::string& scene) {
    static const std::map<std::string, ScenePlayer> players = {
        {"4cuttingClothes", play4cuttingClothes},
        {"5pressingScene", play5pressingScene},
        {"6cuttingDress", play6cuttingDress},
    };
    auto it = players.find(scene);
    return it == players.end() ? ScenePlayer{} : it->second;
}

}  // namespace autoplay
