// The scene validator: every registered scene passes it, and it catches the faults it is there for.
#include "scenes/validate.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/flow/BackButton.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/Order.hpp"
#include "game/flow/nextSceneScript.hpp"
#include "game/stages/checkout/cashRegister.hpp"
#include "game/stages/shopping/counterScene.hpp"
#include "game/stages/tailoring/ButtonScript.hpp"
#include "game/stages/tailoring/stiching.hpp"
#include "platform/device/log.hpp"
#include "scenes/buttons.hpp"
#include "scenes/cash_register.hpp"
#include "scenes/counter_scene.hpp"
#include "scenes/last_scene.hpp"
#include "scenes/profile.hpp"
#include "scenes/scenes.hpp"
#include "scenes/shopping_scene.hpp"
#include "scenes/stitching.hpp"
#include "scenes/test_scene.hpp"
#include "tests/game/kids_fixture.hpp"

namespace {

// Looks for a part of a report and not the whole, so the tests keep working when the wording
// around that part changes. An empty list mentions nothing.
bool mentions(const std::vector<std::string>& problems, const std::string& part) {
    for (const std::string& p : problems)
        if (p.find(part) != std::string::npos) return true;
    return false;
}

// One problem to a line, for the message of a failed expectation; no problems give an empty text.
std::string joined(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& p : problems) out += p + "\n";
    return out;
}

// Every scene the engine has registered passes the validator.
void expectEveryRegisteredSceneSound(eng::Engine& engine) {
    for (const std::string& scene : engine.sceneNames()) {
        SCOPED_TRACE(scene);
        auto problems = scenes::validateScene(engine, scene);
        EXPECT_TRUE(problems.empty()) << joined(problems);
    }
}

TEST(SceneValidator, EveryRegisteredSceneIsSound) {
    // The GameManager is one instance shared by the whole test program, so order fields set by an
    // earlier test would otherwise decide what these scenes build.
    GameManager::resetForTests();
    // Capture is a setting of the whole program, not of this test, so it is switched off again at
    // the end.
    platform::Log::capture(true);
    eng::Engine engine;
    scenes::registerAll(engine);
    expectEveryRegisteredSceneSound(engine);
    platform::Log::capture(false);
}

// Sizes for small fingers, in every scene after its first frame, in both store profiles (the children's
// adds the parental gate and the grown-ups' corner).
TEST(SceneValidator, EverythingTouchedIsLargeAndApart) {
    for (scenes::Profile profile : {scenes::Profile::standard, scenes::Profile::kids}) {
        // Opened before the scenes are registered and built, and closed at the end of the loop's
        // body, so each pass builds its scenes under its own profile.
        gametest::ProfileScope scope{profile};
        SCOPED_TRACE(profile == scenes::Profile::kids ? "children's profile" : "standard profile");
        GameManager::resetForTests();
        platform::Log::capture(true);
        eng::Engine engine;
        scenes::registerAll(engine);
        for (const std::string& scene : engine.sceneNames()) {
            SCOPED_TRACE(scene);
            scenes::SceneChecker c(engine, scene);
            engine.loadSceneNow(scene);
            // Scripts do part of their setting up in Start, so the scene runs one frame before its
            // touch areas are measured.
            engine.step(1.0 / 60.0);
            scenes::checkTouchAreas(c);
            EXPECT_TRUE(c.problems().empty()) << joined(c.problems());
        }
        platform::Log::capture(false);
    }
}

// The menu's panels each bring their own buttons into view over the menu: with each one shown, what can
// be touched is large and apart too (the backdrop under a panel takes no touch of its own).
TEST(SceneValidator, TheMenusPanelsAreLargeAndApartWhenShown) {
    for (scenes::Profile profile : {scenes::Profile::standard, scenes::Profile::kids}) {
        gametest::ProfileScope scope{profile};
        GameManager::resetForTests();
        platform::Log::capture(true);
        eng::Engine engine;
        scenes::registerAll(engine);
        std::vector<const char*> panels = {"ExitPopBg", "offerPanel"};
        // These two are looked for only in the children's profile, which is the one that adds
        // them; a panel that is not found ends the test.
        if (profile == scenes::Profile::kids) {
            panels.push_back("gatePanel");
            panels.push_back("grownUpsPanel");
        }
        for (const char* panel : panels) {
            SCOPED_TRACE(panel);
            // Loaded afresh for each panel, so that the one shown before is not still open and
            // covering the menu or the next panel.
            engine.loadSceneNow("0MainScene");
            engine.step(1.0 / 60.0);
            // A plain find passes over inactive objects, and a panel not yet shown may be one.
            eng::GameObject* shown = engine.world().findIncludingInactive(panel);
            ASSERT_NE(shown, nullptr);
            shown->SetActive(true);
            // A second frame, so that whatever the panel's objects do on becoming active has
            // happened before they are measured.
            engine.step(1.0 / 60.0);
            scenes::SceneChecker c(engine, "0MainScene");
            scenes::checkTouchAreas(c);
            EXPECT_TRUE(c.problems().empty()) << joined(c.problems());
        }
        platform::Log::capture(false);
    }
}

