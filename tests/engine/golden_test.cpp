// Golden hash: a small fixed scene of tweens, routines, triggers and a drag runs for a fixed number of
// frames, and a hash of every object's transform and alpha is compared to a constant. Any change in how
// the engine moves things (frame order, easing, loop legs, routine timing, contact order) changes it.
//
// Updating the constant: only when a change of behaviour is intended. Run
//     build/debug/tests_engine --gtest_filter='Golden*'
// The failure prints the new hash and a summary of where every object ended up; check that what moved
// is what the change meant to move, then paste the hash into kGoldenHash below and say why in the commit.
// Values are rounded to 1/1000 of a unit before hashing, so debug, release and sanitizer builds agree;
// another compiler or C library could still differ in the last digits of sin/cos/pow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"

namespace {

using eng::GameObject;
using eng::Routine;

constexpr std::uint64_t kGoldenHash = 0xb5280ec9287cb0c4;
constexpr int kFrames = 600;  // ten seconds at 60 fps

// Spawns a bead every 0.25 s at a random height, sends it across with a tween, and destroys the oldest
// beads after a while; counts trigger contacts of the basket and nudges it on each.
class Conductor : public eng::Behaviour {
  public:
    int spawned = 0;
    void Start() override { StartCoroutine(spawn()); }
    Routine spawn() {
        for (;;) {
            co_await eng::Wait(0.25);
            GameObject& bead = eng::Engine::current().world().create("bead" + std::to_string(spawned++));
            float y = static_cast<float>(eng::Engine::current().random().Range(-40, 40)) / 10.0f;
            bead.setPosition({-7, y, 0});
            bead.add<eng::SpriteRenderer>(eng::Sprite{"bead", {0.4f, 0.4f}});
            bead.add<eng::BoxCollider>(eng::Vec2{0.4f, 0.4f}, true);
            eng::Tween::Move(bead).x(7).speed(4).ease(eng::Ease::easeInOutSine);
            eng::Tween::Fade(bead).alpha(0.2f).time(3).ease(eng::Ease::linear);
            if (spawned % 3 == 0) eng::Tween::RotateBy(bead).z(1.5f).time(1.2f).loop(eng::LoopType::loop);
            if (spawned > 12) eng::Destroy(eng::Find("bead" + std::to_string(spawned - 13)));
            if (spawned % 7 == 0) co_await eng::NextFrame();
        }
    }
};

class Basket : public eng::Behaviour {
  public:
    int contacts = 0;
    void OnTriggerEnter(GameObject& other) override {
        ++contacts;
        eng::Vec3 p = gameObject().position();
        gameObject().setPosition({p.x, p.y + (other.position().y > p.y ? 0.1f : -0.1f), p.z});
        eng::Tween::Scale(other).x(0.5f).y(0.5f).time(0.3f).ease(eng::Ease::easeOutBack);
    }
};

void buildGoldenScene(eng::Engine& e) {
    auto& w = e.world();
    GameObject& spinner = w.create("spinner");
    spinner.setPosition({-5, 3, 0});
    eng::Tween::RotateBy(spinner).z(1).time(2).loop(eng::LoopType::loop).ease(eng::Ease::linear);

    GameObject& mover = w.create("mover");
    mover.setPosition({-6, -4, 0});
    eng::Tween::Move(mover)
        .x(6)
        .y(-3)
        .time(1.7f)
        .ease(eng::Ease::easeInOutBounce)
        .loop(eng::LoopType::pingPong);

    GameObject& scaler = w.create("scaler");
    scaler.add<eng::SpriteRenderer>(eng::Sprite{"s", {1, 1}});
    eng::Tween::Scale(scaler)
        .x(2)
        .y(0.5f)
        .time(0.9f)
        .ease(eng::Ease::easeOutElastic)
        .loop(eng::LoopType::loop);
    eng::Tween::Fade(scaler).alpha(0).time(2.3f).ease(eng::Ease::easeInOutQuad).loop(eng::LoopType::pingPong);

    GameObject& arm = w.create("arm");
    arm.setPosition({3, 2, 0});
    arm.setLocalScale({1.5f, 1.5f, 1});
    eng::Tween::Rotate(arm).z(270).time(4).ease(eng::Ease::easeInOutCubic).loop(eng::LoopType::pingPong);
    GameObject& hand = w.create("hand", &arm);
    hand.setLocalPosition({1, 0, 0});
    eng::Tween::Move(hand)
        .x(2)
        .local()
        .time(0.6f)
        .ease(eng::Ease::easeInOutBack)
        .loop(eng::LoopType::pingPong);
    GameObject& finger = w.create("finger", &hand);
    finger.setLocalPosition({0.5f, 0.5f, 0});
    eng::Tween::RotateBy(finger).z(-2).speed(300).ease(eng::Ease::easeInExpo);

    GameObject& basket = w.create("basket");
    basket.setPosition({1, 0, 0});
    basket.add<eng::BoxCollider>(eng::Vec2{1.5f, 6});
    basket.add<eng::SpriteRenderer>(eng::Sprite{"basket", {1.5f, 6}}, 1);
    basket.add<Basket>();

    // Dragged by the test; follows the pointer with its own drag step.
    GameObject& handle = w.create("handle");
    handle.setPosition({-3, -1, 0});
    handle.add<eng::BoxCollider>(eng::Vec2{1, 1});
    handle.add<eng::SpriteRenderer>(eng::Sprite{"handle", {1, 1}}, 5);
    struct Follow : eng::Behaviour {
        void OnMouseDrag() override {
            eng::Vec2 p = eng::Engine::current().pointerWorld();
            gameObject().setPosition({p.x, p.y, 0});
        }
    };
    handle.add<Follow>();

    w.create("conductor").add<Conductor>();
}

// FNV-1a over the rounded values.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    void value(float v) {
        long long q = std::llround(static_cast<double>(v) * 1000.0);
        bytes(&q, sizeof q);
    }
    void text(const std::string& s) { bytes(s.data(), s.size()); }
};

