// Plays "4cuttingClothes": taps the roll, lays the inch tape on its hand, lays the scissors on theirs,
// then taps the next button once it has dropped in.
#include "app/autoplay/bot.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"

namespace autoplay {

namespace {

bool colliderOn(const eng::GameObject* o) {
    const auto* c = o ? o->get<eng::BoxCollider>() : nullptr;
    return c && c->enabled();
}

// The active object with this tag whose collider is enabled, or null.
eng::GameObject* armedWithTag(Bot& bot, const std::string& tag) {
    for (eng::GameObject* o : bot.engine.world().findAllWithTag(tag))
        if (colliderOn(o)) return o;
    return nullptr;
}

// Drags `name`-like tool `find()` onto the target's collider until the tool's collider goes off (laid).
bool lay(Bot& bot, const std::function<eng::GameObject*()>& find, const std::string& target,
         const std::string& what) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        eng::GameObject* tool = nullptr;
        if (!bot.waitFor([&] { return (tool = find()) != nullptr; }, 10.0, what)) return false;
        eng::GameObject* place = bot.engine.world().find(target);
        if (!place) return bot.fail("no " + target + " in " + bot.engine.activeScene());
        eng::ObjectId id = tool->id();
        bot.drag(*tool, Bot::centre(*place), 0.6);
        bot.h.frames(2);
        eng::GameObject* after = bot.engine.world().resolve(id);
        if (!after || !colliderOn(after)) return true;
    }
    return bot.fail("could not lay " + what + " on " + target);
}

}  // namespace

bool play4cuttingClothes(Bot& bot) {
    eng::GameObject* roll = nullptr;
    if (!bot.waitFor([&] { return (roll = armedWithTag(bot, "roll")) != nullptr; }, 10.0, "the cloth roll"))
        return false;
    bot.h.tap(Bot::centre(*roll));
    if (!lay(
            bot, [&] { return armedWithTag(bot, "inchitap"); }, "hand (1)", "the inch tape"))
        return false;
    auto scissors = [&]() -> eng::GameObject* {
        eng::GameObject* s = bot.engine.world().find("SissorMain");
        return colliderOn(s) ? s : nullptr;
    };
    if (!lay(bot, scissors, "hand (2)", "the scissors")) return false;
    return bot.leaveByNextButton();
}

}  // namespace autoplay
