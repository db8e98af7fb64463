// Drag and drop: the component with which the player carries items and tools.
//
// The object follows the finger from pick-up to release, keeping the offset it had under the finger,
// and jumps back to where it was picked up on release. A stage keeps an object where it was dropped by
// destroying its Drag during the drag (a trigger contact), after which no release reaches it.
// Only a press that this Drag received starts a drag: a Drag added to an object while the finger is
// already on it (the checkout's till gives one to the item that arrives under a finger) ignores that
// finger's drag and release; otherwise the release would put the object at the place where some other
// object was last picked up, out of reach.
// While particular tools are held, their effects run (by tag or name, a fixed table):
//   tag "things"          pick-up enables the cart's "objectCollider"; release disables it
//   tag "inchitap"        pick-up hides "hand-inchitap", shows "hand (1)" and enables its collider, clicks
//   "SissorMain"          (name, or else tag) pick-up clicks once
//   tag "shower"          pick-up: own animator on, the pressing stage's spray, "spray_sound"; release undoes
//   name "Main_iron"      pick-up: steam (first child's particles) and "iron_sound"; release stops both
//   tag "dress"           pick-up starts the sewing machine; release stops it and puts its parts at rest
#pragma once

#include <functional>
#include <vector>

#include "engine/core/behaviour.hpp"

// A parameterless multicast notification; handlers are removed by the id `add` returned.
class DragEvent {
  public:
    using Handler = std::function<void()>;
    int add(Handler h) {
        handlers_.push_back({nextId_, std::move(h)});
        return nextId_++;
    }
    void remove(int id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    void raise() const {
        auto copy = handlers_;
        for (const auto& e : copy)
            if (e.handler) e.handler();
    }
    bool empty() const { return handlers_.empty(); }

  private:
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

class Drag : public eng::Behaviour {
  public:
    eng::Vec3 offset{};
    DragEvent ActionDownEvent;
    DragEvent ActionMoveEvent;
    DragEvent ActionUpEvent;

    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

  private:
    eng::Vec3 pointerWorld() const;
    bool held_ = false;  // this Drag received the press of the finger that is down
    void startSewingMachine();
    void stopSewingMachine();
};
