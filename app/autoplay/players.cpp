// The scene players of the autoplay, by scene name. Each stage replaces its stand-in's line here.
#include "app/autoplay/players.hpp"

#include <map>
#include <utility>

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

namespace {

// A grown-ups' panel left open (the parental gate, the grown-ups' corner of the children's-store profile)
// covers the scene: a child closes it with its cross, never answers it.
bool closeGrownUpsPanels(Bot& bot) {
    for (const auto& panelAndCross :
         {std::pair{"gatePanel", "gateClose"}, std::pair{"grownUpsPanel", "cornerClose"}}) {
        const char* panel = panelAndCross.first;
        const char* cross = panelAndCross.second;
        if (!bot.engine.world().find(panel)) continue;
        if (!bot.tapButton(cross, 5.0)) return false;
        if (!bot.waitFor([&] { return bot.engine.world().find(panel) == nullptr; }, 2.0,
                         "a grown-ups' panel to close"))
            return false;
    }
    return true;
}

}  // namespace

ScenePlayer playerFor(const std::string& scene) {
    static const std::map<std::string, ScenePlayer> players = {
        {"LoadingScene", playLoadingScene},     {"0MainScene", play0MainScene},
        {"1CounterScene", playCounterScene},    {"2shopping", playShopping},
        {"3cashRgister", playCheckout},         {"4cuttingClothes", play4cuttingClothes},
        {"5pressingScene", play5pressingScene}, {"6cuttingDress", play6cuttingDress},
        {"7stichingDress", playStitching},      {"8button", playButtons},
        {"LastScene", playLastScene},
    };
    auto it = players.find(scene);
    if (it == players.end()) return ScenePlayer{};
    return [player = it->second](Bot& bot) { return closeGrownUpsPanels(bot) && player(bot); };
}

}  // namespace autoplay
