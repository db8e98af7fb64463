// The seams of the four dress models: how many stitch dots each carries and how they lie.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/flow/Order.hpp"
#include "scenes/dress_seams.hpp"

namespace {

struct DressSeams {
    int dress;
    int stitches;  // the stitching stage ends at exactly this count
};

class Seams : public ::testing::TestWithParam<DressSeams> {};

TEST_P(Seams, CarryExactlyTheStagesStitchesSpreadOverThePicture) {
    const DressSeams c = GetParam();
    std::vector<scenes::SeamDot> dots = scenes::dressSeamDots(c.dress);
    ASSERT_EQ(static_cast<int>(dots.size()), c.stitches);
    EXPECT_EQ(scenes::dressStitchCount(c.dress), c.stitches);
    float spacing = scenes::dressStitchSpacing(c.dress);
    ASSERT_GT(spacing, 0.05f);
    for (std::size_t i = 0; i < dots.size(); ++i) {
        // Inside the 3 x 4 picture, clear of its outer edge.
        EXPECT_LT(std::fabs(dots[i].at.x), 1.45f) << i;
        EXPECT_LT(std::fabs(dots[i].at.y), 1.95f) << i;
        // No two stitches on top of each other: each one shows, and one pass of the needle sews one.
        for (std::size_t j = i + 1; j < dots.size(); ++j) {
            float d = std::hypot(dots[i].at.x - dots[j].at.x, dots[i].at.y - dots[j].at.y);
            EXPECT_GT(d, 0.5f * spacing) << i << " and " << j;
        }
    }
}

std::vector<DressSeams> everyDress() {
    std::vector<DressSeams> out;
    for (int dress : order::Dress.values()) out.push_back({dress, order::dotsOf(dress)});
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryDress, Seams, ::testing::ValuesIn(everyDress()));

TEST(Seams, NoDressOutsideTheFourHasDots) {
    EXPECT_TRUE(scenes::dressSeamDots(order::Dress.low - 1).empty());
    EXPECT_TRUE(scenes::dressSeamDots(order::Dress.high + 1).empty());
    EXPECT_EQ(scenes::dressStitchCount(order::Dress.high + 1), 0);
}

}  // namespace
