// The ambient animations where the scenes put them: every customer figure blinks with its own closed-eyes
// picture, only while it is shown, and the decorations sway.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/media/sprite.hpp"
#include "game/flow/Order.hpp"
#include "game/frontend/RotateToZaxis.hpp"
#include "game/frontend/closeEyes.hpp"
#include "game_fixture.hpp"

namespace {

using namespace gametest;

bool startsWith(const std::string& s, const std::string& prefix) {
    // Searching backwards from position 0 can match only at the very start, so the rest of the
    // string is not scanned.
    return s.rfind(prefix, 0) == 0;
}

// "customer3" -> 3; 0 for any other picture ("customer3_closed" included).
int customerOf(const std::string& image) {
    // The prefix has 8 characters, so a length of 9 leaves exactly one for the digit at index 8.
    // "customer3_closed" fails on its length, and "customer5" fails the range check below.
    if (!startsWith(image, "customer") || image.size() != 9) return 0;
    char n = image[8];
    return n >= '1' && n <= '4' ? n - '0' : 0;
}

struct SceneCase {
    const char* scene;
    int figures;      // customer figures in the scene
    int decorations;  // at least this many
};

TEST(AmbientScenes, EveryCustomerFigureBlinksWithItsOwnPictureAndTheDecorationsSway) {
    const SceneCase cases[] = {
        {"0MainScene", 2, 4}, {"1CounterScene", 4, 2}, {"2shopping", 0, 10}, {"LastScene", 4, 4}};
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.scene);
        // A new game for each scene, so that clock, objects and settings start afresh and every
        // swing is measured from its beginning.
        Game game;
        game.engine.settings().SetInt("Consent_Accepted", 1);
        game.engine.loadSceneNow(c.scene);
        int figures = 0;
        std::vector<std::pair<eng::GameObject*, float>> decorations;  // and their swing
        // This pass runs before the first frame, so it sees the scene exactly as it was built,
        // with no animation having moved anything yet.
        for (eng::GameObject* o : game.engine.world().objects()) {
            auto* sprite = o->get<eng::SpriteRenderer>();
            if (!sprite) continue;
            const std::string& image = sprite->sprite.image;
            if (int n = customerOf(image)) {
                ++figures;
                auto* blink = o->get<closeEyes>();
                ASSERT_NE(blink, nullptr) << o->name;
                ASSERT_NE(blink->closeEye, nullptr) << o->name;
                // Being a child of the figure, the closed-eyes picture moves and hides together
                // with it.
                EXPECT_EQ(blink->closeEye->parent(), o) << o->name;
                auto* closed = blink->closeEye->get<eng::SpriteRenderer>();
                ASSERT_NE(closed, nullptr);
                EXPECT_EQ(closed->sprite.image, "customer" + std::to_string(n) + "_closed");
                EXPECT_EQ(closed->sprite.size.x, sprite->sprite.size.x);
                EXPECT_EQ(closed->sprite.size.y, sprite->sprite.size.y);
                EXPECT_EQ(closed->sortingOrder, sprite->sortingOrder);  // drawn over it, being later
                EXPECT_GT(blink->closeEye->creationOrder(), o->creationOrder());
                EXPECT_EQ(blink->closeEye->position(), o->position());
            }
            if (startsWith(image, "decoration_")) {
                auto* sway = o->get<RotateToZaxis>();
                ASSERT_NE(sway, nullptr) << o->name;
                // The swing goes from the angle the object is placed at to zValue, so placing it
                // at minus zValue makes the sway symmetric: a zValue of 5 swings between -5 and 5.
                EXPECT_FLOAT_EQ(o->eulerAngles().z, -sway->zValue) << o->name;
                EXPECT_GT(sway->zValue, 0.0f);
                decorations.emplace_back(o, sway->zValue);
            }
        }
        EXPECT_EQ(figures, c.figures);
        EXPECT_GE(static_cast<int>(decorations.size()), c.decorations);
        game.h.frames(1);
        game.h.run(1.0);  // one leg of the swing
        // After one leg each decoration is at the opposite end. One that never moved would be off
        // by twice its swing, far more than the tolerance for any visible sway.
        for (auto [o, swing] : decorations) EXPECT_NEAR(o->eulerAngles().z, swing, 0.05f) << o->name;
    }
}

TEST(AmbientScenes, AtTheCounterOnlyTheDrawnCustomerBlinks) {
    Game game;
    game.engine.loadSceneNow("1CounterScene");
    game.h.frames(1);  // the order is drawn
    const int drawn = GameManager::Instance().character;
    // The figures are numbered from 1, so a 0 here would mean that no order had been drawn and no
    // figure could match below.
    ASSERT_GE(drawn, 1);
    std::vector<double> closedAt;  // when the shown one's eyes closed
    bool wasClosed = false;
    // Six seconds cover one whole 5.7 s cycle but stop before the first closing of the next one at
    // 6.7 s, so exactly three closings are expected.
    for (int frame = 0; frame < 6 * 60; ++frame) {
        game.h.frames(1);
        for (int n : order::character.values()) {
            // The customers who were not drawn are hidden, so the lookup has to include inactive
            // objects.
            eng::GameObject* figure =
                game.engine.world().findIncludingInactive("character (" + std::to_string(n) + ")");
            ASSERT_NE(figure, nullptr);
            // The renderer's own switch is read, not whether the picture can be seen, so a blink
            // running on a hidden figure would be noticed too.
            bool eyesClosed = figure->findChild("closedEyes")->get<eng::SpriteRenderer>()->enabled();
            if (n != drawn) {
                ASSERT_FALSE(eyesClosed) << "customer " << n << " is not shown, at " << game.engine.time();
            } else {
                // Only the change from open to closed is recorded; otherwise the first closing of
                // 0.5 s alone would add about 30 entries.
                if (eyesClosed && !wasClosed) closedAt.push_back(game.engine.time());
                wasClosed = eyesClosed;
            }
        }
    }
    // The shown one closes its eyes at 1 s, 2.5 s and 4.7 s of each cycle.
    ASSERT_EQ(closedAt.size(), 3u);
    // The tolerance is three frames at 60 a second, which absorbs the frame in which the scripts
    // start.
    EXPECT_NEAR(closedAt[0], 1.0, 0.05);
    EXPECT_NEAR(closedAt[1], 2.5, 0.05);
    EXPECT_NEAR(closedAt[2], 4.7, 0.05);
}

}  // namespace