// The check finds a touch area too small either way and two too close, and passes what is neither;
// a collider that only receives other objects, and one switched off, are no touch areas.
TEST(SceneValidator, TouchAreaCheckFindsSmallAndCrowdedTargets) {
    // Object a stands at the origin and b at x = apart, so the gap between them is apart less half
    // of each width. The last field is the exact number of problems expected, so a fault reported
    // twice fails as well.
    struct Case {
        const char* what;
        eng::Vec2 sizeA, sizeB;
        float apart;  // between centres along x
        bool bTrigger, bOff;
        int problems;
    };
    // Gaps worked out: the first case leaves 1.6 - 0.7 - 0.75 = 0.15 and passes, the too close one
    // 1.45 - 1.4 = 0.05 and fails. The narrow and low cases stand over a unit apart, so only their
    // size can be reported. The trigger and the switched-off collider overlap a, and the trigger
    // is small besides, yet neither counts.
    const Case cases[] = {
        {"large and apart", {1.4f, 1.4f}, {1.5f, 2.0f}, 1.4f + 0.2f, false, false, 0},
        {"too narrow", {1.3f, 2.0f}, {1.4f, 1.4f}, 3.0f, false, false, 1},
        {"too low", {2.0f, 1.0f}, {1.4f, 1.4f}, 3.0f, false, false, 1},
        {"too close", {1.4f, 1.4f}, {1.4f, 1.4f}, 1.45f, false, false, 1},
        {"close to a trigger", {1.4f, 1.4f}, {0.5f, 0.5f}, 0.5f, true, false, 0},
        {"close to a switched-off one", {1.4f, 1.4f}, {1.4f, 1.4f}, 0.5f, false, true, 0},
    };
    // An empty script: it puts a behaviour beside the collider without doing anything that could
    // change the result.
    struct Answers : eng::Behaviour {};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        eng::Engine engine;
        engine.registerScene("touch", [&](eng::Engine& e) {
            auto& a = e.world().create("a");
            a.add<eng::BoxCollider>(k.sizeA);
            a.add<Answers>();
            auto& b = e.world().create("b");
            b.setPosition({k.apart, 0, 0});
            // The second argument makes the collider a trigger; switching it off is separate, so a
            // case can try either one alone.
            b.add<eng::BoxCollider>(k.sizeB, k.bTrigger).setEnabled(!k.bOff);
            b.add<Answers>();
        });
        engine.loadSceneNow("touch");
        engine.step(1.0 / 60.0);
        scenes::SceneChecker c(engine, "touch");
        scenes::checkTouchAreas(c);
        EXPECT_EQ(static_cast<int>(c.problems().size()), k.problems) << joined(c.problems());
    }
}

