// The broad phase finds exactly the overlapping pairs that a test of every pair finds, whatever the
// layout: boxes spread evenly, a few huge boxes among small ones, everything stacked on one spot, a long
// row, boxes scattered thinly over a vast area, rotated and scaled children, boxes that only touch, and
// more than one collider on an object. Each layout runs a few frames with every box moved in between;
// the enters and exits the behaviours hear are compared with the brute-force difference of overlaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/physics/physics.hpp"

namespace {

// (self, other, enter) as heard by the behaviours, by object index.
using Heard = std::multiset<std::tuple<int, int, bool>>;

class Listener : public eng::Behaviour {
  public:
    Listener(int index, Heard* heard, const std::vector<eng::GameObject*>* objects)
        : index_(index), heard_(heard), objects_(objects) {}
    void OnTriggerEnter(eng::GameObject& other) override { heard_->insert({index_, indexOf(other), true}); }
    void OnTriggerExit(eng::GameObject& other) override { heard_->insert({index_, indexOf(other), false}); }

  private:
    int indexOf(const eng::GameObject& o) const {
        auto it = std::find(objects_->begin(), objects_->end(), &o);
        return it == objects_->end() ? -1 : static_cast<int>(it - objects_->begin());
    }
    int index_;
    Heard* heard_;
    const std::vector<eng::GameObject*>* objects_;
};

struct Box {
    float x, y, w, h;
    bool trigger;
};

struct Layout {
    std::string name;
    std::function<std::vector<Box>(std::mt19937&)> boxes;
    float jitter;         // how far boxes move between frames
    bool transformed;     // boxes are children of rotated, scaled parents
    bool secondCollider;  // every third object carries a second, offset collider
};

float uniform(std::mt19937& rng, float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
}

std::vector<Box> spread(std::mt19937& rng) {
    std::vector<Box> out;
    for (int i = 0; i < 300; ++i)
        out.push_back({uniform(rng, -15, 15), uniform(rng, -10, 10), uniform(rng, 0.2f, 1.0f),
                       uniform(rng, 0.2f, 1.0f), i % 2 == 0});
    return out;
}

std::vector<Box> mixedSizes(std::mt19937& rng) {
    std::vector<Box> out = spread(rng);
    out.resize(200);
    for (int i = 0; i < 10; ++i)
        out.push_back({uniform(rng, -15, 15), uniform(rng, -10, 10), uniform(rng, 10, 40),
                       uniform(rng, 2, 20), i % 3 == 0});
    return out;
}

std::vector<Box> stacked(std::mt19937&) {
    std::vector<Box> out;
    for (int i = 0; i < 100; ++i) out.push_back({1.0f, 2.0f, 0.5f, 0.5f, i % 4 == 0});
    return out;
}

std::vector<Box> row(std::mt19937& rng) {
    std::vector<Box> out;
    for (int i = 0; i < 200; ++i)
        out.push_back({static_cast<float>(i) * 0.4f, uniform(rng, -0.1f, 0.1f), 0.5f, 0.3f, i % 5 == 0});
    return out;
}

std::vector<Box> sparse(std::mt19937& rng) {
    std::vector<Box> out;
    for (int i = 0; i < 100; ++i)
        out.push_back({uniform(rng, -5e4f, 5e4f), uniform(rng, -5e4f, 5e4f), 1.0f, 1.0f, true});
    // A tight cluster among them.
    for (int i = 0; i < 40; ++i)
        out.push_back({uniform(rng, 0, 3), uniform(rng, 0, 3), 0.8f, 0.8f, i % 2 == 0});
    return out;
}

std::vector<Box> touching(std::mt19937&) {
    // Unit boxes on a unit lattice: neighbours share an edge or a corner, and points sit on corners.
    std::vector<Box> out;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            out.push_back({static_cast<float>(x), static_cast<float>(y), 1, 1, (x + y) % 2 == 0});
    for (int i = 0; i < 10; ++i)
        out.push_back({0.5f + static_cast<float>(i % 5), 0.5f + static_cast<float>(i / 5), 0, 0, true});
    return out;
}

std::vector<Box> noTriggers(std::mt19937& rng) {
    std::vector<Box> out = spread(rng);
    for (Box& b : out) b.trigger = false;
    return out;
}

class BroadPhase : public ::testing::TestWithParam<Layout> {};

TEST_P(BroadPhase, HearsExactlyTheOverlapsThatEveryPairTestFinds) {
    const Layout& layout = GetParam();
    std::mt19937 rng(7);
    const std::vector<Box> boxes = layout.boxes(rng);

    eng::Engine engine;
    Heard heard;
    std::vector<eng::GameObject*> objects;
    std::vector<eng::BoxCollider*> colliders;
    std::vector<int> ownerOf;  // collider -> object index
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        eng::GameObject* parent = nullptr;
        if (layout.transformed) {
            parent = &engine.world().create("parent");
            parent->setPosition({uniform(rng, -3, 3), uniform(rng, -3, 3), 0});
            parent->setEulerAngles({0, 0, uniform(rng, -180, 180)});
            parent->setLocalScale({uniform(rng, 0.5f, 2.0f), uniform(rng, 0.5f, 2.0f), 1});
        }
        eng::GameObject& o = engine.world().create("box", parent);
        o.setPosition({b.x, b.y, 0});
        if (layout.transformed) o.setLocalEulerAngles({0, 0, uniform(rng, -90, 90)});
        colliders.push_back(&o.add<eng::BoxCollider>(eng::Vec2{b.w, b.h}, b.trigger));
        ownerOf.push_back(static_cast<int>(i));
        if (layout.secondCollider && i % 3 == 0) {
            colliders.push_back(&o.add<eng::BoxCollider>(eng::Vec2{b.w, b.h}, !b.trigger, eng::Vec2{b.w, 0}));
            ownerOf.push_back(static_cast<int>(i));
        }
        objects.push_back(&o);
    }
    for (std::size_t i = 0; i < objects.size(); ++i)
        objects[i]->add<Listener>(static_cast<int>(i), &heard, &objects);

