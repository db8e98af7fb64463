#include "scenes/stage_controls.hpp"

#include "engine/ui/ui.hpp"
#include "game/flow/BackButton.hpp"
#include "game/flow/nextSceneScript.hpp"

namespace scenes {

eng::GameObject& addBackButton(eng::World& w) {
    eng::GameObject& back = w.create("BackButton");
    back.add<BackButton>().goToScene = "0MainScene";
    return back;
}

eng::GameObject& addNextButton(eng::World& w, eng::Vec3 at, int toStage, const std::string& name) {
    constexpr eng::Vec2 kSize{2.4f, 1.6f};
    eng::GameObject& next = w.create(name);
    next.setPosition(at);
    next.add<eng::UIImage>(eng::Sprite{"button_next", kSize}, 5);
    next.add<eng::UIButton>(kSize, eng::ButtonAction{next.id(), "OnClickNextButtoN", toStage}).sortingOrder = 5;
    next.add<nextSceneScript>();
    return next;
}

}  // namespace scenes
