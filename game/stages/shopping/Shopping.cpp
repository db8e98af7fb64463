/*
 * Turns the order in the game state into nine object names, gives those objects a pulse and a
 * Drag, then waits in Update for `ThingsCounter` to reach 9. The cart's trigger raises that
 * counter, and Start clears it so that an earlier count cannot end the stage early.
 */
#include "game/stages/shopping/Shopping.hpp"

#include <array>
#include <cstdint>

#include "engine/core/engine.hpp"
#include "engine/tween/tween.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/flow/GameManager.hpp"
#include "game/input/Drag.hpp"

namespace {
// Kind "towel" with number 3 gives "towel (3)", which has to match the scene object's name
// exactly.
std::string itemName(const char* kind, int number) {
    return std::string(kind) + " (" + std::to_string(number) + ")";
}
}  // namespace

const std::vector<std::string>& Shopping::wantedNames() {
    const GameManager& g = GameManager::Instance();
    const std::array<std::int32_t, 9> order{g.thread_color, g.button, g.needle, g.chalk, g.Dress_Color,
                                            g.inchitap,     g.sissor, g.iron,   g.shower};
    static std::array<std::int32_t, 9> madeFor{};
    static std::vector<std::string> names;
    // The empty check covers the first call, when an order of all zeros would equal the untouched
    // `madeFor` and return no names.
    if (names.empty() || order != madeFor) {
        names = {
            itemName("thread", g.thread_color), itemName("button", g.button),
            itemName("needlebottle", g.needle), itemName("chalk", g.chalk),
            itemName("towel", g.Dress_Color),   itemName("inchitap", g.inchitap),
            itemName("sissor", g.sissor),       itemName("iron", g.iron),
            itemName("shower", g.shower),
        };
        madeFor = order;
    }
    return names;
}

void Shopping::Start() {
    eng::Engine::current().camera().aspect = 1.5f;
    ScaleOutTheREquiredObjects();
    GameManager::Instance().ThingsCounter = 0;
    VelqorAds::RequestBanner(VelqorAds::BannerPosition::TopLeft);
}

void Shopping::ScaleOutTheREquiredObjects() {
    for (const std::string& name : wantedNames())
        if (eng::GameObject* go = eng::Find(name)) ScaleObject(*go);
}

void Shopping::ScaleObject(eng::GameObject& go) {
    eng::Tween::Scale(go).x(1.1f).y(1.1f).speed(0.5f).ease(eng::Ease::linear).loop(eng::LoopType::loop);
    go.add<Drag>();
}

void Shopping::Update() {
    GameManager& game = GameManager::Instance();
    if (game.ThingsCounter != 9) return;
    if (eng::GameObject* next = eng::Find("nextButton"))
        eng::Tween::Move(*next).y(-1.0f).ease(eng::Ease::easeOutBack).speed(2.0f);
    game.ThingsCounter = 0;  // so that the end happens once
    // The list was kept across scene loads, so it has to be removed explicitly.
    eng::Destroy(eng::Find("Grid_not_Destroy"));
}
