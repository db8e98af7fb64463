// "2shopping": the shop aisle.
//
// "Bgs" slides between x 0 and -86 under a still camera; everything on it is in its local coordinates.
// The aisle is a row of shelf segments (15 wide, posts every 7.5) with three shelf boards; each kind of
// supply fills one bay between two posts, four columns by three boards (button and needle box two
// columns, scissors three), variant numbers in reading order. Bays 4, 8 and 11 and the narrow bay at the
// start hold swaying decorations. The first bay starts right of the customer, so that at Bgs x 0 no
// item is hidden behind her, and every bay passes fully through the view between Bgs x 0 and -86.
//
// On screen, not on Bgs: the customer "character" pushing the cart, the cart at world x 0 (a caught
// item's world x becomes its x in the basket, so with the cart at 0 it drops straight down), its catching
// volume "objectCollider" low in the basket, below every shelf item at any scroll position (so only the
// held item can reach it), the arrows in the bottom corners and, top right, the shopping list brought over
// from the counter.
#include "scenes/shopping_scene.hpp"

#include <cmath>
#include <string>

#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/particles.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/NotNow.hpp"
#include "game/flow/Order.hpp"
#include "game/input/Drag.hpp"
#include "game/stages/shopping/Shopping.hpp"
#include "game/stages/shopping/shopingTrigger.hpp"
#include "game/stages/shopping/shoppingMouseDown.hpp"
#include "scenes/ambient.hpp"
#include "scenes/kit.hpp"
#include "scenes/validate.hpp"
#include "scenes/waiting_tool.hpp"

