// "1CounterScene": the shop counter with one of four customers and, on the right, the clipboard with the
// shopping list ("Grid_not_Destroy"). The list stands where the shopping aisle leaves room for it, since
// it is carried over into "2shopping" unchanged: the clipboard covers the right-hand edge of the view
// (x 4.05 to 7.45, y -0.5 to 4.9), above everything else. The four heart drawers of the counter's front
// answer a tap by sliding out a little with a puff of sparkles; the hand shows the next button once it has
// dropped in and the child waits.
#include "scenes/counter_scene.hpp"

#include <string>

#include "engine/media/audio.hpp"
#include "engine/media/particles.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/IdleHint.hpp"
#include "game/flow/Order.hpp"
#include "game/stages/shopping/HeartDrawer.hpp"
#include "game/stages/shopping/counterScene.hpp"
#include "scenes/ambient.hpp"
#include "scenes/kit.hpp"
#include "scenes/validate.hpp"

namespace scenes {

namespace {

constexpr eng::Vec3 kListAt{5.75f, 2.2f, 0.0f};
constexpr eng::Vec2 kListSize{3.4f, 5.44f};  // list_board is 500 x 800
constexpr eng::Vec3 kDressOnList{0.0f, 1.25f, 0.0f};
constexpr eng::Vec2 kDressSize{1.1f, 1.47f};  // dress pictures are 300 x 400
constexpr float kCellSize = 0.8f;
constexpr float kCellItemSize = 0.62f;
constexpr int kListOrder = 20;

// One picture per value of the order field, indexed with the value: "kind#low" .. "kind#high".
std::vector<eng::Sprite> pictures(const std::string& kind, const order::Range& range, eng::Vec2 size) {
    return variantSprites({.image = kind, .numbers = range.values()}, size);
}

// The clipboard: the dress of each customer (inactive until drawn) and eight cells, three per row.
eng::GameObject& buildShoppingList(eng::World& w, std::vector<eng::GameObject*>& dresses) {
    auto& list = addSpriteObject(w, {.name = "Grid_not_Destroy", .at = kListAt},
                                 {.image = "list_board", .size = kListSize, .order = kListOrder});

    dresses.assign(order::Dress.slots(), nullptr);
    for (int c : order::Dress.values()) {
        std::string n = std::to_string(c);
        auto& dress = addSpriteObject(
            w, {.name = "Dress (" + n + ")", .parent = &list, .at = kDressOnList, .tag = "dress"},
            {.image = "dress" + n + "#2", .size = kDressSize, .order = kListOrder + 2, .shown = false});
        dress.SetActive(false);
        dresses[static_cast<std::size_t>(c)] = &dress;
    }

    struct Cell {
        const char* name;
        float x, y;
    };
    const float step = 0.88f;
    const Cell cells[] = {
        {"thread_grid", -step, 0.0f},          {"needleBox_grid", 0.0f, 0.0f},
        {"buttons_grid", step, 0.0f},          {"chalk_grid", -step, -step},
        {"inchitap_grid", 0.0f, -step},        {"iron_grid", step, -step},
        {"sissor_grid", -step / 2, -2 * step}, {"shower_grid", step / 2, -2 * step},
    };
    for (const Cell& c : cells) {
        auto& frame =
            addSpriteObject(w, {.name = "cell", .parent = &list, .at = {c.x, c.y, 0}},
                            {.image = "grid_cell", .size = {kCellSize, kCellSize}, .order = kListOrder + 1});
        // The item's picture, set when the order is drawn.
        addSpriteObject(w, {.name = c.name, .parent = &frame, .at = {0, 0.03f, 0}},
                        {.order = kListOrder + 2, .shown = false});
    }
    return list;
}

// The counter front's four heart drawers (drawn in its art at x 60, 420, 780 and 1140 of 1500, y 90 to
// 260 of 300), each a picture of its own over its place, to slide out when tapped.
void buildDrawers(eng::World& w) {
    auto& sound = w.create("drawerSound").add<eng::AudioSource>("sparkle");
    sound.volume = 0.5f;  // soft: a drawer is only play
    for (int d = 0; d < 4; ++d) {
        const float x = -7.5f + 0.01f * (210.0f + 360.0f * static_cast<float>(d));
        auto& drawer = w.create("drawer (" + std::to_string(d + 1) + ")");
        drawer.setLocalPosition({x, -3.75f, 0});
        drawer.add<eng::SpriteRenderer>(eng::Sprite{"counter_drawer", {3.12f, 1.82f}}, -3);
        drawer.add<eng::BoxCollider>(eng::Vec2{3.0f, 1.7f});

        eng::ParticleDef puff;
        puff.sprite = {"sparkle", {0.35f, 0.35f}};
        puff.rate = 0.0f;
        puff.burst = 6;
        puff.duration = 0.05f;
        puff.lifetime = 0.6f;
        puff.speed = 2.2f;
        puff.direction = 90.0f;
        puff.spread = 70.0f;
        puff.gravity = 3.0f;
        puff.startColor = {1.0f, 0.56f, 0.69f, 1.0f};
        puff.endColor = {1.0f, 0.8f, 0.88f, 0.0f};
        puff.sortingOrder = 10;
        auto& sparkles = w.create("drawerSparkles", &drawer);
        sparkles.setLocalPosition({0, 0.6f, 0});
        auto& script = drawer.add<HeartDrawer>();
        script.sound = &sound;
        script.sparkles = &sparkles.add<eng::ParticleSystem>(puff);
    }
}

}  // namespace

void buildCounterScene(eng::Engine& engine) {
    eng::World& w = engine.world();

    addSpriteObject(w, {.name = "background"}, {.image = "bg_counter", .size = {15, 10}, .order = -10});

    // The four customers stand behind the counter (its top at y -2); the drawn one is shown, and blinks.
    for (int c : order::character.values()) {
        std::string n = std::to_string(c);
        auto& customer =
            addSpriteObject(w, {.name = "character (" + n + ")", .at = {-3.0f, -0.6f, 0}},
                            {.image = "customer" + n, .size = {3, 6}, .order = -5, .shown = false});
        addBlink(w, customer, c, {3, 6}, -5);
    }
    addSpriteObject(w, {.name = "counter", .at = {0, -3.5f, 0}},
                    {.image = "counter_front", .size = {15, 3}, .order = -4});
    buildDrawers(w);
    // On the counter top between the customer and the list, and a star under the ceiling.
    addDecoration(w, Decoration::flower, nullptr, {0.2f, -1.5f, 0}, 8.0f, -3);
    addDecoration(w, Decoration::spool, nullptr, {2.7f, -1.5f, 0}, 8.0f, -3);
    addDecoration(w, Decoration::star, nullptr, {3.3f, 4.35f, 0}, 12.0f, -3, 0.7f);

    auto& script = w.create("counterScene");
    auto& counter = script.add<counterScene>();
    buildShoppingList(w, counter.Dress);
    for (int c : order::character.values()) {
        std::vector<eng::Sprite> designs =
            pictures("dress" + std::to_string(c), order::Dress_Color, kDressSize);
        switch (c) {
            case 1:
                counter.design1 = designs;
                break;
            case 2:
                counter.design2 = designs;
                break;
            case 3:
                counter.design3 = designs;
                break;
            default:
                counter.design4 = designs;
                break;
        }
    }
    const eng::Vec2 item{kCellItemSize, kCellItemSize};
    counter.thread = pictures("thread", order::thread_color, item);
    counter.needleBox = pictures("needlebox", order::needle, item);
    counter.buttons = pictures("button", order::button, item);
    counter.Chalk = pictures("chalk", order::chalk, item);
    counter.inchitap = pictures("inchtape", order::inchitap, item);
    counter.Iron = pictures("iron", order::iron, item);
    counter.sissor = pictures("scissors", order::sissor, item);
    counter.Shower = pictures("shower", order::shower, item);

    auto& selection = w.create("selection");
    counter.selection = &selection.add<eng::AudioSource>("pop");

    // Drops in between the customer and the list when the whole order is on the list.
    addNextButton(w, {.at = {1.4f, 7.0f, 0}, .toStage = 2});
    addBackButton(w);

    // Once the next button has dropped in and stands still, the hand shows it to a child who waits.
    addIdleHint(w, [] {
        IdleHint::Step step;
        eng::GameObject* next = eng::Find("nextButton");
        if (next && next->position().y < 5.0f && !eng::Tween::IsTweening(*next)) step.touch = next;
        return step;
    });
}

}  // namespace scenes

