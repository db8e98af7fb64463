// The order's facts: the ranges walk and index as the stages use them, the dots belong to the dress
// models only, and the draw fills every order field with its coupled value.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "game/flow/Order.hpp"

namespace {

TEST(Order, ARangeWalksItsValuesAndIndexesUpToItsTop) {
    struct Case {
        const order::Range& range;
        std::vector<int> values;
        std::vector<int> cycled;  // cycle(0), cycle(1), ... once round and one more
    };
    const Case cases[] = {
        {order::Dress, {1, 2, 3, 4}, {1, 2, 3, 4, 1}},
        {order::Dress_Color, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 2}},
        {order::needle, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range.field);
        std::vector<int> walked;
        for (int v : c.range.values()) walked.push_back(v);
        EXPECT_EQ(walked, c.values);
        EXPECT_EQ(c.range.count(), static_cast<int>(c.values.size()));
        EXPECT_EQ(c.range.slots(),
                  static_cast<std::size_t>(c.values.back()) + 1);  // index 0 and below unused
        std::vector<int> cycled;
        for (int i = 0; i <= c.range.count(); ++i) cycled.push_back(c.range.cycle(i));
        EXPECT_EQ(cycled, c.cycled);
        EXPECT_FALSE(c.range.contains(c.range.low - 1));
        EXPECT_FALSE(c.range.contains(c.range.high + 1));
    }
}

TEST(Order, OnlyTheDressModelsHaveDots) {
    EXPECT_EQ(order::dotsOf(order::Dress.low - 1), 0);
    EXPECT_EQ(order::dotsOf(order::Dress.high + 1), 0);
    EXPECT_EQ(order::dotsOf(-7), 0);
    for (int dress : order::Dress.values()) EXPECT_GT(order::dotsOf(dress), 0) << dress;
}

// Every field listed once, each naming its own member of the game state.
TEST(Order, TheFieldListHoldsEachOrderFieldOnce) {
    std::set<std::string> names;
    for (const order::Range* f : order::kFields) names.insert(f->field);
    for (std::size_t i = 0; i < order::kFields.size(); ++i)
        for (std::size_t j = i + 1; j < order::kFields.size(); ++j)
            EXPECT_NE(order::kFields[i]->member, order::kFields[j]->member)
                << order::kFields[i]->field << " and " << order::kFields[j]->field;
    EXPECT_EQ(names.size(), order::kFields.size());
}

// Over many seeds: every field in its range, the coupled ones equal to their draw, and the draw consumes
// exactly five numbers of the generator (the next number is the same as after five draws of its own).
TEST(Order, ADrawFillsEveryFieldInRangeWithTheCoupledOnesEqual) {
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        eng::Random r(seed);
        const order::Draw d = order::draw(r);
        GameManager::resetForTests();
        GameManager& g = GameManager::Instance();
        order::write(d, g);
        for (const order::Range* f : order::kFields) EXPECT_TRUE(f->contains(g.*f->member)) << f->field;
        EXPECT_EQ(g.Dress, g.character);
        for (int v : {g.chalk, g.inchitap, g.iron, g.shower}) EXPECT_EQ(v, g.thread_color);
        EXPECT_EQ(g.button, g.needle);
        eng::Random same(seed);
        for (int i = 0; i < 5; ++i) same.Range(0, 1);
        EXPECT_EQ(r.Range(0, 1000000), same.Range(0, 1000000));
    }
}

}  // namespace
