// The order counter: the draws, the reveal of the shopping list, and when the list is kept.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/Order.hpp"
#include "game/stages/shopping/counterScene.hpp"
#include "scenes/counter_scene.hpp"
#include "tests/game/shopping_fixture.hpp"

namespace {

const char* const kCells[] = {"thread_grid",   "needleBox_grid", "buttons_grid", "chalk_grid",
                              "inchitap_grid", "iron_grid",      "sissor_grid",  "shower_grid"};

struct CounterFixture : ShoppingFixture {
    void SetUp() override {
        ShoppingFixture::SetUp();
        engine.registerScene("elsewhere", [](eng::Engine& e) { e.world().create("something"); });
    }
    // Loads the counter with the generator seeded and runs the frame in which the scene starts.
    counterScene& open(std::uint64_t seed) {
        engine.random().seed(seed);
        engine.loadSceneNow("1CounterScene");
        h.frames(1);
        return *eng::FindObjectOfType<counterScene>();
    }
    std::string pictureOf(const std::string& name) const {
        return engine.world().find(name)->get<eng::SpriteRenderer>()->sprite.image;
    }
    int countNamed(const std::string& name) const {
        int n = 0;
        for (eng::GameObject* o : engine.world().objects()) n += !o->destroyed() && o->name == name;
        return n;
    }
};

// Over many orders: the draws come in their fixed order from the engine's generator, stay in their
// ranges, reach both ends of each range, and the coupled fields of the game state agree.
TEST_F(CounterFixture, DrawsKeepTheirOrderRangesAndCoupledFields) {
    std::map<std::string, std::set<int>> seen;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        counterScene& c = open(seed);
        // The generator's draws, one per range in this order, are the order (so seeded games replay).
        eng::Random same(seed);
        auto next = [&same](const order::Range& r) { return same.Range(r.low, r.high); };
        EXPECT_EQ(c.character_rand, next(order::character));
        EXPECT_EQ(c.design_rand, next(order::Dress_Color));
        EXPECT_EQ(c.thread_rand, next(order::thread_color));
        EXPECT_EQ(c.needle_rand, next(order::needle));
        EXPECT_EQ(c.sissor_rand, next(order::sissor));

        const GameManager& g = GameManager::Instance();
        EXPECT_EQ(g.character, c.character_rand);
        EXPECT_EQ(g.Dress, g.character);
        EXPECT_EQ(g.Dress_Color, c.design_rand);
        EXPECT_EQ(g.thread_color, c.thread_rand);
        for (int v : {g.chalk, g.inchitap, g.iron, g.shower}) EXPECT_EQ(v, g.thread_color);
        EXPECT_EQ(g.needle, c.needle_rand);
        EXPECT_EQ(g.button, g.needle);
        EXPECT_EQ(g.sissor, c.sissor_rand);
        for (const order::Range* field : order::kFields) seen[field->field].insert(g.*field->member);

        // Only the drawn customer is shown, only the drawn customer's dress is active.
        for (int n : order::character.values()) {
            EXPECT_EQ(shown("character (" + std::to_string(n) + ")"), n == c.character_rand) << n;
            EXPECT_EQ(c.Dress[static_cast<std::size_t>(n)]->activeSelf(), n == c.character_rand) << n;
        }
    }
    // Every field reaches every value of its range, and no other.
    for (const order::Range* field : order::kFields) {
        std::set<int> all;
        for (int v : field->values()) all.insert(v);
        EXPECT_EQ(seen[field->field], all) << field->field;
    }
}

// The first seed whose draws give this order (the draws' order is pinned by the test above).
struct Order {
    int character, design, thread, needle, sissor;
};
std::uint64_t seedFor(const Order& o) {
    for (std::uint64_t seed = 1;; ++seed) {
        eng::Random r(seed);
        const order::Draw d = order::draw(r);
        if (d.character == o.character && d.Dress_Color == o.design && d.thread_color == o.thread &&
            d.needle == o.needle && d.sissor == o.sissor)
            return seed;
    }
}

// The list shows exactly the drawn order, at the ends of every range: customer 4 with design4, cloth 12,
// thread 12, needle 6 and scissors 9 index the last entries of their arrays; the lowest values the first
// entries that are used.
TEST_F(CounterFixture, ListShowsTheOrderAtTheEndsOfTheRanges) {
    using namespace order;
    const Order orders[] = {
        {character.high, Dress_Color.high, thread_color.high, needle.high, sissor.high},
        {character.low, Dress_Color.low, thread_color.low, needle.low, sissor.low},
        {3, 7, 5, 3, 4},
    };
    for (const Order& o : orders) {
        SCOPED_TRACE("customer " + std::to_string(o.character) + ", cloth " + std::to_string(o.design));
        counterScene& c = open(seedFor(o));
        ASSERT_EQ(c.character_rand, o.character);
        h.run(9.0);

        const std::string dress = "Dress (" + std::to_string(o.character) + ")";
        EXPECT_TRUE(shown(dress));
        EXPECT_EQ(pictureOf(dress), "dress" + std::to_string(o.character) + "#" + std::to_string(o.design));
        EXPECT_EQ(engine.world().findWithTag("dress")->name, dress);
        const std::map<std::string, std::string> expected = {
            {"thread_grid", "thread#" + std::to_string(o.thread)},
            {"needleBox_grid", "needlebox#" + std::to_string(o.needle)},
            {"buttons_grid", "button#" + std::to_string(o.needle)},
            {"chalk_grid", "chalk#" + std::to_string(o.thread)},
            {"inchitap_grid", "inchtape#" + std::to_string(o.thread)},
            {"iron_grid", "iron#" + std::to_string(o.thread)},
            {"sissor_grid", "scissors#" + std::to_string(o.sissor)},
            {"shower_grid", "shower#" + std::to_string(o.thread)},
        };
        for (const auto& [cell, picture] : expected) {
            EXPECT_TRUE(shown(cell)) << cell;
            EXPECT_EQ(pictureOf(cell), picture) << cell;
        }
    }
}