namespace scenes {

namespace {

constexpr float kBayWidth = 7.5f;
constexpr float kFirstPost = -1.5f;                    // left post of bay 0, in Bgs coordinates
constexpr float kShelfTops[3] = {2.2f, -0.3f, -2.8f};  // the segment art's three boards
constexpr float kItemSize = 1.2f;                      // a shelf item's picture
constexpr float kItemCollider = 1.4f;                  // the part that takes a finger, past its picture
constexpr float kColumnStep = 1.6f;
constexpr int kItemOrder = 5;

float bayCentre(int bay) {
    return kFirstPost + kBayWidth * (static_cast<float>(bay) + 0.5f);
}

struct Kind {
    const char* name;              // the game's name of the item ("needlebottle (3)")
    const char* picture;           // the art ("needlebox#3")
    const order::Range& variants;  // the order field that picks the variant
    int columns;
    int bay;
};

// One bay of a kind: variants in reading order, top board first.
void shelf(eng::World& w, eng::GameObject& bgs, const Kind& k) {
    const float left = bayCentre(k.bay) - kColumnStep * static_cast<float>(k.columns - 1) / 2.0f;
    for (const Variant& v : variants({.name = k.name, .image = k.picture, .numbers = k.variants.values()})) {
        const int slot = v.number - k.variants.low;
        const int row = slot / k.columns;
        const int col = slot % k.columns;
        const float x = left + kColumnStep * static_cast<float>(col);
        // The top board's items stand a little forward and low on it, so that their touch areas keep clear
        // of the banner at the top (the aisle scrolls every bay under it).
        const float y = kShelfTops[row] + kItemSize * 0.48f - (row == 0 ? 0.4f : 0.0f);
        auto& item = addSpriteObject(w, {.name = v.name, .parent = &bgs, .at = {x, y, 0}, .tag = "things"},
                                     {.image = v.image, .size = {kItemSize, kItemSize}, .order = kItemOrder});
        addCollider(item, {.size = {kItemCollider, kItemCollider}});
        // Not on the list: a wiggle and a soft sound. A listed item can be picked up (it has its Drag).
        item.add<NotNow>().usableNow = [](const eng::GameObject& o) { return o.get<Drag>() != nullptr; };
    }
}

// The bays left free hold swaying decorations, two to a board (they take no finger: no collider), and
// the narrow bay at the start one on each of its two upper boards, above the customer's head.
void decorations(eng::World& w, eng::GameObject& bgs) {
    using D = Decoration;
    // Where a decoration stands on a board: its picture's half height above the board top.
    auto on = [](int board, D kind) {
        float half = kind == D::balloon ? 0.75f : 0.5f;
        return kShelfTops[board] + half + 0.02f;
    };
    auto place = [&](float x, int board, D kind, float swing) {
        addDecoration(w, kind, &bgs, {x, on(board, kind), 0}, swing, kItemOrder);
    };
    const float narrow = (-4.5f + kFirstPost) / 2.0f;  // between the end cap and the first post
    place(narrow, 0, D::flower, 8.0f);
    place(narrow, 1, D::spool, 8.0f);
    const D looks[3][3][2] = {
        {{D::flower, D::star}, {D::spool, D::balloon}, {D::star, D::flower}},
        {{D::balloon, D::spool}, {D::flower, D::star}, {D::spool, D::balloon}},
        {{D::star, D::balloon}, {D::balloon, D::flower}, {D::flower, D::spool}},
    };
    const int bays[3] = {4, 8, 11};
    for (int b = 0; b < 3; ++b)
        for (int board = 0; board < 3; ++board)
            for (int side = 0; side < 2; ++side) {
                float x = bayCentre(bays[b]) + (side == 0 ? -1.6f : 1.6f);
                place(x, board, looks[b][board][side], side == 0 ? 8.0f : 10.0f);
            }
}

void buildAisle(eng::World& w) {
    auto& bgs = w.create("Bgs");
    // Segments centred so that their posts fall on kFirstPost + 7.5 k; they cover Bgs x -9 to 96, the
    // view at the two ends shows Bgs x -7.5 to 93.5.
    for (int s = 0; s < 7; ++s)
        addSpriteObject(
            w, {.name = "aisle", .parent = &bgs, .at = {kFirstPost + 15.0f * static_cast<float>(s), 0, 0}},
            {.image = "aisle_segment", .size = {15, 10}, .order = -10});
    const SpriteDef end{.image = "aisle_end", .size = {3, 10}, .order = -9};
    addSpriteObject(w, {.name = "aisle_start", .parent = &bgs, .at = {-6.0f, 0, 0}}, end);
    addSpriteObject(w, {.name = "aisle_end", .parent = &bgs, .at = {92.0f, 0, 0}}, end);

    const Kind kinds[] = {
        {"thread", "thread", order::thread_color, 4, 0},    {"button", "button", order::button, 2, 1},
        {"needlebottle", "needlebox", order::needle, 2, 2}, {"chalk", "chalk", order::chalk, 4, 3},
        {"towel", "towel", order::Dress_Color, 4, 5},       {"inchitap", "inchtape", order::inchitap, 4, 6},
        {"sissor", "scissors", order::sissor, 3, 7},        {"iron", "iron", order::iron, 4, 9},
        {"shower", "shower", order::shower, 4, 10},
    };
    for (const Kind& k : kinds) shelf(w, bgs, k);
    decorations(w, bgs);
}

void buildCustomerAndCart(eng::World& w) {
    // The customer walks (two pictures) while an arrow is held; the animator starts disabled.
    auto& customer = addSpriteObject(w, {.name = "character", .at = {-2.3f, -2.1f, 0}},
                                     {.image = "shopper", .size = {2, 4}, .order = 7});
    eng::AnimationClip walk;
    walk.name = "walk";
    walk.length = 0.5f;
    walk.loop = true;
    walk.spriteTracks.push_back({"", {{0.0f, {"shopper", {2, 4}}}, {0.25f, {"shopper_step", {2, 4}}}}});
    addAnimator(customer, {.clips = {walk}});

    // The basket: its back, the caught items (order 9), its front lip over them.
    auto& cart = addSpriteObject(w, {.name = "cart", .at = {0.0f, -3.5f, 0}},
                                 {.image = "cart", .size = {3.5f, 3.0f}, .order = 8});
    addSpriteObject(w, {.name = "cart_front", .parent = &cart},
                    {.image = "cart_front", .size = {3.5f, 3.0f}, .order = 10});

    // Live only while an item is held (Drag turns it on and off).
    auto& catcher = addObject(w, {.name = "objectCollider", .at = {0.0f, -3.45f, 0}});
    addCollider(catcher, {.size = {2.0f, 0.8f}, .trigger = true, .enabled = false});
    catcher.add<shopingTrigger>();

    // Sparkles where a caught item drops in.
    addObject(w, {.name = "collide_particle", .at = {0.0f, -2.7f, 0}})
        .add<eng::ParticleSystem>(sparkleBurst({}));
    addSound(w, {.name = "cart_sound", .clip = "sparkle"});
}

void arrow(eng::World& w, const char* name, const char* picture, float x) {
    auto& a = addSpriteObject(w, {.name = name, .at = {x, -4.1f, 0}},
                              {.image = picture, .size = {1.6f, 1.6f}, .order = 30});
    addCollider(a, {.size = {1.6f, 1.6f}});
    a.add<shoppingMouseDown>();
}

}  // namespace

void buildShoppingScene(eng::Engine& engine) {
    eng::World& w = engine.world();
    buildAisle(w);
    buildCustomerAndCart(w);
    arrow(w, "back", "arrow_left", -6.5f);
    arrow(w, "next", "arrow_right", 6.5f);
    // The hint: a listed item in view, into the cart; with none in view, the arrow towards the nearest.
    addIdleHint(w, [] {
        constexpr float kInView = 6.6f;
        IdleHint::Step step;
        eng::GameObject* nearest = nullptr;
        for (const std::string& name : Shopping::wantedNames()) {
            eng::GameObject* item = eng::Find(name);
            if (!item || !item->get<Drag>() || !IdleHint::usable(item)) continue;
            if (!nearest || std::abs(item->position().x) < std::abs(nearest->position().x)) nearest = item;
        }
        if (!nearest) return step;
        if (std::abs(nearest->position().x) <= kInView) {
            step.touch = nearest;
            step.bringTo = eng::Find("cart");
        } else {
            step.touch = eng::Find(nearest->position().x > 0 ? "next" : "back");
        }
        return step;
    });
    addSound(w, {.name = "ButtonClickOff", .clip = "click"});
    addNotNowSound(w);
    // Drops in where the shopping list was, once the list is gone.
    addNextButton(w, {.at = {4.7f, 7.0f, 0}, .toStage = 3});
    w.create("Shopping").add<Shopping>();
    addBackButton(w);
}

}  // namespace scenes

