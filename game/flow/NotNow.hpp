// "Not now": the gentle answer of something touchable that cannot be used at the moment (an item that is
// not on the shopping list, a tool whose turn has not come). A press on it gives a short wiggle and a soft
// sound (the AudioSource of "notNowSound", when the scene has one) and nothing else: no wrong-entry sign,
// nothing taken away.
//
// `usableNow` says when the object is in use after all (a listed item, a tool whose turn it is): then the
// object's own scripts answer and this one stays silent. Unset, the object is never usable.
//
// `shows` names the object that wiggles when it is not this one: a tool whose own collider is off until
// its turn takes its touches through a catcher object of its own, and the tool is what the child sees
// shake.
#pragma once

#include <functional>

#include "engine/core/behaviour.hpp"

class NotNow : public eng::Behaviour {
  public:
    std::function<bool(const eng::GameObject&)> usableNow;
    std::function<eng::GameObject*()> shows;  // unset or null: this object

    void OnMouseDown() override;
    void OnDisable() override;

    int answers() const { return answers_; }  // the not-now answers given so far

    static constexpr float kWiggleDegrees = 8.0f;
    static constexpr double kWiggleLeg = 0.06;

  private:
    eng::Routine wiggle(eng::ObjectId shaken);
    eng::GameObject* shaken();

    eng::RoutineId running_{};
    eng::ObjectId shaking_{};
    float restZ_ = 0.0f;
    bool wiggling_ = false;
    int answers_ = 0;
};