    // Every overlapping pair of colliders of different objects with a trigger among them.
    auto overlapping = [&] {
        std::set<std::pair<std::size_t, std::size_t>> out;
        for (std::size_t i = 0; i < colliders.size(); ++i)
            for (std::size_t j = i + 1; j < colliders.size(); ++j) {
                if (ownerOf[i] == ownerOf[j]) continue;
                if (!colliders[i]->isTrigger && !colliders[j]->isTrigger) continue;
                if (colliders[i]->worldBounds().overlaps(colliders[j]->worldBounds())) out.insert({i, j});
            }
        return out;
    };

    std::set<std::pair<std::size_t, std::size_t>> before;
    std::size_t overlapsSeen = 0;
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(layout.name + ", frame " + std::to_string(frame));
        const auto now = overlapping();
        overlapsSeen += now.size();
        Heard expected;
        for (const auto& [i, j] : now)
            if (!before.count({i, j})) {
                expected.insert({ownerOf[i], ownerOf[j], true});
                expected.insert({ownerOf[j], ownerOf[i], true});
            }
        for (const auto& [i, j] : before)
            if (!now.count({i, j})) {
                expected.insert({ownerOf[i], ownerOf[j], false});
                expected.insert({ownerOf[j], ownerOf[i], false});
            }
        heard.clear();
        engine.step(1.0 / 60.0);
        EXPECT_EQ(heard, expected);
        EXPECT_EQ(engine.physics().contactCount(), now.size());
        before = now;
        for (eng::GameObject* o : objects) {
            eng::Vec3 p = o->position();
            o->setPosition({p.x + uniform(rng, -layout.jitter, layout.jitter),
                            p.y + uniform(rng, -layout.jitter, layout.jitter), 0});
        }
    }
    if (layout.name != "no_triggers") {
        EXPECT_GT(overlapsSeen, 0u) << "the layout should make contacts";
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BroadPhase,
                         ::testing::Values(Layout{"spread", spread, 0.3f, false, false},
                                           Layout{"mixed_sizes", mixedSizes, 0.5f, false, false},
                                           Layout{"stacked", stacked, 0.2f, false, false},
                                           Layout{"row", row, 0.1f, false, false},
                                           Layout{"sparse", sparse, 0.5f, false, false},
                                           Layout{"touching", touching, 0.0f, false, false},
                                           Layout{"transformed", spread, 0.3f, true, false},
                                           Layout{"two_colliders", spread, 0.3f, false, true},
                                           Layout{"no_triggers", noTriggers, 0.3f, false, false}),
                         [](const ::testing::TestParamInfo<Layout>& info) { return info.param.name; });

}  // namespace
