// Trigger contacts: one enter per overlap, both sides told, re-enabling re-reports, disabled and
// inactive colliders stay silent, and handlers that destroy things during dispatch are safe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/headless.hpp"
#include "engine/physics/physics.hpp"
#include "tests/engine/probe.hpp"

namespace {

using eng::GameObject;
using enginetest::CallLog;
using enginetest::matching;
using enginetest::Probe;

// The headless driver is built from the engine, so the engine must stay declared before it:
// members are constructed in declaration order.
struct TriggerFixture : ::testing::Test {
    eng::Engine engine;
    eng::Headless h{engine};
    CallLog log;

    // Makes a solid or trigger box of size 1 by 1 centred on its object, so two of these overlap
    // while their centres are at most 1 apart on both x and y. Each gets a Probe that writes its
    // calls to the shared log, which is where the tests read the outcome.
    GameObject& box(const char* name, eng::Vec3 at, bool trigger, GameObject* parent = nullptr) {
        GameObject& o = engine.world().create(name, parent);
        o.setPosition(at);
        o.add<eng::BoxCollider>(eng::Vec2{1, 1}, trigger);
        o.add<Probe>(&log);
        return o;
    }
    // Both sides of a contact write a line, so one contact between two probed objects adds two
    // entries here.
    CallLog enters() const { return matching(log, "OnTriggerEnter"); }
    CallLog exits() const { return matching(log, "OnTriggerExit"); }
};

TEST_F(TriggerFixture, OneEnterPerOverlapOnBothSides) {
    box("zone", {0, 0, 0}, true);
    GameObject& item = box("item", {5, 0, 0}, false);
    // Runs the steps with the boxes 5 apart first, so a later enter can only come from the move.
    h.frames(2);
    EXPECT_TRUE(enters().empty());

    // The centres are now 0.5 apart. Ten frames pass so that an overlap reported again on each
    // step would show up as extra lines.
    item.setPosition({0.5f, 0, 0});
    h.frames(10);
    EXPECT_EQ(enters(), (CallLog{"zone.OnTriggerEnter(item)", "item.OnTriggerEnter(zone)"}));

    // The offsets 0.9 and 0.3 are both below 1, so the boxes never separate and no exit or new
    // enter may appear.
    item.setPosition({0.9f, 0.3f, 0});  // moving while overlapping is still the same contact
    h.frames(5);
    EXPECT_EQ(enters().size(), 2u);

    item.setPosition({5, 0, 0});
    h.frames(2);
    EXPECT_EQ(exits(), (CallLog{"zone.OnTriggerExit(item)", "item.OnTriggerExit(zone)"}));

    item.setPosition({-0.5f, 0, 0});  // a new overlap is a new enter
    h.frames(2);
    // Two contacts with two sides each make four lines, counted from the start of the test since
    // the log is not cleared.
    EXPECT_EQ(enters().size(), 4u);
}

// Setting a position reports nothing by itself. Contacts are worked out in the physics step of a
// frame, so the log is checked once before and once after that frame.
TEST_F(TriggerFixture, EnterIsReportedAtTheStepAfterTheMove) {
    box("zone", {0, 0, 0}, true);
    GameObject& item = box("item", {5, 0, 0}, false);
    h.frames(1);
    item.setPosition({0, 0, 0});
    EXPECT_TRUE(enters().empty());
    h.frames(1);
    EXPECT_EQ(enters().size(), 2u);
}

TEST_F(TriggerFixture, TouchingEdgesOverlap) {
    // The zone spans x from -0.5 to 0.5 and the item from 0.5 to 1.5. The shared edge counts, so
    // the overlap comparison must include equality.
    box("zone", {0, 0, 0}, true);
    box("item", {1, 0, 0}, false);  // edges meet at x = 0.5
    h.frames(1);
    EXPECT_EQ(enters().size(), 2u);
}

// One pairing of collider kinds. The name becomes part of the test name, so it must be unique and
// made of plain letters and digits.
struct KindCase {
    const char* name;
    bool aTrigger;
    bool bTrigger;
    bool reports;
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class TriggerKinds : public TriggerFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TriggerKinds, AtLeastOneTriggerMakesAContact) {
    const KindCase& c = GetParam();
    box("a", {0, 0, 0}, c.aTrigger);
    // Overlaps on both axes in each case, so the trigger flags alone decide whether a contact is
    // reported.
    box("b", {0.2f, 0.2f, 0}, c.bTrigger);
    h.frames(3);
    if (c.reports)
        EXPECT_EQ(enters(), (CallLog{"a.OnTriggerEnter(b)", "b.OnTriggerEnter(a)"}));
    else
        EXPECT_TRUE(enters().empty());
}

// The mixed pairing appears in both orders, which shows that the result does not depend on which
// of the two was created first.
INSTANTIATE_TEST_SUITE_P(Kinds, TriggerKinds,
                         ::testing::Values(KindCase{"TriggerWithSolid", true, false, true},
                                           KindCase{"SolidWithTrigger", false, true, true},
                                           KindCase{"TriggerWithTrigger", true, true, true},
                                           KindCase{"SolidWithSolid", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- silence and re-reporting

struct SilenceCase {
    const char* name;
    // Plain function pointers are enough because the lambdas capture nothing. Both functions
    // receive only the object itself, and the parent case reaches the holder through it.
    void (*silence)(GameObject& a);
    void (*restore)(GameObject& a);
};

class TriggerSilence : public TriggerFixture, public ::testing::WithParamInterface<SilenceCase> {};

// Built silenced while overlapping: nothing; restored: an enter at the next step. Silenced again while
// overlapping: no exit (a disabled collider reports nothing); restored again: a second enter.
TEST_P(TriggerSilence, SilentWhileOffAndReReportsWhenBackOn) {
    const SilenceCase& c = GetParam();
    // The holder exists in all cases so that the parent case has something to switch off. It has
    // no collider and so takes no part in contacts.
    GameObject& holder = engine.world().create("holder");
    GameObject& a = box("a", {0, 0, 0}, true, &holder);
    box("b", {0.3f, 0, 0}, false);
    c.silence(a);
    h.frames(3);
    // Matching on the shorter text catches enters and exits together.
    EXPECT_TRUE(matching(log, "OnTrigger").empty()) << ::testing::PrintToString(log);

    c.restore(a);
    h.frames(1);
    EXPECT_EQ(enters(), (CallLog{"a.OnTriggerEnter(b)", "b.OnTriggerEnter(a)"}));

    // The contact is live at this point, so this is the case where an exit could wrongly be
    // reported.
    c.silence(a);
    h.frames(2);
    EXPECT_TRUE(exits().empty()) << ::testing::PrintToString(exits());
    c.restore(a);
    h.frames(2);
    // Two lines from the first restore and two from the second. Being silenced must therefore
    // forget the contact, or the overlap would count as already reported.
    EXPECT_EQ(enters().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerSilence,
    ::testing::Values(SilenceCase{"ColliderDisabled",
                                  [](GameObject& a) { a.get<eng::BoxCollider>()->setEnabled(false); },
                                  [](GameObject& a) { a.get<eng::BoxCollider>()->setEnabled(true); }},
                      SilenceCase{"ObjectInactive", [](GameObject& a) { a.SetActive(false); },
                                  [](GameObject& a) { a.SetActive(true); }},
                      SilenceCase{"ParentInactive", [](GameObject& a) { a.parent()->SetActive(false); },
                                  [](GameObject& a) { a.parent()->SetActive(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the probe is disabled while the collider stays on, so the contact still exists and just the
// call to that one behaviour is left out.
TEST_F(TriggerFixture, DisabledBehaviourIsNotToldButTheOtherSideIs) {
    GameObject& a = box("a", {0, 0, 0}, true);
    box("b", {0.3f, 0, 0}, false);
    a.get<Probe>()->setEnabled(false);
    h.frames(2);
    EXPECT_EQ(enters(), (CallLog{"b.OnTriggerEnter(a)"}));
}

TEST_F(TriggerFixture, EveryBehaviourOnEachObjectIsTold) {
    GameObject& a = box("a", {0, 0, 0}, true);
    // The second probe logs under its own label. The expected order is the first object's
    // behaviours as they were added, then the other object's.
    a.add<Probe>(&log, "a2");
    box("b", {0.3f, 0, 0}, false);
    h.frames(2);
    EXPECT_EQ(enters(), (CallLog{"a.OnTriggerEnter(b)", "a2.OnTriggerEnter(b)", "b.OnTriggerEnter(a)"}));
}

TEST_F(TriggerFixture, CollidersOfOneObjectDoNotTouchEachOther) {
    GameObject& a = box("a", {0, 0, 0}, true);
    // The larger box encloses the first and both are triggers, so this pair would be reported if
    // the two belonged to different objects.
    a.add<eng::BoxCollider>(eng::Vec2{2, 2}, true);
    h.frames(2);
    EXPECT_TRUE(enters().empty());
}

TEST_F(TriggerFixture, ChildColliderFollowsItsParent) {
    GameObject& parent = engine.world().create("parent");
    parent.setPosition({5, 0, 0});
    // Positions here are world positions, so a child at 5 under a parent at 5 has no offset.
    // Moving the parent to 0.2 puts the child at 0.2 as well, within reach of the box at 0,
    // without touching the child.
    box("child", {5, 0, 0}, true, &parent);
    box("b", {0, 0, 0}, false);
    h.frames(2);
    EXPECT_TRUE(enters().empty());
    parent.setPosition({0.2f, 0, 0});
    h.frames(1);
    EXPECT_EQ(enters().size(), 2u);
}

TEST_F(TriggerFixture, CollidersAddedOrRemovedBetweenStepsAreSeen) {
    box("zone", {0, 0, 0}, true);
    // Starts with a probe but no collider, so it is unknown to the contact search although it sits
    // inside the zone.
    GameObject& late = engine.world().create("late");
    late.add<Probe>(&log);
    h.frames(3);
    late.add<eng::BoxCollider>(eng::Vec2{1, 1});  // a collider joins an existing object
    h.frames(1);
    EXPECT_EQ(enters(), (CallLog{"zone.OnTriggerEnter(late)", "late.OnTriggerEnter(zone)"}));
    // Removing the collider ends the contact without an exit. The frames that follow let the
    // removal take effect before a replacement is added.
    eng::Destroy(late.get<eng::BoxCollider>());
    h.frames(2);
    late.add<eng::BoxCollider>(eng::Vec2{1, 1});  // a new one is a new contact
    h.frames(1);
    EXPECT_EQ(enters().size(), 4u);
    EXPECT_TRUE(exits().empty());
}

// Objects come and go every frame while others stay in contact: contacts stay exact, memory stays sound.
TEST_F(TriggerFixture, ChurnOfObjectsKeepsContactsExact) {
    box("zone", {0, 0, 0}, true);
    box("stayer", {0.3f, 0, 0}, false);
    for (int i = 0; i < 30; ++i) {
        // The y offset cycles through 0, 0.1 and 0.2, always inside the zone. The box also
        // overlaps the stayer, with centres 0.6 apart in x, but both are solid and so make no
        // contact.
        GameObject& brief = box("brief", {-0.3f, 0.1f * static_cast<float>(i % 3), 0}, false);
        h.frames(1);
        eng::Destroy(&brief);
        h.frames(1);
    }
    // The lasting contact must survive 30 rounds of others appearing and vanishing, with no second
    // enter.
    EXPECT_EQ(matching(log, "zone.OnTriggerEnter(stayer)").size(), 1u);
    EXPECT_EQ(matching(log, "zone.OnTriggerEnter(brief)").size(), 30u);
    EXPECT_TRUE(exits().empty());
    // Counts pairs and not sides: only the zone with the stayer is left.
    EXPECT_EQ(engine.physics().contactCount(), 1u);
}

// ---------------------------------------------------------------- handlers that change the scene

// The zone's handler destroys what it touches. The dispatch goes on safely: destroyed objects get no
// further calls, the survivors of each contact are still told, and the pairs of destroyed colliders
// vanish without a report (also in the steps after their memory is freed).
TEST_F(TriggerFixture, HandlerDestroyingObjectsDuringDispatchIsSafe) {
    GameObject& zone = box("zone", {0, 0, 0}, true);
    box("b", {0.2f, 0, 0}, false);
    box("c", {-0.2f, 0, 0}, false);
    box("d", {0, 0.2f, 0}, false);
    // Destroys c and d before their own contacts are dispatched, so the remaining part of the
    // dispatch meets objects that are already gone.
    zone.get<Probe>()->onTrigger = [this](Probe&, GameObject& other) {
        // The first contact destroys all three others at once.
        for (const char* n : {"b", "c", "d"})
            if (GameObject* o = engine.world().find(n)) eng::Destroy(o);
        (void)other;
    };
    h.frames(1);
    // A single line is expected: b is destroyed before its own turn, and the zone hears nothing
    // about c or d.
    EXPECT_EQ(enters(), (CallLog{"zone.OnTriggerEnter(b)"}));
    EXPECT_EQ(matching(log, "OnDestroy"), (CallLog{"b.OnDestroy", "c.OnDestroy", "d.OnDestroy"}));
    // Later steps must not bring the dropped pairs back or report them as ended.
    h.frames(5);
    EXPECT_EQ(enters().size(), 1u);
    EXPECT_TRUE(exits().empty());
    EXPECT_EQ(engine.physics().contactCount(), 0u);
}

TEST_F(TriggerFixture, HandlerDestroyingItsOwnObjectStillLetsTheOtherSideKnow) {
    GameObject& first = box("first", {0, 0, 0}, true);  // lower serial: told first
    box("second", {0.2f, 0, 0}, false);
    // The other side still logs this object's name afterwards, so the object must stay readable
    // until the dispatch is over.
    first.get<Probe>()->onTrigger = [](Probe& self, GameObject&) { eng::Destroy(&self.gameObject()); };
    h.frames(1);
    EXPECT_EQ(enters(), (CallLog{"first.OnTriggerEnter(second)", "second.OnTriggerEnter(first)"}));
    h.frames(3);
    EXPECT_TRUE(exits().empty());
}

TEST_F(TriggerFixture, HandlerDestroyingTheOtherCollidersComponent) {
    GameObject& zone = box("zone", {0, 0, 0}, true);
    GameObject& b = box("b", {0.2f, 0, 0}, false);
    box("c", {-0.2f, 0, 0}, false);
    // Only the collider and the probe go, while the object b itself stays alive. That separates
    // the handling of dead components from that of dead objects.
    zone.get<Probe>()->onTrigger = [&](Probe&, GameObject&) {
        eng::Destroy(b.get<eng::BoxCollider>());
        eng::Destroy(b.get<Probe>());
    };
    h.frames(1);
    // b's probe was destroyed by the first call; c's contact still comes.
    EXPECT_EQ(enters(),
              (CallLog{"zone.OnTriggerEnter(b)", "zone.OnTriggerEnter(c)", "c.OnTriggerEnter(zone)"}));
    h.frames(3);
    EXPECT_TRUE(exits().empty());
}

TEST_F(TriggerFixture, HandlerMovingObjectsAffectsOnlyTheNextStep) {
    GameObject& zone = box("zone", {0, 0, 0}, true);
    GameObject& b = box("b", {0.2f, 0, 0}, false);
    // The move happens between the two calls of one contact. The second side must still get its
    // enter, and the separation shows up as an exit one step later.
    zone.get<Probe>()->onTrigger = [&](Probe&, GameObject& other) {
        if (&other == &b) b.setPosition({9, 0, 0});
    };
    h.frames(1);
    EXPECT_EQ(enters(), (CallLog{"zone.OnTriggerEnter(b)", "b.OnTriggerEnter(zone)"}));
    h.frames(1);
    EXPECT_EQ(exits(), (CallLog{"zone.OnTriggerExit(b)", "b.OnTriggerExit(zone)"}));
}

TEST_F(TriggerFixture, ManyOverlapsAreReportedInAFixedOrder) {
    box("zone", {0, 0, 0}, true);
    // All four sit at the same spot, so position cannot settle the order; they must come out in
    // the order they were created. They also overlap each other, but solid pairs are not reported.
    for (const char* n : {"p", "q", "r", "s"}) box(n, {0.1f, 0.1f, 0}, false);
    h.frames(1);
    CallLog zone = matching(log, "zone.OnTriggerEnter");
    EXPECT_EQ(zone, (CallLog{"zone.OnTriggerEnter(p)", "zone.OnTriggerEnter(q)", "zone.OnTriggerEnter(r)",
                             "zone.OnTriggerEnter(s)"}));
}

}  // namespace
