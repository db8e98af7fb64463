// The dress outlines that the dress cutting stage lays its dots along (and that the stitching stage may
// follow): their dot counts, their shape around each dress picture, and dots even and smooth enough to
// trace in one stroke.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/flow/Order.hpp"
#include "scenes/dress_outline.hpp"

namespace {

using scenes::dressOutline;

constexpr float kPi = 3.14159265f;

// The outline carries the dress's dots, and a number that is no dress model has neither.
TEST(DressOutline, DotCountsPerDress) {
    for (int dress = order::Dress.low - 1; dress <= order::Dress.high + 1; ++dress)
        EXPECT_EQ(scenes::dressDotCount(dress), order::dotsOf(dress)) << dress;
    EXPECT_EQ(order::dotsOf(order::Dress.low - 1), 0);
    EXPECT_EQ(order::dotsOf(order::Dress.high + 1), 0);
    EXPECT_TRUE(dressOutline(order::Dress.low - 1).empty());
    EXPECT_TRUE(dressOutline(order::Dress.high + 1).empty());
}

// Around the 3 x 4 picture: outside the middle of the dress, inside the picture grown a little, and reaching
// out to its full height and nearly its full width; clockwise, starting at the top right.
TEST(DressOutline, GoesRoundEachDressClockwiseFromTheTopRight) {
    for (int dress : order::Dress.values()) {
        SCOPED_TRACE("dress " + std::to_string(dress));
        const auto& pts = dressOutline(dress);
        ASSERT_GT(pts.size(), 100u);
        float area = 0.0f, minX = 9, maxX = -9, minY = 9, maxY = -9;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const eng::Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
            area += a.x * b.y - b.x * a.y;
            minX = std::fmin(minX, a.x), maxX = std::fmax(maxX, a.x);
            minY = std::fmin(minY, a.y), maxY = std::fmax(maxY, a.y);
            EXPECT_FALSE(std::fabs(a.x) < 0.4f && std::fabs(a.y) < 1.0f) << a.x << ", " << a.y;
            EXPECT_LT(std::fabs(a.x), 1.8f);
            EXPECT_LT(std::fabs(a.y), 2.3f);
        }
        EXPECT_LT(area, 0.0f);  // clockwise with y up
        EXPECT_GT(maxX - minX, 2.6f);
        EXPECT_GT(maxY - minY, 3.8f);
        EXPECT_GT(pts[0].x, 0.3f);
        EXPECT_GT(pts[0].y, 0.5f);
        // A position wraps round; the start is the first point.
        const eng::Vec2 s0 = scenes::dressOutlinePoint(dress, 0.0f),
                        s1 = scenes::dressOutlinePoint(dress, 1.0f);
        EXPECT_NEAR(s0.x, pts[0].x, 1e-5);
        EXPECT_NEAR(s1.y, pts[0].y, 1e-5);
        const eng::Vec2 w = scenes::dressOutlinePoint(dress, 1.25f),
                        q = scenes::dressOutlinePoint(dress, 0.25f);
        EXPECT_NEAR(w.x, q.x, 1e-4);
        EXPECT_NEAR(w.y, q.y, 1e-4);
    }
}

// The dots are spread evenly along the outline and it turns gently from one to the next, so a finger can
// follow it; no two dots lie on top of each other.
TEST(DressOutline, DotsAreEvenAndTurnGently) {
    for (int dress : order::Dress.values()) {
        SCOPED_TRACE("dress " + std::to_string(dress));
        const int n = scenes::dressDotCount(dress);
        const auto dots = scenes::dressOutlineDots(dress, n, 1.3f, {0.5f, -0.25f});
        ASSERT_EQ(static_cast<int>(dots.size()), n);
        const eng::Vec2 first = scenes::dressOutlinePoint(dress, 0.0f);
        EXPECT_NEAR(dots[0].x, 0.5f + first.x * 1.3f, 1e-4);
        EXPECT_NEAR(dots[0].y, -0.25f + first.y * 1.3f, 1e-4);
        const float mean = scenes::dressOutlineLength(dress) * 1.3f / static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            const eng::Vec2 a = dots[static_cast<std::size_t>(i)];
            const eng::Vec2 b = dots[static_cast<std::size_t>((i + 1) % n)];
            const eng::Vec2 c = dots[static_cast<std::size_t>((i + 2) % n)];
            const float step = std::hypot(b.x - a.x, b.y - a.y);
            EXPECT_GT(step, mean * 0.9f) << i;
            EXPECT_LT(step, mean * 1.001f) << i;
            float turn = std::atan2(c.y - b.y, c.x - b.x) - std::atan2(b.y - a.y, b.x - a.x);
            while (turn > kPi) turn -= 2 * kPi;
            while (turn < -kPi) turn += 2 * kPi;
            EXPECT_LT(std::fabs(turn), 35.0f * kPi / 180.0f) << i;
        }
        // Dots that are not neighbours along the line are never closer than neighbours are.
        for (int i = 0; i < n; ++i)
            for (int j = i + 3; j < n; ++j) {
                if (i + n - j < 3) continue;
                const eng::Vec2 a = dots[static_cast<std::size_t>(i)], b = dots[static_cast<std::size_t>(j)];
                EXPECT_GT(std::hypot(b.x - a.x, b.y - a.y), mean * 1.5f) << i << " " << j;
            }
    }
}

// The four sides end in order round the loop, each a fair share of it, and each lies on its side of the
// dress; the cut runs down the right side.
TEST(DressOutline, SidesLieOnTheirSidesInOrder) {
    for (int dress : order::Dress.values()) {
        SCOPED_TRACE("dress " + std::to_string(dress));
        const auto sides = scenes::dressOutlineSides(dress);
        EXPECT_FLOAT_EQ(sides[3], 1.0f);
        float from = 0.0f;
        eng::Vec2 middles[4];
        for (int s = 0; s < 4; ++s) {
            const float share = sides[static_cast<std::size_t>(s)] - from;
            EXPECT_GT(share, 0.12f) << s;
            EXPECT_LT(share, 0.40f) << s;
            middles[s] = scenes::dressOutlinePoint(dress, from + share / 2);
            from = sides[static_cast<std::size_t>(s)];
        }
        EXPECT_GT(middles[0].x, 0.6f);   // right
        EXPECT_LT(middles[1].y, -1.4f);  // hem
        EXPECT_LT(middles[2].x, -0.6f);  // left
        EXPECT_GT(middles[3].y, 1.2f);   // top
        const float down = scenes::dressOutlineHeading(dress, sides[0] / 2);
        EXPECT_GT(down, -150.0f);
        EXPECT_LT(down, -30.0f);
    }
}

}  // namespace
