/*
 * Steps an Engine without a window and feeds it input between steps. Every way of advancing time
 * ends in stepOnce, so the recorder and the after-frame callback see each frame. Pointer calls
 * convert a world point with the current camera, queue the event and step one frame; pointer_
 * keeps the last point for the next drag or release.
 */
#include "engine/backend/headless/headless.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/backend/headless/replay.hpp"
#include "engine/ui/ui.hpp"

namespace eng {

Headless::Headless(Engine& engine, double frameTime) : engine_(engine), frameTime_(frameTime) {}

void Headless::stepOnce(double dt) {
    // Must run before the step, while the input is still queued. The clock starts afterwards, so
    // lastStep_ leaves recording out.
    if (recorder_) recorder_->beforeStep(engine_, dt);
    const auto start = std::chrono::steady_clock::now();
    engine_.step(dt);
    lastStep_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (afterFrame_) afterFrame_();
}

void Headless::frames(int n) {
    for (int i = 0; i < n; ++i) stepOnce(frameTime_);
}

void Headless::frameOf(double dt) {
    stepOnce(dt);
}

void Headless::run(double seconds) {
    // Whole frames, then a last shorter one: the game time advances by exactly `seconds`.
    double left = seconds;
    // The tolerance keeps rounding residue from adding a sliver of a frame. At 1/60, run(0.04)
    // steps two whole frames and one of about 0.0067.
    while (left > 1e-9) {
        double dt = std::min(frameTime_, left);
        stepOnce(dt);
        left -= dt;
    }
}

// `done` is tested before the limit, so success on the last allowed frame still counts.
bool Headless::runUntil(const std::function<bool()>& done, double maxSeconds) {
    double t = 0.0;
    while (!done()) {
        if (t >= maxSeconds) return false;
        stepOnce(frameTime_);
        t += frameTime_;
    }
    return true;
}

void Headless::press(Vec2 world) {
    pointer_ = world;
    down_ = true;
    engine_.input().push({PointerEvent::Kind::Down, engine_.camera().worldToScreen(world)});
    frames(1);
}

void Headless::moveTo(Vec2 world) {
    pointer_ = world;
    engine_.input().push({PointerEvent::Kind::Move, engine_.camera().worldToScreen(world)});
    frames(1);
}

void Headless::release() {
    down_ = false;
    engine_.input().push({PointerEvent::Kind::Up, engine_.camera().worldToScreen(pointer_)});
    frames(1);
}

void Headless::dragTo(Vec2 world, double seconds) {
    Vec2 from = pointer_;
    // Taking off 1e-9 keeps a quotient just above a whole number from costing another frame: 0.5 s
    // at 1/60 gives 30 steps. Zero seconds still takes one step, straight to the target.
    int steps = std::max(1, static_cast<int>(std::ceil(seconds / frameTime_ - 1e-9)));
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        moveTo({from.x + (world.x - from.x) * t, from.y + (world.y - from.y) * t});
    }
}

void Headless::dragPath(const std::vector<Vec2>& points, double secondsPerSegment) {
    if (points.empty()) return;
    press(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) dragTo(points[i], secondsPerSegment);
    release();
}

void Headless::tap(Vec2 world) {
    press(world);
    release();
}

void Headless::holdBack(bool held) {
    engine_.input().setBackKey(held);
}

bool Headless::tapButton(const std::string& name) {
    GameObject* o = engine_.world().find(name);
    if (!o) return false;
    auto* b = o->get<UIButton>();
    if (!b) return false;
    Rect r = b->worldBounds();
    tap({(r.minX + r.maxX) * 0.5f, (r.minY + r.maxY) * 0.5f});
    return true;
}

}  // namespace eng
