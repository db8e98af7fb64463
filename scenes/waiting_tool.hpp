// The answer of a tool that waits for its turn. Its own collider stays off until then, so a touch on it
// would reach nothing; a catcher over its waiting place takes that touch and answers "not now" (the tool
// wiggles, a soft pop from the scene's "notNowSound"). Once the tool is armed, in use or done (it has lost
// its Drag), the catcher keeps quiet. It draws nothing and ranks under every picture (sorting order -1),
// so the tool's own collider, once on, takes the touch first.
#pragma once

#include <functional>
#include <string>

#include "engine/core/engine.hpp"

namespace scenes {

eng::GameObject& addWaitingCatcher(eng::World& w, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                                   std::function<eng::GameObject*()> tool);

// The scene's soft "not now" sound.
void addNotNowSound(eng::World& w);

}  // namespace scenes
