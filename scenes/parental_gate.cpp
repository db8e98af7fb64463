#include "scenes/parental_gate.hpp"

#include <string>

#include "engine/ui/ui.hpp"
#include "game/frontend/ParentalGate.hpp"

namespace scenes {

void addParentalGate(eng::World& w) {
    auto& object = w.create("ParentalGate");
    auto& gate = object.add<ParentalGate>();

    auto& panel = w.create("gatePanel", nullptr, false);
    panel.setLocalPosition({0, 0, 0});
    // Catches every tap beside the keys, so nothing under the gate is reached while it is open.
    auto& backdrop = w.create("gateBackdrop", &panel);
    backdrop.add<eng::UIButton>(eng::Vec2{15, 10}, eng::ButtonAction{}).sortingOrder = kGateOrder;
    auto& frame = w.create("gateFrame", &panel);
    frame.add<eng::UIImage>(eng::Sprite{"panel#3", {13.0f, 8.6f}}, kGateOrder + 1);

    // The numbers, spelled out in a row at the top: the only words on the gate.
    for (int i = 0; i < ParentalGate::kNumbers; ++i) {
        auto& word = w.create("gateWord (" + std::to_string(i + 1) + ")", &panel);
        word.setLocalPosition({-4.1f + 4.1f * static_cast<float>(i), 2.75f, 0});
        auto& text = word.add<eng::UIText>("", 0.5f);
        text.sortingOrder = kGateOrder + 2;
        gate.words[static_cast<std::size_t>(i)] = &text;
    }

    // Ten keys in two rows, 1 to 5 and 6 to 9 then 0, each showing its digit.
    for (int k = 0; k < 10; ++k) {
        const int digit = (k + 1) % 10;
        const float x = -4.5f + 2.25f * static_cast<float>(k % 5);
        const float y = k < 5 ? 0.55f : -1.75f;
        auto& key = w.create("gateKey (" + std::to_string(digit) + ")", &panel);
        key.setLocalPosition({x, y, 0});
        key.add<eng::UIImage>(eng::Sprite{"key#1", {kGateKeySize, kGateKeySize}}, kGateOrder + 2);
        key.add<eng::UIButton>(eng::Vec2{kGateKeySize, kGateKeySize},
                               eng::ButtonAction{object.id(), "key", digit})
            .sortingOrder = kGateOrder + 2;
        auto& label = w.create("gateKeyText", &key);
        label.setLocalPosition({0, 0, 0});
        label.add<eng::UIText>(std::to_string(digit), 0.8f).sortingOrder = kGateOrder + 3;
    }

    auto& cross = w.create("gateClose", &panel);
    cross.setLocalPosition({5.75f, 3.55f, 0});
    cross.add<eng::UIImage>(eng::Sprite{"button_close", {1.4f, 1.4f}}, kGateOrder + 3);
    cross.add<eng::UIButton>(eng::Vec2{1.4f, 1.4f}, eng::ButtonAction{object.id(), "close", {}})
        .sortingOrder = kGateOrder + 3;
    gate.panel = &panel;
}

}  // namespace scenes
