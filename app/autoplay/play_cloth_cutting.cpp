// Plays "4cuttingClothes": taps the roll, lays the inch tape on its hand, lays the scissors on theirs,
// then taps the next button once it has dropped in. A step already taken (by someone else) is skipped.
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
    auto scissors = [&]() -> eng::GameObject* {
        eng::GameObject* s = bot.engine.world().find("SissorMain");
        return colliderOn(s) ? s : nullptr;
    };
    // The stage arms one step at a time: the player takes whichever is armed until the next button comes,
    // so a stage that someone else began is finished from where it is.
    for (int step = 0; step < 6 && !bot.nextButtonComing(); ++step) {
        eng::GameObject* roll = nullptr;
        auto armed = [&] {
            return (roll = armedWithTag(bot, "roll")) != nullptr || armedWithTag(bot, "inchitap") ||
                   scissors() || bot.nextButtonComing();
        };
        if (!bot.waitFor(armed, 10.0, "the cloth roll")) return false;
        if (roll) {
            bot.h.tap(Bot::centre(*roll));
        } else if (armedWithTag(bot, "inchitap")) {
            if (!lay(
                    bot, [&] { return armedWithTag(bot, "inchitap"); }, "hand (1)", "the inch tape"))
                return false;
        } else if (scissors()) {
            if (!lay(bot, scissors, "hand (2)", "the scissors")) return false;
        }
        bot.h.frames(1);
    }
    return bot.leaveByNextButton();
}

}  // namespace autoplay