// Times from the scene's start: the dress's picture is set at 0.2 s and shown at 0.7 s, then one cell per
// second from 1.7 s to 8.7 s, each with the selection sound; the list is kept and the next button set
// moving right after the last cell, not before.
TEST_F(CounterFixture, RevealTimeline) {
    counterScene& c = open(7);
    const double start = engine.time();
    eng::GameObject* dress = c.Dress[static_cast<std::size_t>(c.character_rand)];
    eng::GameObject* next = engine.world().find("nextButton");
    eng::GameObject* list = engine.world().find("Grid_not_Destroy");
    const std::string placeholder = dress->get<eng::SpriteRenderer>()->sprite.image;

    std::map<std::string, double> firstShown;
    std::vector<double> sounds;
    double pictureSet = -1, kept = -1, nextMoves = -1;
    int lastPlays = c.selection->playCount();
    for (double t = 0; t < 12.0; t = engine.time() - start) {
        h.frames(1);
        const double now = engine.time() - start;
        for (const char* cell : kCells)
            if (shown(cell) && !firstShown.count(cell)) firstShown[cell] = now;
        if (dress->get<eng::SpriteRenderer>()->enabled() && !firstShown.count("dress"))
            firstShown["dress"] = now;
        if (pictureSet < 0 && dress->get<eng::SpriteRenderer>()->sprite.image != placeholder)
            pictureSet = now;
        if (kept < 0 && list->kept()) kept = now;
        if (nextMoves < 0 && next->position().y < 7.0f) nextMoves = now;
        for (; lastPlays < c.selection->playCount(); ++lastPlays) sounds.push_back(now);
    }

    const double frame = h.frameTime() + 1e-9;
    EXPECT_NEAR(pictureSet, 0.2, frame);
    const std::pair<const char*, double> table[] = {
        {"dress", 0.7},        {"thread_grid", 1.7}, {"needleBox_grid", 2.7},
        {"buttons_grid", 3.7}, {"chalk_grid", 4.7},  {"inchitap_grid", 5.7},
        {"iron_grid", 6.7},    {"sissor_grid", 7.7}, {"shower_grid", 8.7},
    };
    ASSERT_EQ(sounds.size(), std::size(table));
    for (std::size_t i = 0; i < std::size(table); ++i) {
        EXPECT_NEAR(firstShown[table[i].first], table[i].second, frame) << table[i].first;
        EXPECT_DOUBLE_EQ(sounds[i], firstShown[table[i].first]) << table[i].first;
    }
    EXPECT_DOUBLE_EQ(kept, firstShown["shower_grid"]);
    EXPECT_GE(nextMoves, firstShown["shower_grid"]);
    EXPECT_NEAR(nextMoves, 8.7, 2 * frame);
    EXPECT_FALSE(eng::Tween::IsTweening(*next));
    EXPECT_FLOAT_EQ(next->position().y, 1.0f);
    EXPECT_FLOAT_EQ(engine.camera().aspect, 1.5f);
}

// The list outlives the scene only when the reveal has finished.
TEST_F(CounterFixture, ListIsKeptOnlyWhenTheRevealFinished) {
    const std::pair<double, bool> table[] = {
        {0.5, false}, {5.0, false}, {8.6, false}, {8.8, true}, {20.0, true}};
    for (auto [leaveAt, kept] : table) {
        SCOPED_TRACE("leaving at " + std::to_string(leaveAt));
        open(3);
        h.run(leaveAt);
        engine.loadSceneNow("elsewhere");
        h.frames(1);
        eng::GameObject* list = engine.world().find("Grid_not_Destroy");
        EXPECT_EQ(list != nullptr, kept);
        if (list) {
            // With everything in it: the eight cells and the shown dress.
            for (const char* cell : kCells) EXPECT_TRUE(shown(cell)) << cell;
            EXPECT_NE(engine.world().findWithTag("dress"), nullptr);
        }
        engine.loadSceneNow("elsewhere");  // the next case starts without a kept list
        for (eng::GameObject* o : engine.world().objects())
            if (o->name == "Grid_not_Destroy") eng::Destroy(o);
        h.frames(1);
    }
}

// A list left over from a play-through whose shopping was never finished gives way to the new order's
// list: one list, showing the new order.
TEST_F(CounterFixture, ListFromAnUnfinishedPlayThroughIsReplaced) {
    open(11);
    h.run(9.0);
    engine.loadSceneNow("elsewhere");
    h.run(1.0);
    ASSERT_EQ(countNamed("Grid_not_Destroy"), 1);

    counterScene& c = open(12);
    EXPECT_EQ(countNamed("Grid_not_Destroy"), 1);
    for (const char* cell : kCells) EXPECT_FALSE(shown(cell)) << cell;  // the new list starts empty
    h.run(9.0);
    EXPECT_EQ(countNamed("Grid_not_Destroy"), 1);
    EXPECT_TRUE(engine.world().find("Grid_not_Destroy")->kept());
    EXPECT_EQ(pictureOf("sissor_grid"), "scissors#" + std::to_string(c.sissor_rand));
    EXPECT_EQ(engine.world().findAllWithTag("dress").size(), 1u);
}

}  // namespace
