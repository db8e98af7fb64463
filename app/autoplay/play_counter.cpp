// The order counter: the order reveals itself; wait until the next button has come into view and
// settled, then tap it.
#include "app/autoplay/bot.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui.hpp"

namespace autoplay {

namespace {

// Whether the next button stands fully inside the view and has stopped moving.
bool nextButtonInView(eng::Engine& engine) {
    eng::GameObject* o = engine.world().find("nextButton");
    auto* b = o ? o->get<eng::UIButton>() : nullptr;
    if (!b || !b->enabled() || !b->interactable || eng::Tween::IsTweening(*o)) return false;
    eng::Rect view = engine.camera().worldView();
    eng::Rect r = b->worldBounds();
    return r.minX >= view.minX && r.maxX <= view.maxX && r.minY >= view.minY && r.maxY <= view.maxY;
}

}  // namespace

bool playCounterScene(Bot& bot) {
    const std::string scene = bot.engine.activeScene();
    if (!bot.waitFor([&] { return nextButtonInView(bot.engine); }, 30.0, "the next button to arrive"))
        return false;
    if (!bot.tapButton("nextButton")) return false;
    return bot.waitForSceneChange(scene, 10.0);
}

}  // namespace autoplay
