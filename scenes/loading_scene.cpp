#include "scenes/loading_scene.hpp"

#include "engine/media/sprite.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/LoadingScene.hpp"
#include "scenes/kit.hpp"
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

    addSpriteObject(w, {.name = "Background"},
                    {.image = "bg_loading", .size = {15, 10}, .order = kAboveKept});
    addSpriteObject(w, {.name = "logo", .at = {0, 1.5f, 0}},
                    {.image = "logo", .size = {8, 3}, .order = kAboveKept + 1});

    // The bar: an empty track and, over it, the fill growing from the left.
    addImage(addObject(w, {.name = "LoadingBarBack", .at = {0, -2.0f, 0}}),
             {.image = "loading_bar_back", .size = {8, 0.8f}, .order = 0});
    auto& fill = addImage(addObject(w, {.name = "LoadingBar", .at = {0, -2.0f, 0}}),
                          {.image = "loading_bar_fill", .size = {8, 0.8f}, .order = 1, .filled = true});
    fill.setFillAmount(0.0f);

    auto& text = addText(addObject(w, {.name = "percentageText", .at = {0, -3.1f, 0}}),
                         {.text = "0", .height = 0.7f, .order = 2});

    auto& script = w.create("LoadingScene").add<LoadingScene>();
    if (profile() == Profile::kids) {
        script.noInterstitialBeforeFirstStage = true;
        script.minInterstitialInterval = kKidsInterstitialInterval;
    }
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
