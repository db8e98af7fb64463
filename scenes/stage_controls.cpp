/*
 * Creates a stage's back button, next button and idle hint in the given world, each returned by
 * reference so that the caller can go on setting it up.
 */
#include "scenes/stage_controls.hpp"

#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"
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
    // The press is sent to this same object by its id, with toStage as the argument, so
    // nextSceneScript has to sit here too for the operation to be answered.
    auto& button = next.add<eng::UIButton>(kSize, eng::ButtonAction{next.id(), "OnClickNextButtoN", toStage});
    button.sortingOrder = 5;
    button.soundOnPress = true;
    next.add<eng::AudioSource>("button");
    next.add<nextSceneScript>();
    return next;
}

// The step function is moved into the hint, so a closure that remembers what it looked up keeps
// that state there.
IdleHint& addIdleHint(eng::World& w, std::function<IdleHint::Step()> next, double patience) {
    eng::GameObject& holder = w.create("idleHint");
    eng::GameObject& hand = w.create("idleHand", &holder);
    hand.add<eng::SpriteRenderer>(eng::Sprite{"hand_hint", {0.8f, 1.0f}}, 40);
    IdleHint& hint = holder.add<IdleHint>();
    hint.hand = &hand;
    hint.patience = patience;
    hint.next = std::move(next);
    return hint;
}

}  // namespace scenes
