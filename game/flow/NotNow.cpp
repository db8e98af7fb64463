#include "game/flow/NotNow.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/verbs.hpp"
#include "engine/media/audio.hpp"
#include "engine/tween/tween.hpp"

eng::GameObject* NotNow::shaken() {
    if (shows)
        if (eng::GameObject* o = shows()) return o;
    return &gameObject();
}

void NotNow::OnMouseDown() {
    if (usableNow && usableNow(gameObject())) return;
    ++answers_;
    eng::PlaySound("notNowSound");
    if (wiggling_) return;  // the wiggle under way carries on; it ends at rest
    eng::GameObject* o = shaken();
    restZ_ = o->localEulerAngles().z;
    wiggling_ = true;
    shaking_ = o->id();
    running_ = StartCoroutine(wiggle(shaking_));
}

// A wiggle left half done (the object put away mid-wiggle) leaves the object at rest.
void NotNow::OnDisable() {
    if (!wiggling_) return;
    if (eng::GameObject* o = eng::Engine::current().world().resolve(shaking_)) {
        eng::Vec3 e = o->localEulerAngles();
        o->setLocalEulerAngles({e.x, e.y, restZ_});
    }
    wiggling_ = false;
}

// A shake of the head: there and back twice, smaller each time, ending where it began.
eng::Routine NotNow::wiggle(eng::ObjectId shaken) {
    for (const float swing : {kWiggleDegrees, -kWiggleDegrees, kWiggleDegrees * 0.5f, 0.0f}) {
        eng::GameObject* o = eng::Engine::current().world().resolve(shaken);
        if (!o) break;
        eng::Tween::Rotate(*o).local().z(restZ_ + swing).time(static_cast<float>(kWiggleLeg));
        co_await eng::Wait(kWiggleLeg);
    }
    if (eng::GameObject* o = eng::Engine::current().world().resolve(shaken)) {
        eng::Vec3 e = o->localEulerAngles();
        o->setLocalEulerAngles({e.x, e.y, restZ_});
    }
    wiggling_ = false;
}
