/*
 * Drives the game through its text control protocol: a JSON command line goes into the session and
 * the JSON answer is checked, without a socket or a window. A fixture builds a small two-object
 * stage in a headless engine with simulated ad networks, and each test sends commands in the order
 * a client would. Effects are read back both through further commands and directly from the
 * engine, the ads and the session, so an answer that merely claims success does not pass. Bad
 * input is followed by a good step to show that the same session still works.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/control/control.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/nextSceneScript.hpp"
#include "game/input/Drag.hpp"
#include "platform/adnet/sim/sim_ad_networks.hpp"

namespace {

using nlohmann::json;

// Member order matters: the headless driver holds the engine, and the session is given the driver
// and the address of the ads. Members are built top to bottom and destroyed in reverse, so the
// session goes first.
struct ControlFixture : ::testing::Test {
    eng::Engine engine;
    eng::Headless h{engine};
    platform::adnet::sim::SimAdNetworks ads;
    app::ControlSession session{h, &ads};

    // The reset is a static call on state that belongs to no fixture object, so it comes before
    // the stage is built to keep one test's progress out of the next.
    void SetUp() override {
        GameManager::resetForTests();
        // Empty on purpose: the next button leads here, and the test needs only the scene's name.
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
            // The 3 is the action's argument; the tap test reads it back as the stage number.
            next.add<eng::UIButton>(eng::Vec2{2, 1}, eng::ButtonAction{next.id(), "OnClickNextButtoN", 3});
            next.setLocalPosition({5, -3, 0});
        });
        engine.loadSceneNow("stage");
    }
    // Parsing throws when an answer is not valid JSON, so every call through here checks that too.
    json send(const std::string& line) { return json::parse(session.handle(line)); }
};

TEST_F(ControlFixture, MalformedAndUnknownInputGetsANamedErrorAndTheGameGoesOn) {
    struct Case {
        const char* line;
        const char* errorContains;
    };
    // Some rows have two faults and pin which is reported: an unknown network wins over a missing
    // outcome, and a bad dt wins over an unknown command. A held of 1 is a number, not a boolean,
    // and counts as missing.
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
        {R"({"cmd":"back","held":1})", "missing field 'held'"},
        {R"({"cmd":"tap"})", "missing field 'name'"},
        {R"({"cmd":"setAds","network":"fourth"})", "unknown network 'fourth' (first, second or video)"},
        {R"({"cmd":"setAds","network":"first","outcome":"maybe"})",
         "unknown outcome 'maybe' (fill, nofill or fail)"},
        {R"({"cmd":"setAds","network":"first"})", "missing field 'outcome'"},
        {R"({"cmd":"fly","dt":0})", "field 'dt'"},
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
    // The press lands 0.2 right of the box's centre at x = 1, and the drag keeps that offset:
    // moving to 3.2 puts the box at 3.0, not under the pointer.
    ASSERT_TRUE(send(R"({"cmd":"press","x":1.2,"y":1.2})")["ok"].get<bool>());
    send(R"({"cmd":"move","x":3.2,"y":2.2})");
    json found = send(R"({"cmd":"find","name":"box"})");
    EXPECT_NEAR(found["object"]["position"][0].get<double>(), 3.0, 1e-4);
    EXPECT_EQ(found["object"]["tag"], "things");
    EXPECT_TRUE(found["object"]["collider"]["enabled"].get<bool>());
    send(R"({"cmd":"release"})");
    json state = send(R"({"cmd":"state"})");
    EXPECT_EQ(state["game"]["Dress"], 4);
    // The old position is still where the drag began, x = 1, although the box had been moved to 3.
    EXPECT_NEAR(state["game"]["is_old_position"][0].get<double>(), 1.0, 1e-6);
    EXPECT_EQ(state["scene"], "stage");
    // A search without a match answers with a null object.
    EXPECT_EQ(send(R"({"cmd":"find","tag":"missing"})")["object"], nullptr);
}

TEST_F(ControlFixture, TapNextButtonSetsTheStageAndSnapshotListsObjects) {
    json snap = send(R"({"cmd":"snapshot"})");
    EXPECT_EQ(snap["objects"].size(), 2u);
    ASSERT_TRUE(send(R"({"cmd":"tap","name":"nextButton"})")["ok"].get<bool>());
    // The scene is read after a frame has run, by which time the change the tap asked for has
    // taken place.
    send(R"({"cmd":"step","frames":1})");
    json state = send(R"({"cmd":"state"})");
    EXPECT_EQ(state["stage"], 3);
    EXPECT_EQ(state["scene"], "LoadingScene");
}

TEST_F(ControlFixture, AdsCallsAndBehaviourAndQuit) {
    EXPECT_TRUE(
        send(R"({"cmd":"setAds","network":"first","outcome":"nofill","latency":0.1})")["ok"].get<bool>());
    // Read from the simulator itself, which shows that the command reached the networks the
    // session was given.
    EXPECT_EQ(ads.behaviour(platform::adnet::sim::NetworkId::First).outcome,
              platform::adnet::sim::Outcome::NoFill);
    EXPECT_TRUE(send(R"({"cmd":"ads"})")["calls"].is_array());
    EXPECT_FALSE(session.quitRequested());
    send(R"({"cmd":"quit"})");
    EXPECT_TRUE(session.quitRequested());
}

}  // namespace

// Bytes that are not UTF-8, anywhere in a line or in what an answer carries back (a log line with a
// Latin-1 path, an object name), get an answer that is itself valid JSON, and the game goes on.
TEST_F(ControlFixture, BytesThatAreNotUtf8NeverBreakAnAnswer) {
    // A hex escape takes in every hex digit after it, so the character following each one here
    // must not be 0-9 or a-f.
    const std::string lines[] = {
        "{\"cmd\":\"state\"}\xff",                      // after the object
        "{\"cmd\":\"st\xe9p\"}",                        // inside a string
        "{\"cmd\":\"find\",\"name\":\"caf\xe9\"}",      // in a name
        "\xc3(",                                        // a broken two-byte sequence outside any string
        "{\"cmd\":\"tap\",\"name\":\"\xed\xa0\x80\"}",  // an encoded surrogate
    };
    for (const std::string& line : lines) {
        std::string raw = session.handle(line);
        json a = json::parse(raw);  // throws on invalid UTF-8
        EXPECT_FALSE(a["ok"].get<bool>()) << raw;
        EXPECT_TRUE(a.contains("error")) << raw;
        // A newline ends an answer on the wire, so one inside would split it in two for the
        // client.
        EXPECT_EQ(raw.find('\n'), std::string::npos);
    }
    engine.world().create("hem \xe9t\xe9");
    session.addLogLine("settings: cannot read /home/Jos\xe9/.local/share/dressmaker/settings.txt");
    json state = json::parse(session.handle(R"({"cmd":"state"})"));
    ASSERT_TRUE(state["ok"].get<bool>());
    // The one bad byte comes back as U+FFFD, which is EF BF BD in UTF-8; the rest of the line is
    // unchanged.
    EXPECT_EQ(state["log"][0],
              "settings: cannot read /home/Jos\xef\xbf\xbd/.local/share/dressmaker/settings.txt");
    // The snapshot has to carry the object name with the bad bytes made above.
    EXPECT_TRUE(json::parse(session.handle(R"({"cmd":"snapshot"})"))["ok"].get<bool>());
    EXPECT_TRUE(send(R"({"cmd":"step","frames":1})")["ok"].get<bool>());
}

// However seconds and dt are chosen, one step runs a bounded number of frames: a step that would run
// more is refused at once, naming the limit, and leaves the clock and the frame time as they were.
TEST_F(ControlFixture, AStepOfTooManyFramesIsRefusedAtOnceNamingTheLimit) {
    // Seconds over dt gives the frame count: 1 / 1e-12 is 1e12, 100000 / 1e-300 is 1e305, and
    // 1e-300 / 4.9e-324 is about 2e23, the last two too large for a 64-bit integer. The row with
    // 1000001 frames is just one over the limit.
    const char* lines[] = {
        R"({"cmd":"step","seconds":1,"dt":1e-12})",
        R"({"cmd":"step","seconds":100000,"dt":1e-300})",
        R"({"cmd":"step","seconds":1e-300,"dt":4.9e-324})",
        R"({"cmd":"step","seconds":100000,"dt":0.01})",
        R"({"cmd":"step","frames":1000001})",
        R"({"cmd":"step","frames":1e300})",
    };
    const double before = engine.time();
    for (const char* line : lines) {
        json a = send(line);
        EXPECT_FALSE(a["ok"].get<bool>()) << line;
        EXPECT_NE(a["error"].get<std::string>().find("1000000"), std::string::npos) << line << " -> " << a;
    }
    // Exact equality is meant: not even one frame may have run before the refusal.
    EXPECT_EQ(engine.time(), before);
    // The dt of a refused step must not stay behind as the frame time.
    EXPECT_DOUBLE_EQ(h.frameTime(), 1.0 / 60.0);
    // The largest allowed steps still run.
    json a = send(R"({"cmd":"step","seconds":1,"dt":1e-5})");
    EXPECT_TRUE(a["ok"].get<bool>()) << a;
    // 1 / 1e-5 is 100,000 frames; the tolerance allows for rounding built up over that many
    // additions.
    EXPECT_NEAR(engine.time() - before, 1.0, 1e-6);
}
