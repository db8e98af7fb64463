// The seams of the four dress models: how many stitch dots each carries and how they lie.
#include <gtest/gtest.h>

#include <cmath>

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

INSTANTIATE_TEST_SUITE_P(FourDresses, Seams,
                         ::testing::Values(DressSeams{1, 167}, DressSeams{2, 171}, DressSeams{3, 143},
                                           DressSeams{4, 150}));

TEST(Seams, NoDressOutsideTheFourHasDots) {
    EXPECT_TRUE(scenes::dressSeamDots(0).empty());
    EXPECT_TRUE(scenes::dressSeamDots(5).empty());
    EXPECT_EQ(scenes::dressStitchCount(5), 0);
}

}  // namespace
