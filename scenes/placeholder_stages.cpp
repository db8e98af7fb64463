#include "scenes/placeholder_stages.hpp"

#include <string>

#include "engine/media/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/flow/BackButton.hpp"
#include "game/flow/LoadingScene.hpp"
#include "game/flow/nextSceneScript.hpp"

namespace scenes {

namespace {

using Pos = VelqorAds::BannerPosition;

struct Stage {
    const char* title;
    Pos banner;  // where the stage asks for its banner
};

const Stage kStages[10] = {
    {"", Pos::TopLeft},
    {"Order counter", Pos::TopLeft},
    {"Shopping", Pos::TopLeft},
    {"Cash register", Pos::TopCcenter},
    {"Cloth cutting", Pos::TopRight},
    {"Pressing", Pos::TopLeft},
    {"Dress cutting", Pos::TopRight},
    {"Stitching", Pos::BottomLeft},
    {"Buttons", Pos::TopRight},
    {"Final showcase", Pos::TopRight},
};

// What a finished stage does at its edges: the camera aspect and the banner when it starts, the next
// button dropping into view a moment later. The final showcase's stand-in also takes the menu's music
// object into its own scene, as the real one does, so that the menu that follows brings its own.
class PlaceholderStage : public eng::Behaviour {
  public:
    Pos banner = Pos::TopLeft;
    bool takesMusic = false;

    void Start() override {
        eng::Engine::current().camera().aspect = 1.5f;
        VelqorAds::RequestBanner(banner);
        if (takesMusic)
            if (eng::GameObject* music = eng::Find("bgsound")) music->setParent(&gameObject());
        if (eng::GameObject* next = eng::Find("nextButton"))
            eng::Tween::Move(*next).y(-3.4f).time(0.8f).delay(0.7f).ease(eng::Ease::easeOutBack);
    }
};

}  // namespace

void buildPlaceholderStage(eng::Engine& engine, int stage) {
    eng::World& w = engine.world();
    const Stage& s = kStages[stage];

    w.create("Background").add<eng::SpriteRenderer>(eng::Sprite{"bg_menu", {15, 10}}, -10);

    auto& title = w.create("title");
    title.setLocalPosition({0, 1.0f, 0});
    title.add<eng::UIText>(std::to_string(stage) + ". " + s.title, 0.9f);
    auto& note = w.create("note");
    note.setLocalPosition({0, 0, 0});
    note.add<eng::UIText>("(this stage is still being made)", 0.45f);

    auto& script = w.create("Stage").add<PlaceholderStage>();
    script.banner = s.banner;
    script.takesMusic = stage == 9;

    w.create("BackButton").add<BackButton>().goToScene = "0MainScene";

    // Below the screen until the stage is done.
    auto& next = w.create("nextButton");
    next.setLocalPosition({5.6f, -6.5f, 0});
    next.add<eng::UIImage>(eng::Sprite{"button_next", {2.4f, 1.6f}}, 5);
    next.add<eng::UIButton>(eng::Vec2{2.4f, 1.6f},
                            eng::ButtonAction{next.id(), "OnClickNextButtoN", stage + 1})
        .sortingOrder = 5;
    next.add<nextSceneScript>();
}

void registerPlaceholderStages(eng::Engine& engine) {
    for (int stage = 1; stage <= 9; ++stage)
        engine.registerScene(LoadingScene::sceneFor(stage),
                             [stage](eng::Engine& e) { buildPlaceholderStage(e, stage); });
}

}  // namespace scenes
