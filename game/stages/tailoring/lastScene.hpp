// The final showcase: the finished dress "5", kept from the buttons stage under "NotToDestroy", lies
// ready; the player drags it onto the customer who ordered it. The customer takes it (a cheer,
// "cheersound", and a burst of sparkles, "celebration"), walks off to the
// right, the next button comes in, and the two objects kept across loads since earlier stages ("bgsound"
// from the menu and "NotToDestroy" with the dress) are handed back to this scene under "Destroysound",
// so that they end with it and the menu that follows brings its own music.
//
// The script sits on the trigger that receives the dress; each contact starts one run of the hand-over.
#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/routine/routine.hpp"

class lastScene : public eng::Behaviour {
  public:
    void OnEnable() override;
    void Start() override;
    void OnTriggerEnter(eng::GameObject& other) override;
    void OnDestroy() override;

  private:
    eng::Routine handOver(eng::ObjectId other);
    bool handedBack_ = false;  // the kept objects belong to this scene now
};
