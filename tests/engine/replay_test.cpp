/*
 * Plays a scripted pointer session in a headless engine, records it as text, and checks that the
 * text is enough to rebuild the same world. play() drives a scene whose one behaviour uses both
 * the pointer and the engine's random numbers, and returns a hash of the final world. The first
 * test feeds the recording to a fresh engine and compares hashes; the others compare streaming
 * with writing at once and check the reader's errors. Equal hashes depend on both engines sharing
 * the seed and the scene builder.
 */
#include "engine/backend/headless/replay.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/sprite.hpp"

namespace {

// Follows the pointer while held and jumps to a random spot on release: input and randomness both matter.
class Hopper : public eng::Behaviour {
  public:
    void OnMouseDrag() override {
        eng::Vec2 w = eng::Engine::current().pointerWorld();
        gameObject().setPosition({w.x, w.y, 0});
    }
    void OnMouseUp() override {
        auto& r = eng::Engine::current().random();
        // Braced initialisers are evaluated left to right, so x takes the first draw and y the
        // second. As plain call arguments their order would be unspecified, and the same seed
        // could give another position.
        gameObject().setPosition({static_cast<float>(r.Range(-5, 5)), static_cast<float>(r.Range(-3, 3)), 0});
        eng::Tween::Scale(gameObject()).x(2).time(0.5f);
    }
};

void buildScene(eng::Engine& e) {
    auto& o = e.world().create("hopper");
    o.add<eng::SpriteRenderer>(eng::Sprite{"x", {1, 1}});
    o.add<eng::BoxCollider>(eng::Vec2{2, 2});
    o.add<Hopper>();
}

std::uint64_t play(eng::Engine& engine, eng::Headless& h) {
    h.press({0, 0});
    h.dragTo({2, 1}, 0.3);
    h.release();
    h.setFrameTime(0.037);
    h.frames(5);
    h.holdBack(true);
    h.frames(2);
    // The release moved the object to a random spot, so the second press has to look up where it
    // is now to land on it.
    eng::Vec3 p = engine.world().find("hopper")->position();
    h.press({p.x, p.y});
    h.dragTo({-3, -2}, 0.2);
    h.release();
    h.run(1.0);
    return eng::worldHash(engine.world());
}

TEST(Replay, ARecordedSessionReplaysToTheSameWorldFrameForFrame) {
    std::string file;
    std::uint64_t recordedHash = 0;
    {
        eng::Engine engine;
        engine.random().seed(7);
        engine.registerScene("s", buildScene);
        engine.loadSceneNow("s");
        eng::Headless h(engine);
        // The seed and scene name are passed by hand and must match what the engine was given
        // above, since the replay sets itself up from them.
        eng::Recorder rec(7, "s", engine.camera().screenSize);
        h.setRecorder(&rec);
        recordedHash = play(engine, h);
        std::ostringstream out;
        rec.recording().write(out);
        file = out.str();
    }
    std::istringstream in(file);
    std::string error;
    auto rec = eng::Recording::read(in, error);
    ASSERT_TRUE(rec) << error;
    eng::Engine engine;
    engine.random().seed(rec->seed);
    engine.registerScene("s", buildScene);
    engine.loadSceneNow(rec->scene);
    eng::Replayer replay(*rec);
    while (!replay.done()) {
        // beforeStep supplies the frame time for the step, which is not constant because play()
        // changes it midway, so it has to run before each step.
        double dt = replay.beforeStep(engine);
        engine.step(dt);
    }
    EXPECT_EQ(eng::worldHash(engine.world()), recordedHash);
}

// Written as it goes, the file holds each frame once it is flushed (at least every second of game time),
// ends with the final world hash, keeps the stored settings the run started with, and reads back the same
// with "\r\n" line ends.
TEST(Replay, AStreamedRecordingIsOnDiskAsItGoesAndEndsWithTheWorldHash) {
    eng::Engine engine;
    engine.random().seed(7);
    engine.registerScene("s", buildScene);
    engine.loadSceneNow("s");
    eng::Headless h(engine);
    eng::Recorder rec(7, "s", engine.camera().screenSize);
    rec.setSettings({{"Consent_Accepted", 1}, {"a key with spaces", -4}});
    std::ostringstream out;
    rec.streamTo(&out);
    h.setRecorder(&rec);
    h.frames(30);  // half a second: not necessarily written yet
    h.frames(31);  // past a second: written
    const std::string soFar = out.str();
    // 30 + 31 = 61 frames of 1/60 s pass the one-second mark. The count asks for the two settings,
    // 60 frames and four other lines, so the last frame may still be unwritten.
    EXPECT_GE(static_cast<int>(std::count(soFar.begin(), soFar.end(), '\n')), 4 + 2 + 60);
    EXPECT_EQ(soFar.back(), '\n');  // whole lines only
    const std::uint64_t hash = play(engine, h);
    rec.finish(hash);
    const std::string file = out.str();
    char last[32];
    std::snprintf(last, sizeof last, "hash %016llx\n", static_cast<unsigned long long>(hash));
    // The final line is 22 characters long: 5 for "hash ", 16 zero-padded hex digits and the
    // newline.
    EXPECT_EQ(file.substr(file.size() - 22), last);
    std::ostringstream whole;
    rec.recording().write(whole);
    EXPECT_EQ(whole.str(), file);  // streamed and written at once agree

    std::string crlf;
    for (char c : file) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& text : {file, crlf}) {
        std::istringstream in(text);
        std::string error;
        auto read = eng::Recording::read(in, error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->finalHash, hash);
        EXPECT_EQ(read->frames.size(), rec.recording().frames.size());
        EXPECT_EQ(read->settings,
                  (std::map<std::string, int>{{"Consent_Accepted", 1}, {"a key with spaces", -4}}));
    }
}

TEST(Replay, MalformedFilesAreRefusedWithTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "line 1"},
        {"something else\n", "not a dressmaker replay"},
        {"dressmaker-replay 1\nseed x\n", "line 2: bad seed"},
        {"dressmaker-replay 1\nf 0.01 2\n", "line 2: bad frame"},
        {"dressmaker-replay 1\nf 0.01 0 q 1 2\n", "bad event 'q'"},
        {"dressmaker-replay 1\nf 0.01 0 d 1\n", "bad event position"},
        {"dressmaker-replay 1\nwarp 9\n", "unknown line 'warp'"},
        {"dressmaker-replay 1\nhash 12\n", "line 2: bad hash"},
        {"dressmaker-replay 1\nhash 0123456789abcdeg\n", "bad hash"},
        {"dressmaker-replay 1\nhash 0123456789abcdef\nf 0.01 0\n", "line 3: a line after the final hash"},
        {"dressmaker-replay 1\nsetting x digit\n", "bad setting"},
        {"dressmaker-replay 1\nsetting 4\n", "bad setting"},
    };
    for (auto [text, expected] : cases) {
        std::istringstream in(text);
        std::string error;
        EXPECT_FALSE(eng::Recording::read(in, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << text << " -> " << error;
    }
}

}  // namespace
