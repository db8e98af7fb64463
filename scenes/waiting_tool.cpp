#include "scenes/waiting_tool.hpp"

#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "game/flow/NotNow.hpp"
#include "game/input/Drag.hpp"
#include "scenes/kit.hpp"

namespace scenes {

eng::GameObject& addWaitingCatcher(eng::World& w, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                                   std::function<eng::GameObject*()> tool) {
    // No picture: its renderer only sorts it, under the tool, so that an armed tool takes the touch.
    eng::GameObject& catcher = addSpriteObject(w, {.name = name, .worldAt = at}, {.size = size, .order = -1});
    addCollider(catcher, {.size = size});
    NotNow& answer = catcher.add<NotNow>();
    answer.shows = tool;
    answer.usableNow = [tool](const eng::GameObject&) {
        const eng::GameObject* t = tool ? tool() : nullptr;
        if (!t || !t->get<Drag>()) return true;  // gone or done: nothing to say
        const auto* c = t->get<eng::BoxCollider>();
        return c && c->enabled();  // armed: the tool answers for itself
    };
    return catcher;
}

void addNotNowSound(eng::World& w) {
    addSound(w, {.name = "notNowSound", .clip = "pop", .volume = 0.5f});
}

}  // namespace scenes