namespace scenes {

void checkShoppingScene(SceneChecker& c) {
    eng::GameObject* bgs = c.object("Bgs");
    // The wanted items are found by the names the order builds, on the aisle that scrolls.
    for (const order::Range* field :
         {&order::thread_color, &order::button, &order::needle, &order::chalk, &order::Dress_Color,
          &order::inchitap, &order::sissor, &order::iron, &order::shower})
        c.eachValue(*field, [&](std::int32_t) {
            for (const std::string& name : Shopping::wantedNames()) {
                eng::GameObject* item = c.object(name);
                if (!item) continue;
                const auto* box = item->get<eng::BoxCollider>();
                c.require(
                    item->tag == "things" && item->get<eng::SpriteRenderer>() && box && !box->isTrigger &&
                        item->parent() == bgs,
                    "\"" + name + "\" is not an item tagged \"things\" with a sprite and a collider on Bgs");
            }
        });
    if (eng::GameObject* shopper = c.object("character"))
        c.require(shopper->get<eng::Animator>() != nullptr, "the customer has no walking animator");
    for (const char* arrow : {"back", "next"}) {
        c.component<shoppingMouseDown>(arrow);
        c.component<eng::BoxCollider>(arrow);
    }
    c.components<eng::AudioSource>({"ButtonClickOff", "cart_sound"});
    c.component<eng::ParticleSystem>("collide_particle");
    if (eng::GameObject* catcher = c.trigger("objectCollider"))
        c.require(catcher->get<shopingTrigger>() != nullptr, "objectCollider has no shopingTrigger");
    if (eng::GameObject* cart = c.object("cart"))
        c.require(cart->parent() == nullptr, "the cart scrolls with the aisle");
    c.script<Shopping>();
}

}  // namespace scenes
