/*
 * Draws the five independent values of a customer's order, copies them to the eleven order fields,
 * and finds the parts of a dress model that go with them. draw only fills a Draw and leaves the
 * game state alone; the order takes effect when write is called with it.
 */
#include "game/flow/Order.hpp"

#include <vector>

#include "engine/core/ahead.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/media/sprite.hpp"

namespace order {

eng::GameObject* patternOf(const eng::GameObject* dress, std::int32_t cloth) {
    // Cloth 0 must be turned away here, since cloth - 1 would wrap to a huge index after the cast;
    // cloth 12 gives child 11.
    if (!dress || cloth < kDressPatterns.low || cloth > kDressPatterns.high) return nullptr;
    return dress->child(static_cast<std::size_t>(cloth - 1));
}

void sayDots(eng::ShownAhead& ahead, const eng::GameObject* dress, const eng::Sprite* dot) {
    if (!dress || !dot) return;
    // Walks the tree with its own stack instead of recursion. The dress itself is visited even
    // when inactive, but an inactive child is skipped with everything below it, so dots under a
    // hidden pattern are not announced.
    std::vector<const eng::GameObject*> under{dress};
    while (!under.empty()) {
        const eng::GameObject* o = under.back();
        under.pop_back();
        if (o->tag == "dots") ahead.picture(o, dot->image, dot->size);
        for (const eng::GameObject* child : o->children())
            if (child->activeSelf()) under.push_back(child);
    }
}

Draw draw(eng::Random& random) {
    Draw d;
    // One statement per draw: the generator is consumed in exactly this order.
    d.character = random.Range(character.low, character.high);
    d.Dress_Color = random.Range(Dress_Color.low, Dress_Color.high);
    d.thread_color = random.Range(thread_color.low, thread_color.high);
    d.needle = random.Range(needle.low, needle.high);
    d.sissor = random.Range(sissor.low, sissor.high);
    return d;
}

void write(const Draw& order, GameManager& game) {
    game.character = order.character;
    game.Dress = order.character;
    game.Dress_Color = order.Dress_Color;
    game.thread_color = order.thread_color;
    game.needle = order.needle;
    game.button = order.needle;
    // The coupled fields follow their draw: a thread_color of 5 also puts 5 in chalk, inchitap,
    // iron and shower.
    game.chalk = order.thread_color;
    game.inchitap = order.thread_color;
    game.iron = order.thread_color;
    game.sissor = order.sissor;
    game.shower = order.thread_color;
}

}  // namespace order
