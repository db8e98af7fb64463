/*
 * Runs tweens held in reusable slots. make claims a slot and returns a builder that edits it in
 * place; update then waits out the delay, captures the start through begin, and writes
 * interpolated values to the object through apply. Stopping or finishing a tween only clears its
 * live flag, and the end of update is the one place where slots go back to the free list. Ids pair
 * a slot index with a generation, so an old id or builder has no effect on a later tween in the
 * same slot.
 */
#include "engine/tween/tween.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/media/sprite.hpp"
#include "engine/ui/ui.hpp"

namespace eng {

// Null for an id whose tween has ended or whose slot has been reused. The pointer holds only until
// slots_ grows, so callers look it up afresh each time.
TweenManager::Data* TweenManager::data(TweenId id) {
    if (id.index >= slots_.size()) return nullptr;
    Data& d = slots_[id.index];
    return (d.live && d.generation == id.generation) ? &d : nullptr;
}

TweenBuilder& TweenBuilder::x(float v) {
    // The flag tells an axis set to 0 from one never named; begin changes only flagged axes. For
    // RotateBy the value is in whole turns.
    if (auto* d = manager_->data(id_)) d->has[0] = true, d->value.x = v;
    return *this;
}
TweenBuilder& TweenBuilder::y(float v) {
    if (auto* d = manager_->data(id_)) d->has[1] = true, d->value.y = v;
    return *this;
}
TweenBuilder& TweenBuilder::z(float v) {
    if (auto* d = manager_->data(id_)) d->has[2] = true, d->value.z = v;
    return *this;
}
TweenBuilder& TweenBuilder::to(Vec3 v) {
    return x(v.x).y(v.y).z(v.z);
}
TweenBuilder& TweenBuilder::alpha(float a) {
    // Fade keeps its alpha in the x component throughout.
    return x(a);
}
TweenBuilder& TweenBuilder::time(float seconds) {
    // Clearing speed lets a time given after a speed win; otherwise begin would replace the
    // duration.
    if (auto* d = manager_->data(id_)) d->duration = seconds, d->speed = 0.0f;
    return *this;
}
TweenBuilder& TweenBuilder::speed(float s) {
    if (auto* d = manager_->data(id_)) d->speed = s;
    return *this;
}
TweenBuilder& TweenBuilder::ease(Ease e) {
    if (auto* d = manager_->data(id_)) d->ease = e;
    return *this;
}
TweenBuilder& TweenBuilder::loop(LoopType l) {
    if (auto* d = manager_->data(id_)) d->loopType = l;
    return *this;
}
TweenBuilder& TweenBuilder::local(bool on) {
    // Set this before the tween starts: begin captures from in the space chosen here, and apply
    // writes back using the same flag.
    if (auto* d = manager_->data(id_)) d->local = on;
    return *this;
}
TweenBuilder& TweenBuilder::delay(float seconds) {
    if (auto* d = manager_->data(id_)) d->delay = seconds;
    return *this;
}
TweenBuilder& TweenBuilder::onComplete(std::function<void()> f) {
    if (auto* d = manager_->data(id_)) d->complete = std::move(f);
    return *this;
}

TweenManager::TweenManager() {
    constexpr std::size_t kRoom = 256;
    slots_.reserve(kRoom);
    free_.reserve(kRoom);
    active_.reserve(kRoom);
}

TweenBuilder TweenManager::make(TweenKind kind, GameObject& obj) {
    std::uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Data& d = slots_[index];
    // Read before the reset below, which would zero it. A new slot starts at generation 1, so a
    // default TweenId cannot match it.
    std::uint32_t gen = d.generation + 1;
    d = Data{};
    d.generation = gen;
    d.kind = kind;
    d.target = obj.id();
    d.world = &obj.world();
    d.live = true;
    d.order = nextOrder_++;
    active_.push_back(index);
    return TweenBuilder(*this, TweenId{index, gen});
}

namespace {

// Reads the property in the same space that apply writes. Scale has only the local form, so the
// local flag has no effect on it.
Vec3 current(TweenKind kind, bool local, const GameObject& obj) {
    switch (kind) {
        case TweenKind::Move:
            return local ? obj.localPosition() : obj.position();
        case TweenKind::Rotate:
        case TweenKind::RotateBy:
            return local ? obj.localEulerAngles() : obj.eulerAngles();
        case TweenKind::Scale:
            return obj.localScale();
        case TweenKind::Fade:
            return {alphaOf(obj), 0.0f, 0.0f};
    }
    return {};
}

}  // namespace

void TweenManager::begin(Data& d, GameObject& obj) {
    d.started = true;
    d.from = current(d.kind, d.local, obj);
    // Axes not named stay equal to the start, so they add nothing to the distance.
    d.end = d.from;
    float* endv[3] = {&d.end.x, &d.end.y, &d.end.z};
    const float vals[3] = {d.value.x, d.value.y, d.value.z};
    // RotateBy adds to the captured angle: from 10 degrees, a value of 0.25 ends at 100. The other
    // kinds take the value as the target itself.
    for (int i = 0; i < 3; ++i) {
        if (!d.has[i]) continue;
        *endv[i] = d.kind == TweenKind::RotateBy ? *endv[i] + vals[i] * 360.0f : vals[i];
    }
    // Drops any y or z given to a fade, so the distance and the from == end test see alpha alone.
    if (d.kind == TweenKind::Fade) d.end.y = d.end.z = 0.0f;
    if (d.speed > 0.0f) {
        // A move of 6 units at speed 2 lasts 3 s. No distance gives duration 0, which update
        // finishes at once.
        float distance = (d.end - d.from).length();
        d.duration = distance / d.speed;
    }
}

// Writes all three components, so unnamed axes are set back to their captured values on each
// frame, over changes made elsewhere in the meantime.
void TweenManager::apply(Data& d, GameObject& obj, float progress) {
    Vec3 v = lerp(d.from, d.end, progress);
    switch (d.kind) {
        case TweenKind::Move:
            d.local ? obj.setLocalPosition(v) : obj.setPosition(v);
            break;
        case TweenKind::Rotate:
        case TweenKind::RotateBy:
            d.local ? obj.setLocalEulerAngles(v) : obj.setEulerAngles(v);
            break;
        case TweenKind::Scale:
            obj.setLocalScale(v);
            break;
        case TweenKind::Fade:
            setAlphaRecursive(obj, v.x);
            break;
    }
}

namespace {
// A leg counts as done this close to its duration (see the design note on frame-time sums).
constexpr double kLegTolerance = 1e-6;

// Ends a tween and runs its completion callback. The callback is moved out first: it may make new
// tweens, which can move the slot storage.
template <class D>
void finish(D& d) {
    // Cleared before the callback runs, so code in it already sees this tween as ended.
    d.live = false;
    auto callback = std::move(d.complete);
    // A moved-from std::function may still hold something, so it is emptied explicitly.
    d.complete = nullptr;
    if (callback) callback();
}
}  // namespace

void TweenManager::update(float dt) {
    // Tweens made by completion callbacks join the list and run from the next frame on.
    std::size_t count = active_.size();
    for (std::size_t k = 0; k < count; ++k) {
        Data& d = slots_[active_[k]];
        // Skips tweens stopped earlier in this same pass, for instance by another tween's
        // callback.
        if (!d.live) continue;
        GameObject* obj = d.world->resolve(d.target);
        if (!obj) {
            d.live = false;  // its object is gone: end silently
            continue;
        }
        float step = dt;
        if (!d.started) {
            if (d.delay > 0.0f) {
                // Made this frame with a delay: negative from now on, counting down from the next frame.
                d.delay = -d.delay;
                continue;
            }
            // With a delay of 0.5 and frames of 0.2, the value goes -0.5, -0.3, -0.1, then 0.1:
            // the tween starts on that frame with a step of 0.1.
            if (d.delay < 0.0f) {
                d.delay += dt;
                if (d.delay < -static_cast<float>(kLegTolerance)) continue;
                step = std::max(0.0f, d.delay);  // the part of this frame past the delay counts
                d.delay = 0.0f;
            } else {
                step = 0.0f;  // made this frame: capture now, advance from the next frame
            }
            // The start value is captured once the delay is over.
            begin(d, *obj);
        }
        // No time (or too little to count legs in) or nothing to do: done at once.
        const bool noTime = d.duration <= kLegTolerance;
        // A looping tween with no distance stays live and rewrites its value each frame, but one
        // with no time ends even when looping, as the leg count below divides by the duration.
        if (noTime || d.from == d.end) {
            apply(d, *obj, 1.0f);
            if (d.loopType == LoopType::none || noTime) finish(d);
            continue;
        }
        d.elapsed += step;
        if (d.elapsed >= d.duration - kLegTolerance) {
            if (d.loopType == LoopType::none) {
                apply(d, *obj, 1.0f);
                // d must not be used after this call, since the callback may have grown slots_.
                finish(d);
                continue;
            }
            // Whole legs at once (a long frame may cover many), keeping the leftover.
            double legs = std::floor((d.elapsed + kLegTolerance) / d.duration);
            d.elapsed = std::max(0.0, d.elapsed - legs * d.duration);
            // Each leg flips the direction, so an even number cancels out.
            if (d.loopType == LoopType::pingPong && std::fmod(legs, 2.0) == 1.0) d.backward = !d.backward;
        }
        float t = static_cast<float>(d.elapsed / d.duration);
        float p = d.backward ? evaluate(d.ease, 1.0f - t) : evaluate(d.ease, t);
        apply(d, *obj, p);
    }
    // Free the slots of finished tweens, keeping creation order.
    std::erase_if(active_, [&](std::uint32_t i) {
        if (slots_[i].live) return false;
        slots_[i].complete = nullptr;
        // Freed only as the index leaves active_, so a slot is never listed there twice.
        free_.push_back(i);
        return true;
    });
}

// Leaves active_ untouched, so a callback may call this while update walks the list. Completion
// callbacks of stopped tweens do not run.
void TweenManager::stopAll(const GameObject& obj) {
    for (std::uint32_t i : active_) {
        Data& d = slots_[i];
        if (d.live && d.target == obj.id()) d.live = false;
    }
}

void TweenManager::stop(TweenId id) {
    if (auto* d = data(id)) d->live = false;
}

// Tweens still waiting out their delay count too.
bool TweenManager::isTweening(const GameObject& obj) const {
    return std::any_of(active_.begin(), active_.end(),
                       [&](std::uint32_t i) { return slots_[i].live && slots_[i].target == obj.id(); });
}

bool TweenManager::running(TweenId id) const {
    return id.index < slots_.size() && slots_[id.index].live && slots_[id.index].generation == id.generation;
}

// Counts live flags because active_ keeps stopped tweens until the next update.
std::size_t TweenManager::count() const {
    return static_cast<std::size_t>(
        std::count_if(active_.begin(), active_.end(), [&](std::uint32_t i) { return slots_[i].live; }));
}

void TweenManager::clear() {
    for (std::uint32_t i : active_) slots_[i].live = false;
    // With nothing live, this pass runs no callbacks and only frees the slots.
    update(0.0f);
}

void setAlphaRecursive(GameObject& obj, float alpha) {
    for (const auto& c : obj.components()) {
        if (c->destroyed()) continue;
        if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) s->color.a = alpha;
        if (auto* i = dynamic_cast<UIImage*>(c.get())) i->color.a = alpha;
        if (auto* t = dynamic_cast<UIText*>(c.get())) t->color.a = alpha;
    }
    for (GameObject* ch : obj.children()) setAlphaRecursive(*ch, alpha);
}

