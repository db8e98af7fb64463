#include "game/flow/Order.hpp"

#include "engine/core/random.hpp"

namespace order {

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
    game.chalk = order.thread_color;
    game.inchitap = order.thread_color;
    game.iron = order.thread_color;
    game.sissor = order.sissor;
    game.shower = order.thread_color;
}

}  // namespace order
