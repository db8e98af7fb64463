// The engine's random generator: both ends of a range included, repeatable for a seed.
#include "engine/core/random.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

namespace {

struct RangeCase {
    int min;
    int max;
};

class RandomRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RandomRange, EveryValueFromMinToMaxAndNothingElse) {
    const RangeCase& c = GetParam();
    eng::Random r(3);
    std::map<int, int> seen;
    for (int i = 0; i < 4000; ++i) {
        int v = r.Range(c.min, c.max);
        ASSERT_GE(v, c.min);
        ASSERT_LE(v, c.max);
        ++seen[v];
    }
    // seen has one key per distinct value, so its size must be the number of ints in the closed
    // range: -3 to 3 gives 3 - (-3) + 1 = 7, and 5 to 5 gives 1.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min + 1));
    // Integer division puts the floor at half an even share: for 1 to 6 it is 4000 / 6 / 2 = 333
    // draws, for 0 to 11 it is 166.
    for (const auto& [v, n] : seen) EXPECT_GT(n, 4000 / (c.max - c.min + 1) / 2) << v;  // roughly even
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomRange,
                         ::testing::Values(RangeCase{0, 1}, RangeCase{1, 6}, RangeCase{-3, 3},
                                           RangeCase{0, 11}, RangeCase{5, 5}));

TEST(Random, EmptyOrReversedRangeGivesMin) {
    eng::Random r(1);
    EXPECT_EQ(r.Range(4, 4), 4);
    EXPECT_EQ(r.Range(7, 2), 7);
}

TEST(Random, ExtremeBoundsStayInRange) {
    eng::Random r(9);
    for (int i = 0; i < 100; ++i) {
        // With a 32-bit int this span holds 2^32 values, so max - min + 1 fits neither int nor a
        // 32-bit unsigned.
        int v = r.Range(INT_MIN, INT_MAX);
        (void)v;  // any int is in range; the point is no overflow (UBSan watches)
        EXPECT_GE(r.Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
        EXPECT_LE(r.Range(INT_MIN, INT_MIN + 1), INT_MIN + 1);
    }
}

TEST(Random, SameSeedSameDraws) {
    auto draws = [](std::uint64_t seed) {
        eng::Random r(seed);
        std::vector<int> out;
        for (int i = 0; i < 50; ++i) out.push_back(r.Range(0, 1000));
        return out;
    };
    EXPECT_EQ(draws(42), draws(42));
    EXPECT_NE(draws(42), draws(43));
    eng::Random r(42);
    // One draw moves the generator off its start, so the reseed has something to undo.
    r.Range(0, 10);
    r.seed(42);  // reseeding starts the sequence over
    EXPECT_EQ(r.Range(0, 1000), draws(42).front());
}

TEST(Random, ValueIsInTheUnitInterval) {
    eng::Random r(2);
    for (int i = 0; i < 10000; ++i) {
        float v = r.value();
        ASSERT_GE(v, 0.0f);
        // 1.0f is excluded; a double just below 1 can round up to it when narrowed to float.
        ASSERT_LT(v, 1.0f);
    }
}

}  // namespace
