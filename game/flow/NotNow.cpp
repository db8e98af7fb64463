#include "game/flow/NotNow.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/verbs.hpp"
#include "engine/media/audio.hpp"
#include "engine/tween/tween.hpp"

void NotNow::OnMouseDown() {
    if (usableNow && usableNow(gameObject())) return;
    ++answers_;
    eng::PlaySound("notNowSound");
    if (wiggling_) return;  // the wiggle under way carries on; it ends at rest
    restZ_ = gameObject().localEulerAngles().z;
    wiggling_ = true;
    running_ = StartCoroutine(wiggle());
}

// A wiggle left half done (the object put away mid-wiggle) leaves the object at rest.
void NotNow::OnDisable() {
    if (!wiggling_) return;
    eng::Vec3 e = gameObject().localEulerAngles();
    gameObject().setLocalEulerAngles({e.x, e.y, restZ_});
    wiggling_ = false;
}

// A shake of the head: there and back twice, smaller each time, ending where it began.
eng::Routine NotNow::wiggle() {
    for (const float swing : {kWiggleDegrees, -kWiggleDegrees, kWiggleDegrees * 0.5f, 0.0f}) {
        eng::Tween::Rotate(gameObject()).local().z(restZ_ + swing).time(static_cast<float>(kWiggleLeg));
        co_await eng::Wait(kWiggleLeg);
    }
    eng::Vec3 e = gameObject().localEulerAngles();
    gameObject().setLocalEulerAngles({e.x, e.y, restZ_});
    wiggling_ = false;
}