std::uint64_t hashWorld(const eng::World& w, std::string* summary) {
    Hasher hs;
    std::ostringstream out;
    for (const GameObject* o : w.objects()) {
        if (o->destroyed()) continue;
        eng::Vec3 p = o->position(), e = o->localEulerAngles(), s = o->localScale();
        float a = eng::alphaOf(*o);
        hs.text(o->name);
        for (float v : {p.x, p.y, p.z, e.x, e.y, e.z, s.x, s.y, s.z, a}) hs.value(v);
        char line[200];
        std::snprintf(line, sizeof line, "%-10s pos %8.3f %8.3f  rot %9.3f  scale %6.3f %6.3f  alpha %5.3f\n",
                      o->name.c_str(), p.x, p.y, e.z, s.x, s.y, a);
        out << line;
    }
    if (summary) *summary = out.str();
    return hs.h;
}

std::uint64_t runGoldenScene(std::string* summary, int* contacts) {
    eng::Engine engine;
    engine.random().seed(20240611);
    eng::Headless h(engine);
    engine.registerScene("golden", buildGoldenScene);
    engine.loadSceneNow("golden");
    h.frames(60);
    // Drag the handle across the basket and back, then let everything run on.
    h.press({-3, -1});
    h.dragTo({4, 1}, 1.5);
    h.dragTo({-2, 2}, 1.0);
    h.release();
    h.frames(kFrames - static_cast<int>(engine.frameCount()));
    if (contacts) *contacts = eng::FindObjectOfType<Basket>()->contacts;
    return hashWorld(engine.world(), summary);
}

TEST(Golden, FixedSceneEndsWhereItAlwaysHas) {
    std::string summary;
    int contacts = 0;
    std::uint64_t got = runGoldenScene(&summary, &contacts);
    EXPECT_GT(contacts, 0) << "the scene should exercise trigger contacts";
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%016llx", static_cast<unsigned long long>(got));
    EXPECT_EQ(got, kGoldenHash) << "new hash " << hex << " after " << kFrames << " frames, " << contacts
                                << " contacts:\n"
                                << summary;
}

TEST(Golden, RunsAreRepeatable) {
    EXPECT_EQ(runGoldenScene(nullptr, nullptr), runGoldenScene(nullptr, nullptr));
}

}  // namespace
