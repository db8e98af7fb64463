#include "scenes/loading_scene.hpp"

#include "engine/media/sprite.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/LoadingScene.hpp"
#include "scenes/validate.hpp"

namespace scenes {

namespace {
// Objects kept from an earlier scene (the shopping list, the finished dress) stay alive through the
// loading screen; its background and logo sort above every order the scenes use, so the loading screen
// covers them while it is up (its bar and text are in the UI layer, above all sprites).
constexpr int kAboveKept = 1000;
}  // namespace

void buildLoadingScene(eng::Engine& engine) {
    eng::World& w = engine.world();

    w.create("Background").add<eng::SpriteRenderer>(eng::Sprite{"bg_loading", {15, 10}}, kAboveKept);

    auto& logo = w.create("logo");
    logo.setLocalPosition({0, 1.5f, 0});
    logo.add<eng::SpriteRenderer>(eng::Sprite{"logo", {8, 3}}, kAboveKept + 1);

    // The bar: an empty track and, over it, the fill growing from the left.
    auto& track = w.create("LoadingBarBack");
    track.setLocalPosition({0, -2.0f, 0});
    track.add<eng::UIImage>(eng::Sprite{"loading_bar_back", {8, 0.8f}}, 0);

    auto& bar = w.create("LoadingBar");
    bar.setLocalPosition({0, -2.0f, 0});
    auto& fill = bar.add<eng::UIImage>(eng::Sprite{"loading_bar_fill", {8, 0.8f}}, 1);
    fill.filled = true;
    fill.setFillAmount(0.0f);

    auto& percentage = w.create("percentageText");
    percentage.setLocalPosition({0, -3.1f, 0});
    auto& text = percentage.add<eng::UIText>("0", 0.7f);
    text.sortingOrder = 2;

    auto& script = w.create("LoadingScene").add<LoadingScene>();
    script.LoadingBar = &fill;
    script.percentageText = &text;
}

}  // namespace scenes

namespace scenes {

void checkLoadingScene(SceneChecker& c) {
    auto* script = c.script<LoadingScene>();
    if (!script) return;
    c.require(script->LoadingBar != nullptr, "LoadingScene has no LoadingBar");
    c.require(script->percentageText != nullptr, "LoadingScene has no percentageText");
    if (script->LoadingBar)
        c.require(script->LoadingBar->filled, "the LoadingBar is not drawn as a filled bar");
}

}  // namespace scenes
