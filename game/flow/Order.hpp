// The customer's order, in one place: the order fields of the game state with the values the order
// counter draws for each, the dress models with the dots each is marked and sewn along, and the draw of a
// whole order from the engine's random generator.
//
// Every stage indexes its sprite and object arrays directly with an order field's value (index 0 and the
// values below a range are never used), so an array for a field holds `slots()` entries, one for every
// value up to the top of the range. A builder fills such an array with
//     stage.chalks.assign(order::chalk.slots(), {});
//     for (int k : order::chalk.values()) stage.chalks[k] = ...;
// and the scene validator checks it over the same range. Adding a colour or a dress model is a change to
// this file, then to the art.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/flow/GameManager.hpp"

namespace eng {
class GameObject;
class Random;
class ShownAhead;
struct Sprite;
}  // namespace eng

namespace order {

// The whole numbers from `low` to `high`, both included, for a range-for.
struct Values {
    struct Iterator {
        std::int32_t value;
        constexpr std::int32_t operator*() const { return value; }
        constexpr Iterator& operator++() {
            ++value;
            return *this;
        }
        constexpr bool operator!=(const Iterator& other) const { return value != other.value; }
    };
    std::int32_t low;
    std::int32_t high;
    constexpr Iterator begin() const { return {low}; }
    constexpr Iterator end() const { return {high + 1}; }
};

// An order field of the game state and the values the order counter stores in it.
struct Range {
    const char* field;
    std::int32_t GameManager::*member;
    std::int32_t low;
    std::int32_t high;

    constexpr bool contains(std::int32_t v) const { return v >= low && v <= high; }
    // The entries of an array indexed directly with the field's value: one for each value up to `high`.
    constexpr std::size_t slots() const { return static_cast<std::size_t>(high) + 1; }
    constexpr Values values() const { return {low, high}; }
    // How many values the field takes.
    constexpr std::int32_t count() const { return high - low + 1; }
    // The value `i` steps (0 and up) from the lowest, going round the range: a spread of orders for tests.
    constexpr std::int32_t cycle(std::int32_t i) const { return low + i % count(); }
};

// The customer; the same draw picks the dress model.
inline constexpr Range character{"character", &GameManager::character, 1, 4};
inline constexpr Range Dress{"Dress", &GameManager::Dress, character.low, character.high};
// The cloth colour and pattern of the dress (there is no cloth 1).
inline constexpr Range Dress_Color{"Dress_Color", &GameManager::Dress_Color, 2, 12};
// The thread colour; chalk, inch tape, iron and water spray take the same value.
inline constexpr Range thread_color{"thread_color", &GameManager::thread_color, 1, 12};
inline constexpr Range chalk{"chalk", &GameManager::chalk, thread_color.low, thread_color.high};
inline constexpr Range inchitap{"inchitap", &GameManager::inchitap, thread_color.low, thread_color.high};
inline constexpr Range iron{"iron", &GameManager::iron, thread_color.low, thread_color.high};
inline constexpr Range shower{"shower", &GameManager::shower, thread_color.low, thread_color.high};
// The needle box; the buttons take the same value.
inline constexpr Range needle{"needle", &GameManager::needle, 1, 6};
inline constexpr Range button{"button", &GameManager::button, needle.low, needle.high};
inline constexpr Range sissor{"sissor", &GameManager::sissor, 1, 9};

// Every order field, in the game state's order.
inline constexpr std::array<const Range*, 11> kFields = {&inchitap,    &sissor,       &iron,     &shower,
                                                         &chalk,       &needle,       &button,   &Dress,
                                                         &Dress_Color, &thread_color, &character};

// The cloth patterns each dress is drawn in, from 1 to the top cloth: a dress's pattern k is its child
// k - 1, so pattern 1 is drawn too, though no order asks for it.
inline constexpr Values kDressPatterns{1, Dress_Color.high};
// The pattern of `dress` in cloth `cloth` (its child cloth - 1), or null for no such cloth or child.
eng::GameObject* patternOf(const eng::GameObject* dress, std::int32_t cloth);
// Says ahead (Behaviour::SayAhead) that each dot of `dress` (the objects under it tagged "dots") will get
// the picture `dot` when the stage starts, as the marking and sewing stages give them the ordered
// thread's dot or stitch (null `dot`: nothing).
void sayDots(eng::ShownAhead& ahead, const eng::GameObject* dress, const eng::Sprite* dot);

// The dress models, one per customer: 1 to kDressModels.
inline constexpr int kDressModels = 4;
static_assert(Dress.low == 1 && Dress.high == kDressModels && character.high == kDressModels);

// The dots of each dress model (index 0 unused): the dress cutting stage's chalk line and the stitching
// stage's seam both end when the count reaches the dress's number exactly.
inline constexpr std::array<int, kDressModels + 1> kDressDots = {0, 167, 171, 143, 150};
// The dots of dress `dress`; 0 for a number that is no dress model.
constexpr int dotsOf(std::int32_t dress) {
    return Dress.contains(dress) ? kDressDots[static_cast<std::size_t>(dress)] : 0;
}

// The five draws that make an order; every other order field takes one of these values.
struct Draw {
    std::int32_t character = 0;     // also the dress model
    std::int32_t Dress_Color = 0;   // cloth
    std::int32_t thread_color = 0;  // also chalk, inch tape, iron and water spray
    std::int32_t needle = 0;        // also the buttons
    std::int32_t sissor = 0;
};

// Draws a whole order: customer, cloth, thread, needle box and scissors, in that order, each uniformly over
// its range with both ends included. The order of the draws is fixed: a seeded game replays the same orders.
Draw draw(eng::Random& random);
// Writes a drawn order into the game state: all eleven order fields, the coupled ones with their draw.
void write(const Draw& order, GameManager& game);

}  // namespace order