// A panel's backdrop (a UI button over the whole view that does nothing itself) takes the touches meant
// for what lies under it: crowded buttons and colliders under a shown panel are no fault, and the same
// below the buttons, or under a backdrop switched off, are.
TEST(SceneValidator, WhatAShownPanelCoversTakesNoTouch) {
    struct Case {
        const char* what;
        int backdropOrder;  // against the buttons' 1
        bool backdropOn;
        int problems;
    };
    // Uncovered, there are two crowded pairs, each 0.05 apart: the two buttons, and the collider
    // with the button at 0. Order 5 lies over everything and leaves none. Order 0 lies under the
    // buttons, whose order is 1, but still over the collider, so only the pair of buttons is left.
    // With the backdrop inactive both pairs count.
    const Case cases[] = {
        {"under a shown panel", 5, true, 0},
        {"over a panel's backdrop (the collider still under it)", 0, true, 1},
        {"the panel hidden", 5, false, 2},
    };
    struct Answers : eng::Behaviour {};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        eng::Engine engine;
        engine.registerScene("panel", [&](eng::Engine& e) {
            // Two buttons and a collider that would all be too close to one another.
            for (float x : {0.0f, 1.45f}) {
                auto& b = e.world().create("button");
                b.setPosition({x, 0, 0});
                // The action names an operation, which sets these buttons apart from the backdrop
                // with its empty one. Nothing here answers "tap"; this test never taps.
                b.add<eng::UIButton>(eng::Vec2{1.4f, 1.4f}, eng::ButtonAction{b.id(), "tap", {}})
                    .sortingOrder = 1;
            }
            auto& c = e.world().create("collider");
            c.setPosition({-1.45f, 0, 0});
            c.add<eng::BoxCollider>(eng::Vec2{1.4f, 1.4f});
            c.add<Answers>();
            // The third argument is whether the object starts active, so a hidden panel is here an
            // inactive backdrop and not a missing one.
            auto& backdrop = e.world().create("backdrop", nullptr, k.backdropOn);
            backdrop.add<eng::UIButton>(eng::Vec2{15, 10}, eng::ButtonAction{}).sortingOrder =
                k.backdropOrder;
        });
        engine.loadSceneNow("panel");
        engine.step(1.0 / 60.0);
        scenes::SceneChecker c(engine, "panel");
        scenes::checkTouchAreas(c);
        EXPECT_EQ(static_cast<int>(c.problems().size()), k.problems) << joined(c.problems());
    }
}

// A stand-in for stage 2 (checked without the real scene's own check) with the parts that the checks
// every stage gets look for, each of which a case leaves out or gets wrong.
struct StageParts {
    // The defaults together make a stage that passes. Each fault case changes one of them, so the
    // problem it expects can only come from that change.
    bool backButton = true;
    std::string backTo = "0MainScene";
    bool nextButton = true;
    int nextStage = 3;
    std::string operation = "OnClickNextButtoN";
    bool setsAspect = true;
};

// Sets the aspect in Start and not while the scene is built, so the validator sees 1.5 only if it
// lets the scene run before it looks at the camera.
class AspectScript : public eng::Behaviour {
  public:
    void Start() override { eng::Engine::current().camera().aspect = 1.5f; }
};

// Builds only the parts asked for. A part left out is not created at all, rather than created
// inactive.
void buildStage(eng::Engine& e, const StageParts& parts) {
    eng::World& w = e.world();
    if (parts.setsAspect) w.create("script").add<AspectScript>();
    if (parts.backButton) w.create("BackButton").add<BackButton>().goToScene = parts.backTo;
    if (parts.nextButton) {
        auto& next = w.create("nextButton");
        // The button calls the operation on its own object with the stage number as argument. The
        // nextSceneScript added to that same object is what has to answer it, so a misspelt
        // operation finds nobody to take it.
        next.add<eng::UIButton>(eng::Vec2{1, 1},
                                eng::ButtonAction{next.id(), parts.operation, parts.nextStage});
        next.add<nextSceneScript>();
    }
}

struct FaultCase {
    const char* what;
    StageParts parts;
    const char* problem;  // part of the expected report
};

