// Plays "6cuttingDress": traces the chalk's tip along the dress's dots (the outline it sees on the cloth),
// lays the scissors on their hand, then taps the next button once it has dropped in.
#include "app/autoplay/bot.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"

namespace autoplay {

namespace {

bool colliderOn(const eng::GameObject* o) {
    const auto* c = o ? o->get<eng::BoxCollider>() : nullptr;
    return c && c->enabled();
}

std::vector<eng::GameObject*> unmarkedDots(Bot& bot) {
    std::vector<eng::GameObject*> dots;
    for (eng::GameObject* o : bot.engine.world().findAllWithTag("dots"))
        if (colliderOn(o)) dots.push_back(o);
    return dots;
}

bool traceOutline(Bot& bot) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        eng::GameObject* chalk = nullptr;
        auto ready = [&] {
            chalk = bot.engine.world().find("Chalk");
            return colliderOn(chalk);
        };
        if (!ready()) return true;  // the marking is over
        std::vector<eng::GameObject*> dots = unmarkedDots(bot);
        eng::GameObject* tip = bot.engine.world().find("chalk_collider");
        if (dots.empty() || !tip) return bot.fail("no dots or no chalk tip in " + bot.engine.activeScene());
        const eng::Vec2 grip = Bot::centre(*chalk);
        const eng::Vec2 at = Bot::centre(*tip);
        const eng::Vec2 reach{at.x - grip.x, at.y - grip.y};  // from the finger to the tip
        bot.h.press(grip);
        bool first = true;
        for (eng::GameObject* dot : dots) {
            const eng::Vec3 p = dot->position();
            bot.h.dragTo({p.x - reach.x, p.y - reach.y}, first ? 0.5 : bot.h.frameTime());
            first = false;
        }
        bot.h.frames(2);
        bot.h.release();
    }
    eng::GameObject* chalk = bot.engine.world().find("Chalk");
    return colliderOn(chalk) ? bot.fail("dots left unmarked") : true;
}

}  // namespace

bool play6cuttingDress(Bot& bot) {
    const std::string scene = bot.engine.activeScene();
    eng::GameObject* carrier = nullptr;
    auto armed = [&] {
        for (eng::GameObject* o : bot.engine.world().findAllWithTag("SissorMain"))
            if (colliderOn(o)) return (carrier = o) != nullptr;
        return false;
    };
    // The marking may have been done already (by someone else), or the whole stage.
    auto ready = [&] {
        return (colliderOn(bot.engine.world().find("Chalk")) && !unmarkedDots(bot).empty()) || armed() ||
               bot.nextButtonComing();
    };
    if (!bot.waitFor(ready, 10.0, "the chalk and the dress's dots")) return false;
    if (!traceOutline(bot)) return false;
    for (int attempt = 0; attempt < 3 && armed(); ++attempt) {
        eng::GameObject* hand = bot.engine.world().find("hand");
        if (!hand) return bot.fail("no hand in " + scene);
        bot.drag(*carrier, Bot::centre(*hand), 0.6);
        bot.h.frames(2);
    }
    if (armed()) return bot.fail("could not lay the scissors on the dress");
    return bot.leaveByNextButton();
}

}  // namespace autoplay
