// The buttons stage: the player lays a texture over the sewn dress (each tap of the texture button
// puts it on or takes it off), chooses the button, and holds three needles in turn until each one's
// sewing animation has run to its end. After the third the button settles in its place on the dress,
// and the dress with its button and texture is packed into "NotToDestroy", which is kept across scene
// loads, so that the final showcase receives it.
//
// One script, several instances: the stage's own instance holds the dresses and sets the stage up; each
// needle carries a copy (with the three needle fields set) whose press and release run and pause that
// needle's animator, and whose animation end moves the sequence on. The set-up runs only on the
// instance that holds the dresses, so the stage asks for its banner once.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/media/sprite.hpp"

class ButtonScript : public eng::Behaviour {
  public:
    std::int32_t counter = 1;               // texture-button taps plus 1: even shows the texture
    std::vector<eng::GameObject*> Dresses;  // by Dress; every dress inactive in the scene
    std::vector<eng::GameObject*> design;   // by Dress_Color: the active dress's patterns, from start
    eng::GameObject* needle1 = nullptr;     // the three needles of the sewing, inactive in the scene
    eng::GameObject* needle2 = nullptr;
    eng::GameObject* needle3 = nullptr;
    std::vector<eng::Sprite> button;      // button picture by button
    std::vector<eng::Sprite> button_top;  // the button with its first stitch, by button

    ButtonScript();

    void Start() override;
    void SayAhead(eng::ShownAhead& ahead) const override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnDestroy() override;

    void OnClickTextrueButtn();
    void OnClickButtonBtn();
    void OnAnimaitonComplete1();
    void OnAnimaitonComplete2();
    void OnAnimaitonComplete3();
    // Fills design with the pattern children of `des` (order::kDressPatterns), in child order.
    void SetDesignToArray(eng::GameObject* des);

  private:
    bool firstNeedleSewn() const;
    bool setUp_ = false;  // this instance set the stage up (and so owns "NotToDestroy" while it lives)
};
