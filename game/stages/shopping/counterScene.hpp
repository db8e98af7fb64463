// The order counter (stage 1): draws the customer's order, writes it into the game state and reveals it
// one item per second on the shopping list, which is then kept across scene loads for the shopping stage.
//
// The sprite and object arrays are indexed directly with the drawn values, so each holds the slots of its
// order field (game/flow/Order.hpp): Dress those of character, design1..4 of Dress_Color, thread, Chalk,
// inchitap, Iron and Shower of thread_color, needleBox and buttons of needle, sissor of sissor.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"

class counterScene : public eng::Behaviour {
  public:
    // The order drawn at the scene start (order::draw).
    std::int32_t character_rand = 0;  // customer, and with it the dress model
    std::int32_t design_rand = 0;     // cloth colour
    std::int32_t thread_rand = 0;     // thread; also chalk, inch tape, iron and water spray
    std::int32_t needle_rand = 0;     // needle box; also the buttons
    std::int32_t sissor_rand = 0;     // scissors

    std::vector<eng::GameObject*> Dress;  // the dress on the list for each customer
    std::vector<eng::Sprite> design1, design2, design3, design4;
    std::vector<eng::Sprite> thread;
    std::vector<eng::Sprite> needleBox;
    std::vector<eng::Sprite> buttons;
    std::vector<eng::Sprite> Chalk;
    std::vector<eng::Sprite> inchitap;
    std::vector<eng::Sprite> Iron;
    std::vector<eng::Sprite> sissor;
    std::vector<eng::Sprite> Shower;
    eng::AudioSource* selection = nullptr;  // played as each item appears

    counterScene();
    void Start() override;
    void SayAhead(eng::ShownAhead& ahead) const override;

    void GenerateGridItems();
    eng::Routine ShowItemsInGridOneByOne();

  private:
    const std::vector<eng::Sprite>& designsOf(std::int32_t customer) const;
    void showCell(const char* cell, const eng::Sprite& sprite);
};
