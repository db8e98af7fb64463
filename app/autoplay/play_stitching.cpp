// Autoplay of the stitching stage: holds the dress and moves it so that its seam dots pass the
// stitching point one after the other, in the order they lie along the seams, until the dress is
// sewn (the dress then leaves the finger); then taps the next button once it has dropped into view.
#include <cmath>
#include <vector>

#include "app/autoplay/bot.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui.hpp"
#include "game/input/Drag.hpp"

namespace autoplay {

namespace {

constexpr float kHandSpeed = 4.0f;  // world units per second while sewing
constexpr int kMaxPasses = 4;       // a pass over every dot left; one is enough unless a dot was missed

std::vector<eng::GameObject*> unsewnDots(const eng::GameObject& dress) {
    std::vector<eng::GameObject*> out;
    for (eng::GameObject* c : dress.children()) {
        auto* box = c->get<eng::BoxCollider>();
        if (c->tag == "dots" && c->activeInHierarchy() && box && box->enabled()) out.push_back(c);
    }
    return out;
}

// Moves the held pointer to `to` at the hand's speed.
void moveHand(Bot& bot, eng::Vec2 to) {
    eng::Vec2 from = bot.h.pointer();
    double dist = std::hypot(to.x - from.x, to.y - from.y);
    bot.h.dragTo(to, std::max(dist / kHandSpeed, bot.h.frameTime()));
}

}  // namespace

bool playStitching(Bot& bot) {
    eng::GameObject* dress = nullptr;
    auto dressReady = [&] {
        dress = bot.engine.world().findWithTag("dress");
        return dress && dress->get<Drag>() && dress->get<eng::BoxCollider>() &&
               dress->get<eng::BoxCollider>()->enabled();
    };
    // A dress already sewn (by someone else) has left the finger and the next button is coming.
    if (!bot.waitFor([&] { return dressReady() || bot.nextButtonComing(); }, 10.0, "the dress")) return false;
    if (!dressReady()) return bot.leaveByNextButton();
    eng::GameObject* point = bot.waitForObject("stitchingPoint", 10.0);
    if (!point) return false;
    eng::ObjectId dressId = dress->id();
    auto held = [&] {
        eng::GameObject* d = bot.engine.world().resolve(dressId);
        return d && d->get<Drag>() != nullptr;
    };

    for (int pass = 0; pass < kMaxPasses && held(); ++pass) {
        std::vector<eng::GameObject*> dots = unsewnDots(*dress);
        if (dots.empty()) break;
        eng::Vec2 grab = Bot::centre(*dress);
        bot.h.press(grab);
        if (bot.engine.pressedObject() != dress)
            return bot.fail("the press on the dress picked up something else");
        eng::Vec3 start = dress->position();
        for (eng::GameObject* dot : dots) {
            if (!held()) break;
            auto* box = dot->get<eng::BoxCollider>();
            if (!box || !box->enabled()) continue;  // sewn on the way to an earlier one
            // Where the dress must be for this dot to sit on the stitching point.
            eng::Vec3 offset = dot->position() - dress->position();
            eng::Vec3 target = point->position() - offset;
            moveHand(bot, {grab.x + target.x - start.x, grab.y + target.y - start.y});
        }
        bot.h.frames(2);  // contacts of the last position are reported at the next step
        bot.h.release();
    }
    if (held()) return bot.fail("stitches left unsewn after every pass");

    return bot.leaveByNextButton();
}

}  // namespace autoplay