TEST(SceneValidator, FindsWhatAStageLacks) {
    // Makes a sound set of parts, lets the case change it and hands it back, so that no case
    // inherits another's fault.
    auto with = [](auto change) {
        StageParts p;
        change(p);
        return p;
    };
    // The near misses are deliberate: "0MainScen" lacks one letter, and "OnClickNextButton"
    // differs from the right name only in the case of its last letter, so names must match
    // exactly. Stage 4 and stage 11 are both wrong but get different reports: not the next stage,
    // and not in the scene table.
    const FaultCase cases[] = {
        {"no back button", with([](StageParts& p) { p.backButton = false; }), "no BackButton"},
        {"back to nowhere", with([](StageParts& p) { p.backTo = "0MainScen"; }), "not a scene"},
        {"no next button", with([](StageParts& p) { p.nextButton = false; }), "no next button"},
        {"next to the wrong stage", with([](StageParts& p) { p.nextStage = 4; }), "does not lead to stage 3"},
        {"next to no stage", with([](StageParts& p) { p.nextStage = 11; }),
         "no stage number of the scene table"},
        {"a misspelt operation", with([](StageParts& p) { p.operation = "OnClickNextButton"; }),
         "answers \"OnClickNextButton\""},
        {"no aspect", with([](StageParts& p) { p.setsAspect = false; }), "aspect is not 1.5"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Engine engine;
        // The back button leads to this scene by default. It can be empty, but it must be
        // registered, or every case would also report a way back to nowhere.
        engine.registerScene("0MainScene", [](eng::Engine&) {});
        StageParts parts = c.parts;
        engine.registerScene("2shopping", [parts](eng::Engine& e) { buildStage(e, parts); });
        auto problems = scenes::validateScene(engine, "2shopping", {});
        EXPECT_TRUE(mentions(problems, c.problem)) << joined(problems);
    }
    // And the sound stand-in passes.
    eng::Engine engine;
    engine.registerScene("0MainScene", [](eng::Engine&) {});
    engine.registerScene("2shopping", [](eng::Engine& e) { buildStage(e, {}); });
    // The cases above only ask that their problem is among those reported, so a validator that
    // always reported everything would satisfy them. This one must report nothing.
    EXPECT_TRUE(scenes::validateScene(engine, "2shopping", {}).empty());
}

// Each scene's own check finds a fault made in the real scene: a missing object, a wrong tag, an array cut
// short of its order field's range, a dress short of one stitch.
TEST(SceneValidator, EachScenesCheckFindsAFaultInItsInventory) {
    using Breaker = std::function<void(eng::World&)>;
    // Makes a breaker that renames an object, which stays in the world but can no longer be looked
    // up by its old name. The name given must exist in the scene, as the object found is used
    // without a check.
    auto rename = [](const char* from) {
        return Breaker([from](eng::World& w) { w.findIncludingInactive(from)->name = "gone"; });
    };
    // The real builder runs first and breakIt then spoils the world it made; problem is the part
    // of the report that must turn up.
    struct Case {
        const char* scene;
        void (*build)(eng::Engine&);
        Breaker breakIt;
        const char* problem;
    };
    using namespace scenes;
    // Reports starting "with Dress_Color = 12" or "with character = 4" come from checks that go
    // through an order field's values; there the object missing is the one that this single value
    // needs.
    const Case cases[] = {
        {"TestScene", buildTestScene, rename("tray"), "\"tray\""},
        {"1CounterScene", buildCounterScene, rename("sissor_grid"), "\"sissor_grid\""},
        {"1CounterScene", buildCounterScene,
         [](eng::World& w) {
             // Scripts index these arrays by the order's value, so a range up to high needs high +
             // 1 entries. Cut to high entries, the array ends at index high - 1 and only the top
             // value has nothing. The Needle and button_top cases below do the same.
             w.findIncludingInactive("counterScene")->get<counterScene>()->Shower.resize(order::shower.high);
         },
         "counterScene.Shower has"},
        {"1CounterScene", buildCounterScene,
         [](eng::World& w) { w.findIncludingInactive("Dress (2)")->tag = "Untagged"; }, "dress 2 is not"},
        {"2shopping", buildShoppingScene, rename("towel (12)"),
         "with Dress_Color = 12: no active object \"towel (12)\""},
        {"2shopping", buildShoppingScene,
         [](eng::World& w) { w.findIncludingInactive("sissor (9)")->tag = "Untagged"; },
         "\"sissor (9)\" is not an item"},
        {"3cashRgister", buildCashRegister,
         [](eng::World& w) { w.findIncludingInactive("bag_Collider")->get<cashRegister>()->cloth[12] = {}; },
         "bag_Collider's cashRegister.cloth[12] is empty"},
        {"3cashRgister", buildCashRegister, rename("needle_bag"), "\"needle_bag\""},
        {"7stichingDress", buildStitching,
         [](eng::World& w) {
             eng::GameObject* dress = w.findIncludingInactive("Dress (3)");
             // Only the first dot found under this dress loses its tag, then the loop stops: the
             // dress is one stitch short, the smallest fault that its count should show.
             for (eng::GameObject* o : w.objects())
                 if (o->tag == "dots" && o->parent() == dress) {
                     o->tag = "Untagged";
                     break;
                 }
         },
         "dress 3 carries"},
        {"7stichingDress", buildStitching,
         [](eng::World& w) {
             w.findIncludingInactive("stichingScript")->get<stiching>()->Needle.resize(order::needle.high);
         },
         "stiching.Needle has"},
        {"8button", buildButtons,
         [](eng::World& w) {
             w.findIncludingInactive("buttonScript")
                 ->get<ButtonScript>()
                 ->button_top.resize(order::button.high);
         },
         "ButtonScript.button_top has"},
        {"LastScene", buildLastScene, rename("character (4)"),
         "with character = 4: no object \"character (4)\""},
        {"LastScene", buildLastScene, rename("celebration"), "\"celebration\""},
    };
    GameManager::resetForTests();
    platform::Log::capture(true);
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.scene) + ": " + k.problem);
        eng::Engine engine;
        // All scenes are registered first, so that ways to other scenes still lead somewhere;
        // registering the one name again then puts the broken build in place of the sound one.
        scenes::registerAll(engine);
        // The fault is made inside the builder and not in a loaded world, because the validator
        // loads the scene itself, and a check over an order field's range builds it again for each
        // value. Each of those worlds has to carry the fault.
        engine.registerScene(k.scene, [&k](eng::Engine& e) {
            k.build(e);
            k.breakIt(e.world());
        });
        const auto problems = scenes::validateScene(engine, k.scene);
        EXPECT_TRUE(mentions(problems, k.problem)) << joined(problems);
    }
    platform::Log::capture(false);
}

