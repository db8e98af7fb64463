// Autoplay of "3cashRgister": prices and bags the nine purchases, adds them up, pays and takes the receipt.
//
// It plays as a person does, by looking at the scene: the item waiting at the till is the one that left
// the belt for "Main" and can still be picked up (its collider is on); its price is the name of its tag,
// the item's first child. While the bag is closed the price is still to be added: the player taps that
// price's keys (found among the digit keys, since the tags carry the same names; keys typed again after a
// price is on the display only flash the wrong-entry sign) and "+"; once the bag is open it drags the item
// in. It goes on until the total hint shows. Then "=", the notes still in the cash box, the cash register,
// and the next button. Each step is judged from the scene, so the player also finishes a checkout that
// someone else began (a step already done is skipped).
#include <string>

#include "app/autoplay/bot.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"

namespace autoplay {

namespace {

constexpr int kItems = 9;
constexpr double kItemWait = 20.0;  // the belt brings the next item within a few seconds

bool colliderOn(const eng::GameObject* o) {
    auto* c = o ? o->get<eng::BoxCollider>() : nullptr;
    return c && c->enabled();
}

bool shown(eng::Engine& engine, const char* name) {
    eng::GameObject* o = engine.world().find(name);
    auto* s = o ? o->get<eng::SpriteRenderer>() : nullptr;
    return s && s->enabled();
}

// The item at the till: off the belt, under "Main", not yet bagged.
eng::GameObject* waitingItem(eng::Engine& engine) {
    eng::GameObject* main = engine.world().find("Main");
    if (!main) return nullptr;
    for (eng::GameObject* item : main->children())
        if (item->activeInHierarchy() && colliderOn(item)) return item;
    return nullptr;
}

// The key that types `c`: a digit key (tag "numeric") or the key of that name.
eng::GameObject* key(eng::Engine& engine, const std::string& name) {
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        for (eng::GameObject* k : engine.world().findAllWithTag("numeric"))
            if (k->name == name) return k;
        return nullptr;
    }
    return engine.world().find(name);
}

bool press(Bot& bot, const std::string& name) {
    eng::GameObject* k = key(bot.engine, name);
    if (!k) return bot.fail("no key " + name);
    if (!bot.waitFor([&] { return colliderOn(k); }, 10.0, "key " + name)) return false;
    bot.h.tap(Bot::centre(*k));
    return true;
}

// Prices and bags the item at the till, or only bags it when its price is already added.
bool checkOut(Bot& bot, int n) {
    eng::GameObject* item = nullptr;
    if (!bot.waitFor([&] { return (item = waitingItem(bot.engine)) != nullptr; }, kItemWait,
                     "item " + std::to_string(n + 1) + " at the till"))
        return false;
    eng::GameObject* bag = bot.engine.world().find("bag_Collider");
    if (!bag) return bot.fail("no bag");
    if (!colliderOn(bag)) {
        eng::GameObject* tag = item->child(0);
        if (!tag) return bot.fail("item " + item->name + " has no price tag");
        for (char digit : tag->name)
            if (!press(bot, std::string(1, digit))) return false;
        if (!press(bot, "+")) return false;
        if (!bot.waitFor([&] { return colliderOn(bag); }, 5.0, "the bag to open for " + item->name))
            return false;
    }
    const eng::ObjectId id = item->id();
    bot.drag(*item, Bot::centre(*bag), 0.5);
    return bot.waitFor([&] { return !colliderOn(bot.engine.world().resolve(id)); }, 5.0,
                       item->name + " in the bag");
}

}  // namespace

bool playCheckout(Bot& bot) {
    const std::string scene = bot.engine.activeScene();
    eng::GameObject* next = bot.engine.world().find("nextScene");
    if (!next) return bot.fail("no next button in " + scene);
    auto nextComing = [&] { return next->position().y < 4.0f || eng::Tween::IsTweening(*next); };
    auto cashBoxOpen = [&] { return bot.engine.world().find("cashBox") != nullptr; };
    // Until the total hint shows (or a later step has begun), one item after the other.
    auto itemsDone = [&] {
        return shown(bot.engine, "hand (total)") || cashBoxOpen() ||
               shown(bot.engine, "hand (cashregister)") || nextComing();
    };
    for (int n = 0; !itemsDone(); ++n) {
        if (n >= 2 * kItems) return bot.fail("the purchases will not go into the bag");
        if (!checkOut(bot, n)) return false;
        bot.h.frames(1);
    }

    if (shown(bot.engine, "hand (total)") && !press(bot, "=")) return false;
    if (!nextComing() && !shown(bot.engine, "hand (cashregister)")) {
        for (const char* note : {"50_dollar", "10_dollar"}) {
            eng::GameObject* o = nullptr;
            if (!bot.waitFor([&] { return (o = bot.engine.world().find(note)) != nullptr; }, 5.0, note))
                return false;
            if (colliderOn(o) && !bot.tapObject(note, 10.0)) return false;  // one already paid stays paid
        }
        if (!bot.waitFor([&] { return shown(bot.engine, "hand (cashregister)") || nextComing(); }, 10.0,
                         "the register hint"))
            return false;
    }
    if (shown(bot.engine, "hand (cashregister)") && !bot.tapObject("cashregister", 5.0)) return false;
    // The next button waits above the view until the receipt is out; tap it once it has dropped in.
    return bot.leaveByNextButton("nextScene");
}

}  // namespace autoplay
