// Pointer routing: the press goes to the topmost enabled collider, drags come once per frame while the
// pointer is down, the release goes to the pressed object wherever it happens, and UI buttons are hit
// before colliders, their taps firing on release over the button.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "tests/engine/probe.hpp"

namespace {

using eng::GameObject;
using eng::Vec2;
using enginetest::CallLog;
using enginetest::matching;
using enginetest::Probe;

struct PointerFixture : ::testing::Test {
    eng::Engine engine;
    eng::Headless h{engine};
    CallLog log;

    // A 2 x 2 pressable box; `order` empty: no sprite at all.
    GameObject& pressable(const char* name, Vec2 at, std::optional<int> order = 0, float z = 0) {
        GameObject& o = engine.world().create(name);
        o.setPosition({at.x, at.y, z});
        // An object without a sprite has no sorting order of its own, which is how the
        // NoSpriteCountsAsZero case is set up.
        if (order) o.add<eng::SpriteRenderer>(eng::Sprite{"x", {2, 2}}, *order);
        o.add<eng::BoxCollider>(Vec2{2, 2});
        // The probes of a test share one log, so its entries, written as name.method, also show
        // the order of calls across objects.
        o.add<Probe>(&log);
        return o;
    }
    CallLog presses() const { return matching(log, "OnMouseDown"); }
    CallLog releases() const { return matching(log, "OnMouseUp"); }
};

// ---------------------------------------------------------------- who gets the press

struct Layer {
    const char* name;
    // Empty means the layer gets a collider but no sprite.
    std::optional<int> order;
    // Smaller is nearer: at equal sorting order, z -1 wins over 0 and 1.
    float z;
};

struct TopCase {
    // Becomes part of the test's name, so it must be unique in its suite and use only letters,
    // digits and underscores.
    const char* name;
    std::vector<Layer> layers;  // in creation order, all under the press point
    const char* pressed;
};

// PointerFixture is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class PointerTopmost : public PointerFixture, public ::testing::WithParamInterface<TopCase> {};

TEST_P(PointerTopmost, PressGoesToTheTopmost) {
    const TopCase& c = GetParam();
    // Creation order is part of the case, since it breaks the tie when sorting order and z are
    // equal.
    for (const Layer& l : c.layers) pressable(l.name, {0, 0}, l.order, l.z);
    // Each box covers -1 to 1 both ways around the origin, so this point lies inside every layer
    // and the choice rests on the ordering alone.
    h.press({0.3f, -0.2f});
    EXPECT_EQ(presses(), (CallLog{std::string(c.pressed) + ".OnMouseDown"}));
    h.release();
    EXPECT_EQ(releases(), (CallLog{std::string(c.pressed) + ".OnMouseUp"}));
}

// The cases pin down three keys in turn: higher sorting order, then smaller z, then later
// creation. In SortingOrderBeatsZ, "far" wins with order 1 at z 5 over "near" with order 0 at z
// -5. The winner isn't always created last, so a rule that just took the newest would fail.
INSTANTIATE_TEST_SUITE_P(
    DrawOrder, PointerTopmost,
    ::testing::Values(
        TopCase{"HigherSortingOrderWins", {{"top", 5, 0}, {"middle", 2, 0}, {"bottom", -1, 0}}, "top"},
        TopCase{"SortingOrderBeatsCreationOrder", {{"bottom", 0, 0}, {"top", 3, 0}, {"later", 1, 0}}, "top"},
        TopCase{"SortingOrderBeatsZ", {{"near", 0, -5}, {"far", 1, 5}}, "far"},
        TopCase{"EqualOrderNearerZWins", {{"far", 2, 1}, {"near", 2, -1}, {"mid", 2, 0}}, "near"},
        TopCase{"EqualOrderAndZLaterWins", {{"first", 1, 0}, {"second", 1, 0}, {"third", 1, 0}}, "third"},
        TopCase{"NoSpriteCountsAsZero", {{"bare", std::nullopt, 0}, {"below", -1, 0}}, "bare"},
        TopCase{"SpriteAboveBare", {{"sprite", 1, 0}, {"bare", std::nullopt, 0}}, "sprite"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SkipCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything and work on the
    // object passed in.
    void (*disable)(GameObject& top);
};

class PointerSkips : public PointerFixture, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(PointerSkips, PressGoesThroughToTheNextOne) {
    pressable("below", {0, 0}, 0);
    // Order 10 against 0 would win the press, so "below" can be pressed only if the disabling
    // worked.
    GameObject& top = pressable("top", {0, 0}, 10);
    GetParam().disable(top);
    // No frame runs between the disabling and the tap, so each way, destroying included, must
    // count by the time the press is routed.
    h.tap({0, 0});
    EXPECT_EQ(presses(), (CallLog{"below.OnMouseDown"}));
    EXPECT_EQ(releases(), (CallLog{"below.OnMouseUp"}));
}

INSTANTIATE_TEST_SUITE_P(
    NotPressable, PointerSkips,
    ::testing::Values(
        SkipCase{"ColliderDisabled", [](GameObject& o) { o.get<eng::BoxCollider>()->setEnabled(false); }},
        SkipCase{"ObjectInactive", [](GameObject& o) { o.SetActive(false); }},
        SkipCase{"ColliderDestroyed", [](GameObject& o) { eng::Destroy(o.get<eng::BoxCollider>()); }},
        SkipCase{"ObjectDestroyed", [](GameObject& o) { eng::Destroy(&o); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerFixture, AnyEnabledColliderOfAnObjectTakesThePress) {
    GameObject& a = pressable("a", {0, 0});
    // This must come before the second box is added, while the object has just one BoxCollider to
    // find.
    a.get<eng::BoxCollider>()->setEnabled(false);
    // Offset by 3 and 1 wide, it spans x 2.5 to 3.5 and y -0.5 to 0.5, so (3.2, 0.2) hits it and
    // the origin doesn't. Being a trigger doesn't keep it from taking presses.
    a.add<eng::BoxCollider>(Vec2{1, 1}, true, Vec2{3, 0});  // a second, trigger, box beside it
    h.tap({0, 0});
    EXPECT_TRUE(presses().empty());
    h.tap({3.2f, 0.2f});
    EXPECT_EQ(presses(), (CallLog{"a.OnMouseDown"}));
}

TEST_F(PointerFixture, PressOutsideEveryColliderGoesNowhere) {
    pressable("a", {0, 0});
    h.press({3, 3});
    // Holding for a few frames gives stray drag steps a chance to show up; the check below matches
    // down, drag and up alike.
    h.frames(3);
    h.release();
    EXPECT_TRUE(matching(log, "OnMouse").empty());
}

TEST_F(PointerFixture, EveryEnabledBehaviourOnThePressedObjectIsTold) {
    GameObject& a = pressable("a", {0, 0});
    a.add<Probe>(&log, "a2");
    a.add<Probe>(&log, "off").setEnabled(false);
    h.tap({0, 0});
    // Behaviours are told in the order they were added, and the disabled one is left out of both
    // the press and the release.
    EXPECT_EQ(matching(log, "OnMouse"),
              (CallLog{"a.OnMouseDown", "a2.OnMouseDown", "a.OnMouseUp", "a2.OnMouseUp"}));
}

TEST_F(PointerFixture, RotatedAndScaledColliderIsHitByItsWorldBounds) {
    GameObject& a = pressable("a", {4, 0});
    a.setLocalScale({2, 1, 1});  // 4 x 2
    // The box spans x 2 to 6 here, so 5.8 is inside. Turned by 90 degrees it spans x 3 to 5 and y
    // -2 to 2: the same point misses and the count stays at 1, while (4, 1.8) hits.
    h.tap({5.8f, 0});
    EXPECT_EQ(presses().size(), 1u);
    a.setLocalEulerAngles({0, 0, 90});  // now 2 x 4
    h.tap({5.8f, 0});
    EXPECT_EQ(presses().size(), 1u);
    h.tap({4, 1.8f});
    EXPECT_EQ(presses().size(), 2u);
}

// ---------------------------------------------------------------- drags and release

TEST_F(PointerFixture, DragStepsComeOncePerFrameMovedOrNot) {
    GameObject& a = pressable("a", {0, 0});
    Probe& p = *a.get<Probe>();
    h.press({0, 0});
    EXPECT_EQ(p.drags, 0);  // the press frame has no drag step
    h.frames(5);
    EXPECT_EQ(p.drags, 5);
    // Several moves queued for one frame still make one drag step.
    for (float x : {0.5f, 1.0f, 1.5f})
        engine.input().push({eng::PointerEvent::Kind::Move, engine.camera().worldToScreen({x, 0})});
    // The three moves queued above are all taken in by this one frame, so the count goes from 5 to
    // 6 and not to 8.
    h.frames(1);
    EXPECT_EQ(p.drags, 6);
    h.dragTo({4, 4}, 0.5);  // 30 frames
    // Half a second at 60 frames per second is 30 steps on top of the 6 so far.
    EXPECT_EQ(p.drags, 36);
    h.release();
    h.frames(5);
    // Neither the release frame nor the idle frames after it add a drag step.
    EXPECT_EQ(p.drags, 36);
}

TEST_F(PointerFixture, ReleaseGoesToThePressedObjectWherever) {
    pressable("a", {0, 0});
    // Order 100 would win any new press at that spot, so the release reaching "a" shows that the
    // target was fixed at the press and isn't looked up again.
    pressable("b", {5, 0}, 100);
    h.press({0, 0});
    h.dragTo({5, 0}, 0.2);  // over b, which is on top
    h.release();
    EXPECT_EQ(matching(log, "OnMouseDown"), (CallLog{"a.OnMouseDown"}));
    EXPECT_EQ(releases(), (CallLog{"a.OnMouseUp"}));
    EXPECT_TRUE(matching(log, "b.OnMouse").empty());
}

TEST_F(PointerFixture, PointerWorldFollowsTheFinger) {
    pressable("a", {0, 0});
    h.press({0, 0});
    h.moveTo({2.5f, -1.5f});
    EXPECT_NEAR(engine.pointerWorld().x, 2.5f, 1e-4);
    EXPECT_NEAR(engine.pointerWorld().y, -1.5f, 1e-4);
    // The pointer is now outside the 2 x 2 box, yet the object stays the pressed one until the
    // release.
    EXPECT_EQ(engine.pressedObject(), engine.world().find("a"));
    h.release();
    EXPECT_EQ(engine.pressedObject(), nullptr);
}

TEST_F(PointerFixture, BehaviourDestroyedMidDragGetsNothingMoreButTheOthersDo) {
    GameObject& a = pressable("a", {0, 0});
    Probe& second = a.add<Probe>(&log, "second");
    h.press({0, 0});
    h.frames(2);
    // Only the component goes; the object and its second probe stay, so the drag itself carries
    // on.
    eng::Destroy(a.get<Probe>());  // the first probe
    h.frames(2);
    h.release();
    EXPECT_EQ(matching(log, "a.OnMouseDrag").size(), 2u);
    EXPECT_TRUE(matching(log, "a.OnMouseUp").empty());
    // Two steps before the destroy and two after it, while the first probe stays at two.
    EXPECT_EQ(second.drags, 4);
    EXPECT_EQ(matching(log, "second.OnMouseUp").size(), 1u);
}

TEST_F(PointerFixture, ObjectDestroyedMidDragGetsNoRelease) {
    GameObject& a = pressable("a", {0, 0});
    pressable("b", {0, 0}, -1);  // under a
    h.press({0, 0});
    h.frames(2);
    eng::Destroy(&a);
    h.frames(2);
    h.release();
    // Object "b" lies right under the pointer, but it never got the press, so it must not get the
    // release either.
    EXPECT_TRUE(releases().empty());
    EXPECT_EQ(engine.pressedObject(), nullptr);
    h.tap({0, 0});  // the next press goes to what is left
    EXPECT_EQ(releases(), (CallLog{"b.OnMouseUp"}));
}

TEST_F(PointerFixture, PressHandlerDestroyingItsObjectIsSafe) {
    GameObject& a = pressable("a", {0, 0});
    // The destroy happens inside the press call, with the engine still busy telling this object's
    // behaviours. The pressed object then has to be dropped, or the frames below would send drag
    // steps to something already freed.
    a.get<Probe>()->onMouseDown = [](Probe& p) { eng::Destroy(&p.gameObject()); };
    h.press({0, 0});
    h.frames(3);
    h.release();
    EXPECT_EQ(presses().size(), 1u);
    EXPECT_TRUE(matching(log, "OnMouseDrag").empty());
    EXPECT_TRUE(releases().empty());
}

TEST_F(PointerFixture, DeactivatedMidDragGetsNothingMore) {
    GameObject& a = pressable("a", {0, 0});
    h.press({0, 0});
    h.frames(1);
    a.SetActive(false);
    h.frames(2);
    h.release();
    // The one step is from the frame before the object went inactive. Unlike a destroyed object it
    // still exists, so the engine has to check that it is active and not just that it can be
    // found.
    EXPECT_EQ(matching(log, "OnMouseDrag").size(), 1u);
    EXPECT_TRUE(releases().empty());
}

// ---------------------------------------------------------------- UI buttons

class Clicks : public eng::Behaviour {
  public:
    std::vector<int> taps;
    void Awake() override {
        // The name and the int parameter must fit the ButtonAction that calls it: the action names
        // "OnClick" and carries the number recorded here, which tells the tests which button
        // fired.
        bind("OnClick", [this](int n) { taps.push_back(n); });
    }
};

struct ButtonFixture : PointerFixture {
    GameObject* button = nullptr;
    Clicks* clicks = nullptr;

    void SetUp() override {
        // A sorting order of 1000 makes sure the button wins because buttons are asked first, not
        // because it is drawn higher.
        pressable("under", {0, 0}, 1000);  // a collider under the button, drawn high
        GameObject& target = engine.world().create("target");
        clicks = &target.add<Clicks>();
        button = &engine.world().create("button");
        // The action refers to its target by id, on a separate object, so `clicks` stays readable
        // in tests that destroy the button. The button reaches 1 unit sideways and 0.5 up and down
        // from the origin.
        button->add<eng::UIButton>(Vec2{2, 1}, eng::ButtonAction{target.id(), "OnClick", 7});
    }
};

TEST_F(ButtonFixture, ButtonIsHitBeforeCollidersAndTapsOnRelease) {
    h.press({0.5f, 0.2f});
    EXPECT_TRUE(clicks->taps.empty());  // not on press
    EXPECT_TRUE(presses().empty());     // the collider under it is not pressed
    h.frames(3);
    EXPECT_TRUE(matching(log, "OnMouseDrag").empty());
    h.release();
    EXPECT_EQ(clicks->taps, (std::vector<int>{7}));
    // The whole press belongs to the button: the collider beneath sees no release either.
    EXPECT_TRUE(matching(log, "OnMouse").empty());
    EXPECT_EQ(button->get<eng::UIButton>()->tapCount(), 1);
}

TEST_F(ButtonFixture, APressedButtonLooksPressedAndSoundsUntilLetGo) {
    auto& sound = button->add<eng::AudioSource>("button");
    // Both rounds use the same button and the same sound, so plays are counted as a difference
    // from `before`, and the taps add up to two at the end.
    for (bool soundOnPress : {false, true}) {
        SCOPED_TRACE(soundOnPress);
        button->get<eng::UIButton>()->soundOnPress = soundOnPress;
        const int before = sound.playCount();
        // Near the corner: inside the button, outside its pressed (smaller) look.
        h.press({0.95f, 0.45f});
        // At 0.9 scale the half width shrinks from 1 to 0.9, which leaves the pointer at x 0.95
        // outside the shrunken look. The tap still has to count on release, so the hit area can't
        // simply follow the pressed scale.
        EXPECT_FLOAT_EQ(button->localScale().x, 0.9f);
        EXPECT_FLOAT_EQ(button->localScale().y, 0.9f);
        EXPECT_EQ(sound.playCount() - before, soundOnPress ? 1 : 0);
        h.frames(3);
        h.release();
        EXPECT_FLOAT_EQ(button->localScale().x, 1.0f);
        EXPECT_FLOAT_EQ(button->localScale().y, 1.0f);
    }
    EXPECT_EQ(clicks->taps.size(), 2u) << "the whole button takes the tap";
}

TEST_F(ButtonFixture, ReleaseOffTheButtonDoesNotTap) {
    h.press({0.5f, 0.2f});
    // Well clear of the button on both axes, and also outside the collider under it.
    h.dragTo({3, 3}, 0.1);
    h.release();
    EXPECT_TRUE(clicks->taps.empty());
    // Sliding off and back on before the release still taps.
    h.press({0.5f, 0.2f});
    h.dragTo({3, 3}, 0.1);
    h.dragTo({-0.5f, 0}, 0.1);
    h.release();
    // The first round gave no tap, so the single one here comes from the second. What counts is
    // where the pointer is at the release, not the path it took.
    EXPECT_EQ(clicks->taps.size(), 1u);
}

TEST_F(ButtonFixture, PressOutsideTheButtonGoesToTheCollider) {
    h.tap({0, 0.8f});  // inside the collider (2 x 2), above the button (2 x 1)
    EXPECT_EQ(presses(), (CallLog{"under.OnMouseDown"}));
    EXPECT_TRUE(clicks->taps.empty());
}

struct ButtonOffCase {
    const char* name;
    // Called before the press, unlike in the two tests further down, which change the button while
    // it is held.
    void (*off)(GameObject& button);
};

class ButtonOff : public ButtonFixture, public ::testing::WithParamInterface<ButtonOffCase> {};

TEST_P(ButtonOff, DoesNotTap) {
    GetParam().off(*button);
    h.tap({0, 0});
    EXPECT_TRUE(clicks->taps.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ButtonOff,
    ::testing::Values(
        ButtonOffCase{"NotInteractable", [](GameObject& b) { b.get<eng::UIButton>()->interactable = false; }},
        ButtonOffCase{"Disabled", [](GameObject& b) { b.get<eng::UIButton>()->setEnabled(false); }},
        ButtonOffCase{"Inactive", [](GameObject& b) { b.SetActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonFixture, ButtonMadeNonInteractableWhilePressedDoesNotTap) {
    h.press({0, 0});
    // Changed after the press was accepted, so the button has to look at the flag again on
    // release.
    button->get<eng::UIButton>()->interactable = false;
    h.release();
    EXPECT_TRUE(clicks->taps.empty());
}

TEST_F(ButtonFixture, ButtonDestroyedWhilePressedIsSafe) {
    h.press({0, 0});
    eng::Destroy(button);
    // Enough frames for the destroyed button to be freed before the release arrives. `button`
    // dangles from here on, so the check reads just `clicks`, which lives on another object.
    h.frames(2);
    h.release();
    EXPECT_TRUE(clicks->taps.empty());
}

TEST_F(ButtonFixture, HeadlessTapButtonByName) {
    EXPECT_TRUE(h.tapButton("button"));
    EXPECT_EQ(clicks->taps, (std::vector<int>{7}));
    // A name that matches no button is reported as false, so a script can tell a missed tap from a
    // real one.
    EXPECT_FALSE(h.tapButton("nothing"));
}

TEST_F(ButtonFixture, TopButtonOfTwoOverlappingTakesTheTap) {
    GameObject& other = engine.world().create("other");
    auto& b =
        other.add<eng::UIButton>(Vec2{2, 1}, eng::ButtonAction{clicks->gameObject().id(), "OnClick", 9});
    b.sortingOrder = 5;
    h.tap({0, 0});
    // The list holds a single entry: the button underneath doesn't get the tap as well.
    EXPECT_EQ(clicks->taps, (std::vector<int>{9}));
}

}  // namespace
