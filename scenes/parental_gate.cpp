#include "scenes/parental_gate.hpp"

#include <string>

#include "engine/ui/ui.hpp"
#include "game/frontend/ParentalGate.hpp"
#include "scenes/kit.hpp"

namespace scenes {

void addParentalGate(eng::World& w) {
    auto& object = w.create("ParentalGate");
    auto& gate = object.add<ParentalGate>();

    auto& panel = addObject(w, {.name = "gatePanel", .active = false});
    // Catches every tap beside the keys, so nothing under the gate is reached while it is open.
    addBackdrop(w, {.name = "gateBackdrop", .parent = &panel}, kGateOrder);
    addImage(addObject(w, {.name = "gateFrame", .parent = &panel}),
             {.image = "panel#3", .size = {13.0f, 8.6f}, .order = kGateOrder + 1});

    // The numbers, spelled out in a row at the top: the only words on the gate.
    for (int i = 0; i < ParentalGate::kNumbers; ++i) {
        auto& word = addObject(w, {.name = "gateWord (" + std::to_string(i + 1) + ")",
                                   .parent = &panel,
                                   .at = {-4.1f + 4.1f * static_cast<float>(i), 2.75f, 0}});
        gate.words[static_cast<std::size_t>(i)] = &addText(word, {.height = 0.5f, .order = kGateOrder + 2});
    }

    // Ten keys in two rows, 1 to 5 and 6 to 9 then 0, each showing its digit.
    for (int k = 0; k < 10; ++k) {
        const int digit = (k + 1) % 10;
        const float x = -4.5f + 2.25f * static_cast<float>(k % 5);
        const float y = k < 5 ? 0.55f : -1.75f;
        auto& key = addButtonObject(
            w, {.name = "gateKey (" + std::to_string(digit) + ")", .parent = &panel, .at = {x, y, 0}},
            {.image = "key#1",
             .size = {kGateKeySize, kGateKeySize},
             .order = kGateOrder + 2,
             .target = object.id(),
             .operation = "key",
             .argument = digit});
        addText(addObject(w, {.name = "gateKeyText", .parent = &key}),
                {.text = std::to_string(digit), .height = 0.8f, .order = kGateOrder + 3});
    }

    addButtonObject(w, {.name = "gateClose", .parent = &panel, .at = {5.75f, 3.55f, 0}},
                    {.image = "button_close",
                     .size = {1.4f, 1.4f},
                     .order = kGateOrder + 3,
                     .target = object.id(),
                     .operation = "close"});
    gate.panel = &panel;
}

}  // namespace scenes
