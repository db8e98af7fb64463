// The calculator: every tappable part of the checkout counter carries one of these (the ten digit keys,
// "+", "=", the cash register and the two notes), and each press is handled by the pressed part's own
// instance. The instances share nothing directly: what one key leaves for another lives in the stored
// setting "digit" (D, the price expected, 11 once typed), in the display text and in the game state's
// flags (`plus`, `zero`, `sum`, `res`, `dollar10`, `dollar50`, `cashRegister`).
//
// A press takes the first rule that applies (K the pressed part, N its name):
//   1. a digit key whose digit is D: typed; D becomes 11, "+" is allowed ("hand (+)")
//   2. "+" with a price typed: the price is added to the total, the bag opens ("hand"); after the
//      ninth, "hand (total)" points at "="
//   3. "=" once nine prices are added: "$" and the total on the display, the cash box with the notes
//      appears ("hand (1)" pulses), and "=" works only once
//   4. the cash register once both notes are paid: the change and the receipt slide out, then the next
//      button drops in
//   5. D is 10: "1" and then "0" are typed; any other digit only clicks
//   6. anything else is a wrong entry: the sign shows for 1.5 s
// then every press sounds (the wrong sound "wrongsound" for a wrong entry, else the click), the register
// rings ("registersound") as it opens, and a note moves into the cash register (drawn in front of the
// calculator on its way, behind the register once in); after both, the register pulses.
//
// A price counts only for an item at the till (its sign "plzEntrPrice" shows): a "+" with nothing at the
// till is a wrong entry, so exactly the nine items' prices are added and "=" always comes. A price typed
// early (a first checkout's "0", the stored "digit" of a left checkout) stays on the display but is not
// the next item's: the till clears `plus` and `zero` when an item arrives, and a price starts afresh.
// The flags start clear on every visit, so a checkout left by the back key carries nothing in.
// The nine places of `operandArray` are never written past.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/media/audio.hpp"
#include "engine/ui/ui.hpp"

class calculator : public eng::Behaviour {
  public:
    eng::AudioSource* buttonclicked = nullptr;   // at start: the sound of "buttonsound"
    eng::AudioSource* wrongSound = nullptr;      // at start: the sound of "wrongsound"
    eng::UIText* showText = nullptr;             // set in the scene: the display, the same on every key
    std::array<std::int32_t, 9> operandArray{};  // the prices added (meaningful on the "+" key only)
    std::int32_t i = 0;                          // next free place in operandArray
    std::int32_t total = 0;                      // running total (on the "+" key)
    std::string temp;                            // the display text, read at every press
    eng::GameObject* cashBox = nullptr;          // set in the scene: the notes, inactive until "="
    eng::UIText* total_sum = nullptr;            // at start: the text of "Total_sum"

    calculator();

    void Start() override;
    void OnMouseDown() override;

    eng::Routine MoveReceipt();
    eng::Routine ShowWrongEntry();
    void func();

  private:
    void typed(const std::string& digits);
    void add();
    void showTotal();
    void payNote(const char* place, bool& paid);
};
