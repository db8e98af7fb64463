// Plays "5pressingScene": carries the spray bottle over each wet spot, then the iron over each spot, then
// taps the next button once it has dropped in. A phase already done (by someone else) is skipped.
#include "app/autoplay/bot.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"

namespace autoplay {

namespace {

bool colliderOn(const eng::GameObject* o) {
    const auto* c = o ? o->get<eng::BoxCollider>() : nullptr;
    return c && c->enabled();
}

std::vector<eng::GameObject*> armedSpots(Bot& bot) {
    std::vector<eng::GameObject*> spots;
    for (eng::GameObject* o : bot.engine.world().findAllWithTag("water"))
        if (colliderOn(o)) spots.push_back(o);
    return spots;
}

// Holds `tool` and passes its box over every spot that is still armed, until none is left.
bool passOverSpots(Bot& bot, const std::function<eng::GameObject*()>& find, const std::string& what) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        eng::GameObject* tool = nullptr;
        if (!bot.waitFor([&] { return (tool = find()) != nullptr; }, 15.0, what)) return false;
        std::vector<eng::GameObject*> spots = armedSpots(bot);
        if (spots.empty()) return true;
        bot.h.press(Bot::centre(*tool));
        for (eng::GameObject* spot : spots) {
            bot.h.dragTo(Bot::centre(*spot), 0.4);
            bot.h.frames(6);
        }
        bot.h.release();
        if (armedSpots(bot).empty()) return true;
    }
    return bot.fail("spots left after passing " + what + " over them");
}

}  // namespace

bool play5pressingScene(Bot& bot) {
    auto shower = [&]() -> eng::GameObject* {
        for (eng::GameObject* o : bot.engine.world().findAllWithTag("shower"))
            if (colliderOn(o)) return o;
        return nullptr;
    };
    auto iron = [&]() -> eng::GameObject* {
        eng::GameObject* o = bot.engine.world().find("Main_iron");
        return colliderOn(o) ? o : nullptr;
    };
    auto nextComing = [&] { return bot.nextButtonComing(); };  // both phases done
    // The phase is read from the scene, so a stage someone else began is finished from where it is.
    if (!bot.waitFor([&] { return shower() || iron() || nextComing(); }, 15.0, "the spray bottle"))
        return false;
    if (shower() && !passOverSpots(bot, shower, "the spray bottle")) return false;
    // The spots come back for the iron once the cloth has soaked (with none left, the ironing is done).
    if (!nextComing()) {
        if (!bot.waitFor([&] { return iron() != nullptr || nextComing(); }, 15.0, "the iron")) return false;
        if (iron() && !passOverSpots(bot, iron, "the iron")) return false;
    }
    return bot.leaveByNextButton();
}

}  // namespace autoplay
