// Autoplay of the final showcase: drags the finished dress "5" onto the customer who is shown, waits
// for her to take it and walk off, then taps the next button once it is in view.
#include <cmath>
#include <string>

#include "app/autoplay/bot.hpp"
#include "engine/media/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/flow/Order.hpp"

namespace autoplay {

namespace {

eng::GameObject* shownCustomer(eng::Engine& engine) {
    for (int n : order::character.values()) {
        eng::GameObject* figure = engine.world().find("character (" + std::to_string(n) + ")");
        auto* r = figure ? figure->get<eng::SpriteRenderer>() : nullptr;
        if (r && r->enabled()) return figure;
    }
    return nullptr;
}

}  // namespace

bool playLastScene(Bot& bot) {
    eng::GameObject* dress = bot.waitForObject("5", 10.0);
    if (!dress) return false;
    eng::GameObject* customer = nullptr;
    if (!bot.waitFor([&] { return (customer = shownCustomer(bot.engine)) != nullptr; }, 5.0, "the customer"))
        return false;
    eng::Vec3 to = customer->position();
    if (dress->parent() != customer) bot.drag(*dress, {to.x, to.y}, 0.8);  // unless she has it already
    if (dress->parent() != customer) return bot.fail("the customer did not take the dress");

    return bot.leaveByNextButton();
}

}  // namespace autoplay
