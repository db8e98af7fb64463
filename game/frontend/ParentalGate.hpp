// The parental gate: what stands before everything that leaves the game or is meant for grown-ups (web
// addresses, ad click-throughs, the rewarded-video offer, the grown-ups' corner) in the children's-store
// profile.
//
// The task is one a grown-up does in seconds and a child who cannot read cannot do by chance: three
// numbers from 10 to 99 spelled out in words ("twenty-seven", "eleven", ...), drawn afresh at every
// opening, to be typed in that order on ten big number keys, two keys a number: six taps, one chance in a
// million for a random hand. Nothing on the gate says what to do or which key is next. The first wrong
// key closes the gate, and so do its cross and the back key: the game goes on where it was, quietly,
// with nothing opened. Only the sixth right key runs what the gate was asked to guard, once.
//
// While the gate is open the back key is the gate's: it closes the gate and is taken (reads as not held
// until let go), so the menu's exit dialog or a stage's way back never see that press. Whatever else
// answers the back key asks TakeBackKey() first, since the order of the scripts' updates in a frame is
// not the gate's to choose.
//
// A scene has the gate when its builder gave it one (every scene in the children's profile); where none
// is, Guard() runs the action at once, as the standard profile always did.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/ui/ui.hpp"

class ParentalGate : public eng::Behaviour {
  public:
    static constexpr int kNumbers = 3;

    eng::GameObject* panel = nullptr;               // the gate with its keys; hidden while closed
    std::array<eng::UIText*, kNumbers> words = {};  // where the numbers are spelled out, in order

    // A number from 10 to 99 in words: "ten", "seventeen", "forty", "twenty-seven".
    static std::string inWords(int number);

    ParentalGate();
    void Start() override;
    void Update() override;

    // True while the open scene's gate is open: the back key is the gate's then, and a press of it closes
    // the gate and is taken. False (and nothing done) where there is no gate or it is closed.
    static bool TakeBackKey();

    // Runs `passed` once the gate of the open scene has been passed; without a gate in the scene, now.
    // While the gate is open, a new request is ignored (the one it was opened for still waits). The action
    // is made a std::function only when the gate keeps it for later: run at once it is called as given,
    // so a tap on a guarded button allocates nothing where there is no gate.
    template <class Action>
    static void Guard(Action&& passed) {
        ParentalGate* gate = ofOpenScene();
        if (!gate) {
            passed();
            return;
        }
        if (gate->isOpen()) return;
        gate->ask(std::function<void()>(std::forward<Action>(passed)));
    }

    // Opens the gate with three new numbers; `passed` runs when their digits are tapped in order.
    void ask(std::function<void()> passed);
    void key(int digit);  // a number key tapped
    void close();         // the cross: closes without running anything
    bool isOpen() const;
    // The numbers asked at this opening, in order, and the keys that answer them (tests).
    const std::vector<int>& asked() const { return asked_; }
    std::vector<int> answerKeys() const;
    // How many times the gate has been passed since the scene started (tests).
    int passes() const { return passes_; }

  private:
    static ParentalGate* ofOpenScene();  // the gate of the open scene, or null
    void shut();
    std::vector<int> asked_;
    std::size_t typed_ = 0;  // how many of the numbers have been tapped right so far
    std::function<void()> passed_;
    int passes_ = 0;
};
