/*
 * Start draws one order, copies it into the `_rand` fields and the game state, and starts a
 * coroutine that reveals it from those fields. SayAhead works out the same pictures beforehand, so
 * its draw and its indexes have to stay in step with the coroutine's. After the last cell the list
 * is marked to survive the scene change and the next button slides in.
 */
#include "game/stages/shopping/counterScene.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/verbs.hpp"
#include "engine/tween/tween.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/Order.hpp"

namespace {

// A list kept from an earlier play-through whose shopping was never finished (the player went back to
// the menu) would still be on screen and would answer the cell lookups before this scene's own list.
// The new order replaces it.
void dropListsFromEarlierVisits() {
    // This scene's own list is not marked as kept until the reveal ends, so `kept()` singles out
    // an older one. That holds only while this runs before the coroutine gets that far.
    for (eng::GameObject* o : eng::Engine::current().world().objects())
        if (!o->destroyed() && o->name == "Grid_not_Destroy" && o->parent() == nullptr && o->kept())
            eng::Destroy(o);
}

}  // namespace

counterScene::counterScene() {
    bindRoutine("ShowItemsInGridOneByOne", [this] { return ShowItemsInGridOneByOne(); });
}

void counterScene::Start() {
    eng::Engine::current().camera().aspect = 1.5f;
    dropListsFromEarlierVisits();
    // Has to come before the coroutine, which reads the fields filled here.
    GenerateGridItems();
    StartCoroutine(ShowItemsInGridOneByOne());
    VelqorAds::RequestBanner(VelqorAds::BannerPosition::TopLeft);
}

// What the order Start draws will show: the customer's dress in the ordered cloth, and the list's cells.
void counterScene::SayAhead(eng::ShownAhead& ahead) const {
    // The order Start will draw, drawn from a copy of the generator.
    eng::Random random = ahead.random();
    // Drawing advances only the copy, so the later draw in GenerateGridItems still yields this
    // same order.
    const order::Draw drawn = order::draw(random);
    auto at = [](const std::vector<eng::Sprite>& sprites, std::int32_t i) -> const eng::Sprite* {
        return eng::Entry(sprites, i);
    };
    ahead.object(ahead.find("character (" + std::to_string(drawn.character) + ")"));
    const eng::GameObject* dress = eng::Entry(Dress, drawn.character);
    // An index without a picture gives null here and is passed over, whereas the reveal uses
    // `at()` and throws.
    if (const eng::Sprite* s = at(designsOf(drawn.character), drawn.Dress_Color))
        ahead.picture(dress, s->image, s->size);
    // Several cells share one drawn number: a `thread_color` of 2 picks entry 2 of thread, Chalk,
    // inchitap, Iron and Shower.
    const std::pair<const char*, const eng::Sprite*> cells[] = {
        {"thread_grid", at(thread, drawn.thread_color)},     {"needleBox_grid", at(needleBox, drawn.needle)},
        {"buttons_grid", at(buttons, drawn.needle)},         {"chalk_grid", at(Chalk, drawn.thread_color)},
        {"inchitap_grid", at(inchitap, drawn.thread_color)}, {"iron_grid", at(Iron, drawn.thread_color)},
        {"sissor_grid", at(sissor, drawn.sissor)},           {"shower_grid", at(Shower, drawn.thread_color)}};
    for (const auto& [cell, sprite] : cells)
        if (sprite) eng::SaySprite(ahead, cell, *sprite);
}

void counterScene::GenerateGridItems() {
    // Uses the engine's own generator and moves it on, so a second call would draw afresh and
    // overwrite the order.
    const order::Draw drawn = order::draw(eng::Engine::current().random());
    character_rand = drawn.character;
    design_rand = drawn.Dress_Color;
    thread_rand = drawn.thread_color;
    needle_rand = drawn.needle;
    sissor_rand = drawn.sissor;
    order::write(drawn, GameManager::Instance());

    eng::ShowSprite("character (" + std::to_string(character_rand) + ")");
    Dress.at(static_cast<std::size_t>(character_rand))->SetActive(true);
}

const std::vector<eng::Sprite>& counterScene::designsOf(std::int32_t customer) const {
    switch (customer) {
        case 1:
            return design1;
        case 2:
            return design2;
        case 3:
            return design3;
        // Any customer other than 1 to 3 gets the fourth set, so a new customer needs a case of
        // its own.
        default:
            return design4;
    }
}

void counterScene::showCell(const char* cell, const eng::Sprite& sprite) {
    if (eng::GameObject* o = eng::Find(cell)) {
        if (auto* s = o->get<eng::SpriteRenderer>()) {
            s->sprite = sprite;
            s->setEnabled(true);
        }
    }
    // Plays even when the cell was not found, so the rhythm of the reveal stays the same.
    if (selection) selection->Play();
}

eng::Routine counterScene::ShowItemsInGridOneByOne() {
    auto at = [](const std::vector<eng::Sprite>& sprites, std::int32_t i) -> const eng::Sprite& {
        return sprites.at(static_cast<std::size_t>(i));
    };
    co_await eng::Wait(0.2);

    eng::GameObject* dress = Dress.at(static_cast<std::size_t>(character_rand));
    auto* dressSprite = dress->get<eng::SpriteRenderer>();
    // The picture is set half a second before the renderer is switched on, so the dress appears
    // already in the ordered cloth.
    dressSprite->sprite = at(designsOf(character_rand), design_rand);
    co_await eng::Wait(0.5);

    if (selection) selection->Play();
    dressSprite->setEnabled(true);
    co_await eng::Wait(1.0);

    // Counted from the start of the routine, the waits put the dress at 0.7 s, the thread at 1.7 s
    // and the shower at 8.7 s.
    showCell("thread_grid", at(thread, thread_rand));
    co_await eng::Wait(1.0);
    showCell("needleBox_grid", at(needleBox, needle_rand));
    co_await eng::Wait(1.0);
    showCell("buttons_grid", at(buttons, needle_rand));
    co_await eng::Wait(1.0);
    showCell("chalk_grid", at(Chalk, thread_rand));
    co_await eng::Wait(1.0);
    showCell("inchitap_grid", at(inchitap, thread_rand));
    co_await eng::Wait(1.0);
    showCell("iron_grid", at(Iron, thread_rand));
    co_await eng::Wait(1.0);
    showCell("sissor_grid", at(sissor, sissor_rand));
    co_await eng::Wait(1.0);
    showCell("shower_grid", at(Shower, thread_rand));

    // The list now belongs to the shopping stage.
    eng::DontDestroyOnLoad(eng::Find("Grid_not_Destroy"));
    // Comes in only after the list has been marked as kept, so leaving by this button takes the
    // list along.
    if (eng::GameObject* next = eng::Find("nextButton"))
        eng::Tween::Move(*next).y(1.0f).speed(2.0f).ease(eng::Ease::easeOutBack);
}