TEST(SceneValidator, LooksUpAsScriptsDoAndChecksArraysOverTheOrderRanges) {
    eng::Engine engine;
    engine.registerScene("shelf", [](eng::Engine& e) {
        e.world().create("visible").tag = "things";
        e.world().create("hidden", nullptr, false);
    });
    engine.loadSceneNow("shelf");
    // A failed lookup returns null and is also noted in the checker, so a scene's check can go on
    // and gather further problems. The lookups below must leave exactly two: the inactive object
    // asked for as active, and the missing BackButton.
    scenes::SceneChecker c(engine, "shelf");
    EXPECT_NE(c.object("visible"), nullptr);
    EXPECT_EQ(c.object("hidden"), nullptr);  // Find sees only active objects
    EXPECT_NE(c.anyObject("hidden"), nullptr);
    EXPECT_NE(c.tagged("things"), nullptr);
    EXPECT_EQ(c.component<BackButton>("visible"), nullptr);
    ASSERT_EQ(c.problems().size(), 2u);
    EXPECT_TRUE(mentions(c.problems(), "\"hidden\""));
    EXPECT_TRUE(mentions(c.problems(), "lacks a BackButton"));

    // A new checker on the same scene starts with no problems, so the count below belongs to the
    // array checks alone.
    scenes::SceneChecker arrays(engine, "shelf");
    arrays.covers("dresses", 5, order::Dress);        // 1 to 4: indices up to 4
    arrays.covers("cloths", 12, order::Dress_Color);  // 2 to 12: one short
    // Ten entries reach the top of the scissors' range, so the blank one at 3 is the only fault
    // and the length is not reported.
    std::vector<std::string> sprites(10, "s");
    sprites[3] = "";
    // The caller says what a filled entry is, since that differs with the array's type; for a name
    // it is not being empty.
    arrays.coversEntries("scissors", sprites, order::sissor, [](const std::string& s) { return !s.empty(); });
    ASSERT_EQ(arrays.problems().size(), 2u) << joined(arrays.problems());
    EXPECT_TRUE(mentions(arrays.problems(), "cloths has 12 entries"));
    EXPECT_TRUE(mentions(arrays.problems(), "scissors[3] is empty"));
}

TEST(SceneValidator, RunsAStageOncePerValueOfAnOrderFieldAndPutsTheFieldBack) {
    GameManager::resetForTests();
    eng::Engine engine;
    std::vector<int> seen;
    engine.registerScene("dresses", [&](eng::Engine& e) {
        // Notes the field's value at each build, which shows both how often the scene was built
        // and with what.
        seen.push_back(GameManager::Instance().Dress);
        // The object is missing for one value in the middle of the range, so a check that tried
        // only the first or last value would miss it.
        if (GameManager::Instance().Dress != 3) e.world().create("dress");
    });
    engine.loadSceneNow("dresses");
    scenes::SceneChecker c(engine, "dresses");
    // The load above has already built the scene once; that build is dropped so that only those
    // made by acrossRange are compared.
    seen.clear();
    c.acrossRange(order::Dress, [&](int) { c.object("dress"); });
    // Exactly four builds, one for each value in rising order, and none more for putting the field
    // back.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(c.problems().size(), 1u);
    // The lookup itself knows nothing of the range; the "with Dress = 3" in front is added by the
    // checker while it goes through the values.
    EXPECT_TRUE(mentions(c.problems(), "with Dress = 3: no active object \"dress\""));
    EXPECT_EQ(GameManager::Instance().Dress, 4);
}

}  // namespace

