// The user-interface layer: filled images, texts and buttons.
//
// UI elements sit on scene objects like everything else, in world coordinates of the camera's view (the
// canvas covers the view), and are drawn above every sprite, by their own sorting order. The pointer hits
// the UI layer first: a press on an interactable button starts a tap, and the tap fires when the pointer
// is released over the same button. A button's tap calls a named operation on a target object's
// behaviours, with an optional argument, as a button set up in a scene does.
//
// A pressed button answers at once: it shrinks to `pressedScale` of its size until the pointer is let go
// (its size is back before the tap is judged, so the tap area is the whole button), and, when
// `soundOnPress` is set, plays the AudioSource on its own object.
#pragma once

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/media/sprite.hpp"

namespace eng {

class UIImage : public Component {
  public:
    Sprite sprite;
    Color color{};
    int sortingOrder = 0;
    // Horizontal fill from the left, kept within 0 to 1 (a NaN, say a 0/0 progress, counts as empty).
    float fillAmount() const { return fill_; }
    void setFillAmount(float f) { fill_ = f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f; }
    bool filled = false;  // whether fillAmount applies to the drawing

    UIImage() = default;
    explicit UIImage(Sprite s, int order = 0) : sprite(std::move(s)), sortingOrder(order) {}

  private:
    float fill_ = 1.0f;
};

class UIText : public Component {
  public:
    std::string text;
    float height = 0.6f;  // letter height in world units
    Color color{0.2f, 0.15f, 0.3f, 1.0f};
    int sortingOrder = 1;
    enum class Align { Left, Center, Right } align = Align::Center;

    UIText() = default;
    explicit UIText(std::string t, float h = 0.6f) : text(std::move(t)), height(h) {}
};

struct ButtonAction {
    ObjectId target{};      // object whose behaviours receive the tap
    std::string operation;  // bound operation name
    Arg argument{};
};

class UIButton : public Component {
  public:
    Vec2 size{1.0f, 1.0f};  // hit box in world units at scale 1, centred on the object
    bool interactable = true;
    ButtonAction onClick;
    float pressedScale = 0.9f;  // the pressed look; 1 for none
    bool soundOnPress = false;  // plays the AudioSource on this object when pressed
    int sortingOrder = 0;

    UIButton() = default;
    UIButton(Vec2 s, ButtonAction a) : size(s), onClick(std::move(a)) {}

    Rect worldBounds() const;
    // Runs the tap: calls the bound operation. Returns false when nothing received it.
    bool tap();
    int tapCount() const { return taps_; }
    bool pressed() const { return pressed_; }
    // The pressed look, put on and taken off by the engine's pointer phase.
    void setPressed(bool on);

  private:
    int taps_ = 0;
    bool pressed_ = false;
};

}  // namespace eng
