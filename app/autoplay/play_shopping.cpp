// The shopping aisle: find the pulsing items (tagged "things" and draggable), scroll each into a clear
// part of the view by holding an arrow, drag it into the cart; when all are in, tap the next button.
//
// "Clear" is judged from what the scene shows: the item's picture lies inside the view and no picture
// drawn above it that does not scroll with the aisle (the shopping list, the customer, the cart, the
// arrows) covers its centre or its corners.
#include <cmath>
#include <limits>
#include <vector>

#include "app/autoplay/bot.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/IdleHint.hpp"
#include "game/input/Drag.hpp"

namespace autoplay {

namespace {

constexpr float kAisleStart = 0.0f;  // the arrows move the aisle between these
constexpr float kAisleEnd = -86.0f;

eng::Rect pictureRect(const eng::GameObject& o, const eng::SpriteRenderer& r) {
    eng::Vec3 p = o.position();
    eng::Vec3 s = o.lossyScale();
    float hw = std::abs(r.sprite.size.x * s.x) * 0.5f;
    float hh = std::abs(r.sprite.size.y * s.y) * 0.5f;
    return {p.x - hw, p.y - hh, p.x + hw, p.y + hh};
}

bool under(const eng::GameObject& o, const eng::GameObject& root) {
    for (const eng::GameObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

struct Aisle {
    eng::Engine& engine;
    eng::GameObject& bgs;
    std::vector<eng::Rect> covers;  // pictures above the shelves that stay on screen

    Aisle(eng::Engine& e, eng::GameObject& b, int itemOrder) : engine(e), bgs(b) {
        for (eng::GameObject* o : e.world().objects()) {
            if (o->destroyed() || !o->activeInHierarchy() || under(*o, bgs)) continue;
            // The hint's hand comes and goes over the items; it takes no touch and hides when one comes.
            if (o->parent() && o->parent()->get<IdleHint>()) continue;
            auto* r = o->get<eng::SpriteRenderer>();
            if (r && r->enabled() && r->sortingOrder > itemOrder) covers.push_back(pictureRect(*o, *r));
        }
    }

    // Whether `item` would be clear with the aisle at `x`.
    bool clearAt(const eng::GameObject& item, float x) const {
        auto* r = item.get<eng::SpriteRenderer>();
        if (!r) return false;
        eng::Rect pic = pictureRect(item, *r);
        float dx = x - bgs.position().x;
        pic.minX += dx;
        pic.maxX += dx;
        eng::Rect view = engine.camera().worldView();
        if (pic.minX < view.minX || pic.maxX > view.maxX || pic.minY < view.minY || pic.maxY > view.maxY)
            return false;
        const float cx = (pic.minX + pic.maxX) * 0.5f, cy = (pic.minY + pic.maxY) * 0.5f;
        const float ix = (pic.maxX - pic.minX) * 0.3f, iy = (pic.maxY - pic.minY) * 0.3f;
        const eng::Vec2 probes[] = {
            {cx, cy}, {cx - ix, cy - iy}, {cx + ix, cy - iy}, {cx - ix, cy + iy}, {cx + ix, cy + iy}};
        for (const eng::Rect& c : covers)
            for (eng::Vec2 p : probes)
                if (c.contains(p)) return false;
        return true;
    }

    // The aisle position nearest to where it stands at which `item` is clear, a little inside the clear
    // stretch so that stopping a frame late still leaves it clear. NaN when there is none.
    float bestPositionFor(const eng::GameObject& item) const {
        const float step = 0.05f, margin = 0.4f;
        const float now = bgs.position().x;
        float best = std::numeric_limits<float>::quiet_NaN();
        float bestDistance = std::numeric_limits<float>::max();
        float runStart = 0.0f;
        bool inRun = false;
        auto consider = [&](float a, float b) {  // a clear stretch [b, a] with a > b
            float lo = b + margin, hi = a - margin;
            if (lo > hi) lo = hi = (a + b) * 0.5f;
            float pick = now > hi ? hi : (now < lo ? lo : now);
            if (std::abs(pick - now) < bestDistance) {
                bestDistance = std::abs(pick - now);
                best = pick;
            }
        };
        for (float x = kAisleStart;; x -= step) {
            if (x < kAisleEnd) x = kAisleEnd;
            bool clear = clearAt(item, x);
            if (clear && !inRun) runStart = x, inRun = true;
            if (!clear && inRun) consider(runStart, x + step), inRun = false;
            if (x <= kAisleEnd) break;
        }
        if (inRun) consider(runStart, kAisleEnd);
        return best;
    }
};

std::vector<eng::GameObject*> wantedItems(eng::Engine& engine) {
    std::vector<eng::GameObject*> out;
    for (eng::GameObject* o : engine.world().findAllWithTag("things")) {
        auto* c = o->get<eng::BoxCollider>();
        if (c && c->enabled() && o->get<Drag>()) out.push_back(o);
    }
    return out;
}

// A quick tap on an arrow carries the aisle a step on (6 units) after it is let go; a hold shorter than
// that is a tap. The bot holds only for a long way, so that it stops where it lets go.
constexpr float kShortestHold = 0.5f * 6.0f;  // world units scrolled in half a second

bool waitForStop(Bot& bot, eng::GameObject& bgs) {
    return bot.waitFor([&] { return !eng::Tween::IsTweening(bgs); }, 20.0, "the aisle to stop");
}

bool tapArrow(Bot& bot, eng::GameObject& bgs, bool forward) {
    eng::GameObject* arrow = bot.engine.world().find(forward ? "next" : "back");
    if (!arrow) return bot.fail("no arrow to scroll with");
    bot.h.press(Bot::centre(*arrow));
    bot.h.frames(1);
    bot.h.release();
    return waitForStop(bot, bgs);
}

// Brings the aisle to `target` (or its end): a short way first goes a tap's step back (or on, at an end)
// so that the rest is a long hold; then holds an arrow until the aisle has passed the target.
bool scrollTo(Bot& bot, eng::GameObject& bgs, float target) {
    const float x0 = bgs.position().x;
    if (std::abs(target - x0) < kShortestHold) {
        const bool forward = target < x0;
        const bool roomBehind = forward ? x0 + 6.0f <= kAisleStart : x0 - 6.0f >= kAisleEnd;
        if (!tapArrow(bot, bgs, roomBehind ? !forward : forward)) return false;
        if (std::abs(target - bgs.position().x) < kShortestHold) return true;  // let the caller look again
    }
    const bool forward = target < bgs.position().x;
    eng::GameObject* arrow = bot.engine.world().find(forward ? "next" : "back");
    if (!arrow) return bot.fail("no arrow to scroll with");
    bot.h.press(Bot::centre(*arrow));
    float last = bgs.position().x;
    int still = 0;
    bool ok = bot.waitFor(
        [&] {
            float x = bgs.position().x;
            still = std::abs(x - last) < 1e-5f ? still + 1 : 0;
            last = x;
            return (forward ? x <= target : x >= target) || still > 5;
        },
        20.0, "the aisle to scroll");
    bot.h.release();
    return ok && waitForStop(bot, bgs);
}

}  // namespace

bool playShopping(Bot& bot) {
    const std::string scene = bot.engine.activeScene();
    eng::GameObject* bgs = bot.waitForObject("Bgs");
    eng::GameObject* catcher = bot.engine.world().find("objectCollider");
    if (!bgs || !catcher) return bot.fail("no aisle or cart in " + scene);
    bot.h.frames(2);  // the wanted items are marked when the scene starts
    const auto* volume = catcher->get<eng::BoxCollider>();
    const eng::Vec2 basket = {catcher->position().x + volume->offset.x,
                              catcher->position().y + volume->offset.y};

    int attempts = 0;
    for (std::vector<eng::GameObject*> wanted = wantedItems(bot.engine); !wanted.empty();
         wanted = wantedItems(bot.engine)) {
        if (++attempts > 40) return bot.fail("items will not go into the cart");
        auto* first = wanted.front()->get<eng::SpriteRenderer>();
        Aisle aisle(bot.engine, *bgs, first ? first->sortingOrder : 0);
        eng::GameObject* item = nullptr;
        float target = 0.0f, distance = std::numeric_limits<float>::max();
        for (eng::GameObject* w : wanted) {
            float x = aisle.bestPositionFor(*w);
            if (std::isnan(x)) continue;
            if (std::abs(x - bgs->position().x) < distance)
                distance = std::abs(x - bgs->position().x), target = x, item = w;
        }
        if (!item) return bot.fail("a wanted item cannot be brought into view: " + wanted.front()->name);
        if (!aisle.clearAt(*item, bgs->position().x) && !scrollTo(bot, *bgs, target)) return false;
        if (!aisle.clearAt(*item, bgs->position().x)) continue;  // try again from where the aisle stopped
        bot.drag(*item, basket, 0.5);
        bot.h.frames(1);
    }

    return bot.leaveByNextButton();
}

}  // namespace autoplay