namespace {

// Asks for the banner in Start, so the request is made only once the scene runs, not while it is
// built. It sets the aspect as well, as a real stage's script would.
class AsksForABanner : public eng::Behaviour {
  public:
    // Has to be the same position that buildBannerClash takes the area of, or the gap would be
    // measured from a place where no banner is asked for.
    VelqorAds::BannerPosition position = VelqorAds::BannerPosition::TopRight;
    void Start() override {
        eng::Engine::current().camera().aspect = 1.5f;
        VelqorAds::RequestBanner(position);
    }
};

// A scene asking for a banner at the top right, with a collider `gap` units below the banner's edge, a
// button that does something inside it, and a backdrop (a button with no operation) across the view.
void buildBannerClash(eng::Engine& e, float gap) {
    eng::World& w = e.world();
    w.create("asker").add<AsksForABanner>();
    const eng::Rect area = VelqorAds::bannerArea(VelqorAds::BannerPosition::TopRight);
    auto& near = w.create("nearTheBanner");
    // The collider is 1 unit high, so its middle goes half a unit further down than the gap. With
    // a gap of 0.2 the middle is 0.7 below the banner's lower edge and the collider's top edge 0.2
    // below it.
    near.setLocalPosition({(area.minX + area.maxX) / 2, area.minY - gap - 0.5f, 0});
    near.add<eng::BoxCollider>(eng::Vec2{1, 1});
    auto& under = w.create("underTheBanner");
    under.setLocalPosition({area.maxX - 1.0f, area.maxY - 0.5f, 0});
    // The action has a target but an empty operation, so a tap would have nothing to call. The
    // test expects such a button to be passed over, although it reaches up to the banner's top
    // edge.
    under.add<eng::UIButton>(eng::Vec2{1, 1}, eng::ButtonAction{near.id(), "", {}});
    auto& far = w.create("farFromIt");
    // Far from the banner at every gap; it shows that the check does not simply report each
    // collider in the scene.
    far.setLocalPosition({-5, -3, 0});
    far.add<eng::BoxCollider>(eng::Vec2{1, 1});
}

TEST(SceneValidator, KeepsTouchableObjectsHalfAUnitClearOfTheBannerASceneAsksFor) {
    platform::Log::capture(true);
    struct Case {
        float gap;
        bool flagged;
    };
    // 0.45 and 0.55 close in on the limit of 0.5 from both sides. The limit itself is not tried,
    // where rounding in the sums could tip the result either way.
    for (Case c : {Case{0.2f, true}, Case{0.45f, true}, Case{0.55f, false}, Case{1.5f, false}}) {
        SCOPED_TRACE(c.gap);
        eng::Engine engine;
        engine.registerScene("BannerClash", [gap = c.gap](eng::Engine& e) { buildBannerClash(e, gap); });
        auto problems = scenes::validateScene(engine, "BannerClash");
        // Only the objects' names are looked for, so anything else that the validator finds in
        // this bare scene does not matter here.
        EXPECT_EQ(mentions(problems, "nearTheBanner"), c.flagged) << joined(problems);
        EXPECT_FALSE(mentions(problems, "farFromIt")) << joined(problems);
        EXPECT_FALSE(mentions(problems, "underTheBanner")) << joined(problems);  // it does nothing
    }
    platform::Log::capture(false);
}

TEST(SceneValidator, InTheChildrensProfileEverySceneHasItsGate) {
    // Lives to the end of the test, so registering, building and checking all happen in the
    // children's profile.
    gametest::ProfileScope kids{scenes::Profile::kids};
    GameManager::resetForTests();
    platform::Log::capture(true);
    eng::Engine engine;
    scenes::registerAll(engine);
    expectEveryRegisteredSceneSound(engine);
    // Registered only after the run over all scenes, which would otherwise include it and fail.
    // The gap of 2 keeps its collider clear of the banner, and what it lacks is the gate.
    engine.registerScene("NoGate", [](eng::Engine& e) { buildBannerClash(e, 2.0f); });
    EXPECT_TRUE(mentions(scenes::validateScene(engine, "NoGate"), "parental gate"));
    platform::Log::capture(false);
}

}  // namespace
