// "Not now" in the shopping aisle: an item that is not on the list answers a tap with a wiggle and a
// soft sound and stays where it is; a listed item is picked up as before, without the not-now answer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/media/audio.hpp"
#include "game/flow/NotNow.hpp"
#include "game/stages/shopping/Shopping.hpp"
#include "tests/game/shopping_fixture.hpp"

namespace {

using NotNowAisle = ShoppingFixture;

// An item on the shelves that is not on the list.
eng::GameObject* unlistedItem(eng::Engine& engine) {
    const std::vector<std::string> wanted = Shopping::wantedNames();
    for (eng::GameObject* o : engine.world().findAllWithTag("things"))
        if (std::find(wanted.begin(), wanted.end(), o->name) == wanted.end()) return o;
    return nullptr;
}

TEST_F(NotNowAisle, AnUnlistedItemWigglesAndSoundsSoftlyAndStays) {
    openAfterCounter(7);
    h.run(0.5);
    eng::GameObject* item = unlistedItem(engine);
    ASSERT_NE(item, nullptr);
    bringIntoView(*item);
    const eng::Vec3 at = item->position();
    const auto* sound = find("notNowSound")->get<eng::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_LT(sound->volume, 1.0f) << "soft";

    // A child's taps: a quick one, and one held too long.
    for (double hold : {0.05, 1.5}) {
        SCOPED_TRACE(hold);
        const int before = sound->playCount();
        h.press(centreOf(*item));
        h.frames(3);
        EXPECT_EQ(sound->playCount(), before + 1) << "the sound comes with the touch";
        EXPECT_GT(std::abs(item->localEulerAngles().z), 1.0f) << "it moves at once";
        h.run(hold);
        h.release();
        h.run(0.5);
        EXPECT_NEAR(item->localEulerAngles().z, 0.0f, 1e-3) << "back at rest";
        EXPECT_NEAR(item->position().x, at.x, 1e-3);
        EXPECT_NEAR(item->position().y, at.y, 1e-3);
    }
    EXPECT_FALSE(shown("wrongEntry"));
}

TEST_F(NotNowAisle, AListedItemIsPickedUpWithoutTheNotNowAnswer) {
    openAfterCounter(7);
    h.run(0.5);
    eng::GameObject* item = find(Shopping::wantedNames().front());
    ASSERT_NE(item, nullptr);
    const int before = find("notNowSound")->get<eng::AudioSource>()->playCount();
    dropInCart(*item);
    EXPECT_EQ(item->get<NotNow>()->answers(), 0);
    EXPECT_EQ(find("notNowSound")->get<eng::AudioSource>()->playCount(), before);
    EXPECT_EQ(item->parent(), find("cart"));
}

}  // namespace
