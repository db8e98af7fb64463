#include "app/control/control.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/nextSceneScript.hpp"
#include "game/input/Drag.hpp"
#include "platform/adnet/sim/sim_ad_networks.hpp"

namespace {

using nlohmann::json;

struct ControlFixture : ::testing::Test {
    eng::Engine engine;
    eng::Headless h{engine};
    platform::adnet::sim::SimAdNetworks ads;
    app::ControlSession session{h, &ads};

    void SetUp() override {
        GameManager::resetForTests();
        engine.registerScene("LoadingScene", [](eng::Engine&) {});
        engine.registerScene("stage", [](eng::Engine& e) {
            auto& w = e.world();
            auto& box = w.create("box");
            box.tag = "things";
            box.setLocalPosition({1, 1, 0});
            box.add<eng::BoxCollider>(eng::Vec2{1, 1});
            box.add<Drag>();
            auto& next = w.create("nextButton");
            next.add<nextSceneScript>();
            next.add<eng::UIButton>(eng::Vec2{2, 1}, eng::ButtonAction{next.id(), "OnClickNextButtoN", 3});
            next.setLocalPosition({5, -3, 0});
        });
        engine.loadSceneNow("stage");
    }
    json send(const std::string& line) { return json::parse(session.handle(line)); }
};

TEST_F(ControlFixture, MalformedAndUnknownInputGetsANamedErrorAndTheGameGoesOn) {
    struct Case {
        const char* line;
        const char* errorContains;
    };
    const Case cases[] = {
        {"not json", "malformed JSON"},
        {"[1,2]", "must be a JSON object"},
        {"{}", "missing field 'cmd'"},
        {R"({"cmd":"fly"})", "unknown command 'fly'"},
        {R"({"cmd":"press","x":1})", "missing field 'y'"},
        {R"({"cmd":"press","x":"a","y":1})", "field 'x' must be a number"},
        {R"({"cmd":"step"})", "step needs 'frames' or 'seconds'"},
        {R"({"cmd":"step","frames":1,"dt":0})", "field 'dt'"},
        {R"({"cmd":"tap","name":"nope"})", "no active button named 'nope'"},
        {R"({"cmd":"load","scene":"nowhere"})", "no scene named 'nowhere'"},
        {R"({"cmd":"setAds","network":"fourth","outcome":"fill"})", "unknown network 'fourth'"},
        {R"({"cmd":"back"})", "missing field 'held'"},
    };
    for (const Case& c : cases) {
        json a = send(c.line);
        EXPECT_FALSE(a["ok"].get<bool>()) << c.line;
        EXPECT_NE(a["error"].get<std::string>().find(c.errorContains), std::string::npos)
            << c.line << " -> " << a["error"];
    }
    EXPECT_TRUE(send(R"({"cmd":"step","frames":2})")["ok"].get<bool>());
}

TEST_F(ControlFixture, DragThroughTheProtocolAndReadTheStateBack) {
    ASSERT_TRUE(send(R"({"cmd":"press","x":1.2,"y":1.2})")["ok"].get<bool>());
    send(R"({"cmd":"move","x":3.2,"y":2.2})");
    json found = send(R"({"cmd":"find","name":"box"})");
    EXPECT_NEAR(found["object"]["position"][0].get<double>(), 3.0, 1e-4);
    EXPECT_EQ(found["object"]["tag"], "things");
    EXPECT_TRUE(found["object"]["collider"]["enabled"].get<bool>());
    send(R"({"cmd":"release"})");
    json state = send(R"({"cmd":"state"})");
    EXPECT_EQ(state["game"]["Dress"], 4);
    EXPECT_NEAR(state["game"]["is_old_position"][0].get<double>(), 1.0, 1e-6);
    EXPECT_EQ(state["scene"], "stage");
    EXPECT_EQ(send(R"({"cmd":"find","tag":"missing"})")["object"], nullptr);
}

TEST_F(ControlFixture, TapNextButtonSetsTheStageAndSnapshotListsObjects) {
    json snap = send(R"({"cmd":"snapshot"})");
    EXPECT_EQ(snap["objects"].size(), 2u);
    ASSERT_TRUE(send(R"({"cmd":"tap","name":"nextButton"})")["ok"].get<bool>());
    send(R"({"cmd":"step","frames":1})");
    json state = send(R"({"cmd":"state"})");
    EXPECT_EQ(state["stage"], 3);
    EXPECT_EQ(state["scene"], "LoadingScene");
}

TEST_F(ControlFixture, AdsCallsAndBehaviourAndQuit) {
    EXPECT_TRUE(send(R"({"cmd":"setAds","network":"first","outcome":"nofill","latency":0.1})")["ok"].get<bool>());
    EXPECT_EQ(ads.behaviour(platform::adnet::sim::NetworkId::First).outcome,
              platform::adnet::sim::Outcome::NoFill);
    EXPECT_TRUE(send(R"({"cmd":"ads"})")["calls"].is_array());
    EXPECT_FALSE(session.quitRequested());
    send(R"({"cmd":"quit"})");
    EXPECT_TRUE(session.quitRequested());
}

}  // namespace