namespace scenes {

void checkCounterScene(SceneChecker& c) {
    eng::GameObject* list = c.object("Grid_not_Destroy");
    auto onList = [list](const eng::GameObject& o) {
        for (const eng::GameObject* p = o.parent(); p; p = p->parent())
            if (p == list) return true;
        return false;
    };
    auto hidden = [](const eng::GameObject& o) {
        const auto* r = o.get<eng::SpriteRenderer>();
        return r && !r->enabled();
    };
    if (auto* counter = c.script<counterScene>()) {
        auto picture = [](const eng::Sprite& s) { return !s.empty(); };
        c.coversEntries("counterScene.Dress", counter->Dress, order::character,
                        [](const eng::GameObject* o) { return o != nullptr; });
        for (int n : order::character.values()) {
            const auto i = static_cast<std::size_t>(n);
            if (i >= counter->Dress.size() || !counter->Dress[i]) continue;
            const eng::GameObject& dress = *counter->Dress[i];
            c.require(dress.tag == "dress" && !dress.activeSelf() && hidden(dress) && onList(dress),
                      "dress " + std::to_string(n) +
                          " is not an inactive, hidden object tagged \"dress\" on the shopping list");
        }
        for (const auto* designs :
             {&counter->design1, &counter->design2, &counter->design3, &counter->design4})
            c.coversEntries("counterScene.design" + std::to_string(1 + (designs - &counter->design1)),
                            *designs, order::Dress_Color, picture);
        c.coversEntries("counterScene.thread", counter->thread, order::thread_color, picture);
        c.coversEntries("counterScene.needleBox", counter->needleBox, order::needle, picture);
        c.coversEntries("counterScene.buttons", counter->buttons, order::button, picture);
        c.coversEntries("counterScene.Chalk", counter->Chalk, order::chalk, picture);
        c.coversEntries("counterScene.inchitap", counter->inchitap, order::inchitap, picture);
        c.coversEntries("counterScene.Iron", counter->Iron, order::iron, picture);
        c.coversEntries("counterScene.sissor", counter->sissor, order::sissor, picture);
        c.coversEntries("counterScene.Shower", counter->Shower, order::shower, picture);
        c.require(counter->selection != nullptr, "counterScene.selection is not set");
    }
    // The drawn customer is found by name and shown.
    c.eachValue(order::character, [&](std::int32_t n) {
        if (eng::GameObject* customer = c.object("character (" + std::to_string(n) + ")"))
            c.require(hidden(*customer), "the customer has no sprite hidden until drawn");
    });
    // No dress answers the cart's lookup before the draw.
    c.require(c.engine().world().findWithTag("dress") == nullptr, "a dress is active before the draw");
    for (const char* cell : {"thread_grid", "needleBox_grid", "buttons_grid", "chalk_grid", "inchitap_grid",
                             "iron_grid", "sissor_grid", "shower_grid"})
        if (eng::GameObject* o = c.object(cell))
            c.require(hidden(*o) && onList(*o),
                      std::string(cell) + " is not a hidden cell of the shopping list");
}

}  // namespace scenes