// Looks at this object alone, so when a fade starts, children with a different alpha jump to this
// one's value.
float alphaOf(const GameObject& obj) {
    if (auto* s = obj.get<SpriteRenderer>()) return s->color.a;
    if (auto* i = obj.get<UIImage>()) return i->color.a;
    if (auto* t = obj.get<UIText>()) return t->color.a;
    return 1.0f;
}

namespace Tween {
TweenBuilder Move(GameObject& obj) {
    return Engine::current().tweens().make(TweenKind::Move, obj);
}
TweenBuilder Rotate(GameObject& obj) {
    return Engine::current().tweens().make(TweenKind::Rotate, obj);
}
TweenBuilder RotateBy(GameObject& obj) {
    return Engine::current().tweens().make(TweenKind::RotateBy, obj);
}
TweenBuilder Scale(GameObject& obj) {
    return Engine::current().tweens().make(TweenKind::Scale, obj);
}
TweenBuilder Fade(GameObject& obj) {
    return Engine::current().tweens().make(TweenKind::Fade, obj);
}
void StopAll(GameObject& obj) {
    Engine::current().tweens().stopAll(obj);
}
bool IsTweening(const GameObject& obj) {
    return Engine::current().tweens().isTweening(obj);
}
}  // namespace Tween

}  // namespace eng
