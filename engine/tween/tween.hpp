// The tweening facility: move, rotate, rotate-by, scale and fade of scene objects.
//
// Design note
// - A small vocabulary, built fluently:  Tween::Move(obj).y(-2.36f).speed(2).ease(Ease::easeInOutBounce);
//   The builder writes straight into the tween's slot; nothing needs to be "committed".
// - Defaults: 1 s, easeOutExpo, runs once, world coordinates. Axes not named keep their values.
// - The start value is captured when the tween first runs (the tween phase of the frame it was made in),
//   not when it is built; in that frame it does not advance, so it lasts exactly its duration after it
//   was made. A delay counts from that frame; the start value is captured when the delay is over.
// - Speed instead of time: duration = distance / speed, computed at that capture. Distance: Euclidean
//   length of the change for move and scale, of the angle change in degrees for rotate, whole turns x 360
//   for rotate-by, the alpha change for fade. A zero distance or duration finishes at once, no division.
// - Loops: `loop` restarts from the start value; `pingPong` goes to the target and back, each leg the full
//   duration, the way back time-mirrored (the easing runs backwards). Leftover frame time carries into
//   the next leg, so loops do not drift. A leg ends when its time is reached to within a microsecond,
//   so a tween of 1 s at 60 fps ends on the 60th frame after its start.
// - Move and rotate act on world values unless `local()` is asked; scale acts on the local scale; fade
//   sets the alpha of the sprites, UI images and texts of the object and all its children.
// - A tween is bound to its object: when the object is destroyed the tween ends silently. Stopping all
//   tweens on an object leaves it where they had brought it and touches nothing else.
// - Tweens on one object run in the order they were made; a later one wins on a shared property.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/tween/easing.hpp"

namespace eng {

enum class LoopType { none, loop, pingPong };
enum class TweenKind { Move, Rotate, RotateBy, Scale, Fade };

struct TweenId {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
    friend bool operator==(TweenId, TweenId) = default;
};

class TweenManager;

class TweenBuilder {
  public:
    TweenBuilder(TweenManager& m, TweenId id) : manager_(&m), id_(id) {}
    TweenBuilder& x(float v);
    TweenBuilder& y(float v);
    TweenBuilder& z(float v);
    TweenBuilder& to(Vec3 v);
    TweenBuilder& alpha(float a);
    TweenBuilder& time(float seconds);
    TweenBuilder& speed(float unitsPerSecond);
    TweenBuilder& ease(Ease e);
    TweenBuilder& loop(LoopType l);
    TweenBuilder& local(bool on = true);
    TweenBuilder& delay(float seconds);
    TweenBuilder& onComplete(std::function<void()> f);
    TweenId id() const { return id_; }

  private:
    TweenManager* manager_;
    TweenId id_;
};

class TweenManager {
  public:
    // With room for more tweens at once than a scene makes, so that making one in play allocates nothing
    // (finished tweens' slots are reused).
    TweenManager();
    TweenBuilder make(TweenKind kind, GameObject& obj);
    // Advances every tween by `dt` seconds.
    void update(float dt);
    void stopAll(const GameObject& obj);
    void stop(TweenId id);
    bool isTweening(const GameObject& obj) const;
    bool running(TweenId id) const;
    std::size_t count() const;
    void clear();

  private:
    friend class TweenBuilder;
    struct Data {
        TweenKind kind = TweenKind::Move;
        ObjectId target{};
        World* world = nullptr;
        bool has[3] = {false, false, false};
        Vec3 value{};
        float duration = 1.0f;
        float speed = 0.0f;  // > 0: duration from distance
        float delay = 0.0f;
        Ease ease = Ease::easeOutExpo;
        LoopType loopType = LoopType::none;
        bool local = false;
        std::function<void()> complete;
        // running state
        bool live = false;
        bool started = false;
        bool backward = false;  // second leg of a ping-pong
        Vec3 from{};
        Vec3 end{};
        // Seconds into the current leg, summed in double: float sums of frame times fall short of whole
        // seconds and would end tweens a frame late.
        double elapsed = 0.0;
        std::uint32_t generation = 0;
        std::uint64_t order = 0;
    };
    Data* data(TweenId id);
    void begin(Data& d, GameObject& obj);
    void apply(Data& d, GameObject& obj, float progress);

    std::vector<Data> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;  // slots in creation order
    std::uint64_t nextOrder_ = 1;
};

// Script-facing entry points on the running engine's tween manager.
namespace Tween {
TweenBuilder Move(GameObject& obj);
TweenBuilder Rotate(GameObject& obj);
TweenBuilder RotateBy(GameObject& obj);
TweenBuilder Scale(GameObject& obj);
TweenBuilder Fade(GameObject& obj);
void StopAll(GameObject& obj);
bool IsTweening(const GameObject& obj);
}  // namespace Tween

// Sets the alpha of every sprite, UI image and text of `obj` and its descendants.
void setAlphaRecursive(GameObject& obj, float alpha);
// The alpha of the object's first sprite / image / text (1 when it has none).
float alphaOf(const GameObject& obj);

}  // namespace eng
