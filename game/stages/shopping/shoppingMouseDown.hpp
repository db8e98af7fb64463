// The aisle's arrow buttons "back" and "next": while one is held the aisle "Bgs" slides towards its start
// (x 0) or its far end (x -86) and the customer walks; letting go stops both where they are. A quick tap
// (let go within kQuickTap seconds) carries the aisle on to a useful step, kTapStep from where the press
// began (a bay and a half: new shelves come into view), and the customer walks until it gets there; taps
// in a row add up, each a step on from where the one before was going. The glide stops as soon as
// anything else is pressed: an item picked up from a moving aisle would go back to where the shelf was.
#pragma once

#include "engine/core/behaviour.hpp"

class shoppingMouseDown : public eng::Behaviour {
  public:
    static constexpr float kAisleStart = 0.0f;
    static constexpr float kAisleEnd = -86.0f;
    static constexpr float kScrollSpeed = 6.0f;  // world units per second
    static constexpr double kQuickTap = 0.35;    // seconds: a press let go sooner is a tap
    static constexpr float kTapStep = 6.0f;      // world units a tap carries the aisle

    void OnMouseDown() override;
    void OnMouseUp() override;
    void Update() override;

  private:
    double pressedAt_ = 0.0;
    float pressedFrom_ = 0.0f;  // the aisle's x at the press (a glide's end while this arrow's glide runs)
    float glideTo_ = 0.0f;      // where this arrow's last tap carries the aisle
    bool gliding_ = false;      // this arrow's tap is carrying the aisle
};
