#include "scenes/grown_ups_corner.hpp"

#include <string>

#include "engine/media/sprite.hpp"
#include "engine/ui/ui.hpp"
#include "game/frontend/GrownUpsCorner.hpp"

namespace scenes {

namespace {

constexpr int kCornerOrder = 50;

eng::UIText& line(eng::World& w, eng::GameObject& parent, const std::string& text, eng::Vec3 at, float height,
                  int order) {
    auto& o = w.create("cornerText", &parent);
    o.setLocalPosition(at);
    auto& t = o.add<eng::UIText>(text, height);
    t.sortingOrder = order;
    return t;
}

eng::GameObject& button(eng::World& w, eng::GameObject* parent, const char* name, const char* image,
                        eng::Vec2 size, eng::Vec3 at, int order, eng::ObjectId target,
                        const char* operation) {
    auto& o = w.create(name, parent);
    o.setLocalPosition(at);
    o.add<eng::UIImage>(eng::Sprite{image, size}, order);
    o.add<eng::UIButton>(size, eng::ButtonAction{target, operation, {}}).sortingOrder = order;
    return o;
}

}  // namespace

void addGrownUpsCorner(eng::World& w) {
    auto& object = w.create("GrownUpsCorner");
    auto& corner = object.add<GrownUpsCorner>();

    // A plain button with a word on it: a grown-up finds it, and the gate stands behind it anyway.
    auto& open = button(w, nullptr, "grownUpsButton", "panel#2", {2.0f, 1.4f}, {6.4f, -4.25f, 0}, 1,
                        object.id(), "open");
    line(w, open, "Grown-ups", {0, 0, 0}, 0.3f, 2);

    auto& panel = w.create("grownUpsPanel", nullptr, false);
    auto& backdrop = w.create("cornerBackdrop", &panel);
    backdrop.add<eng::UIButton>(eng::Vec2{15, 10}, eng::ButtonAction{}).sortingOrder = kCornerOrder;
    auto& frame = w.create("cornerFrame", &panel);
    frame.add<eng::UIImage>(eng::Sprite{"panel#4", {13.0f, 8.6f}}, kCornerOrder + 1);
    line(w, panel, "For grown-ups", {0, 3.55f, 0}, 0.6f, kCornerOrder + 2);

    auto& music = button(w, &panel, "musicSwitch", "key#1", {3.3f, 1.4f}, {-3.7f, 2.0f, 0}, kCornerOrder + 2,
                         object.id(), "toggleMusic");
    corner.musicLabel = &line(w, music, "Music: on", {0, 0, 0}, 0.42f, kCornerOrder + 3);
    auto& sounds = button(w, &panel, "soundSwitch", "key#1", {3.3f, 1.4f}, {0, 2.0f, 0}, kCornerOrder + 2,
                          object.id(), "toggleSounds");
    corner.soundsLabel = &line(w, sounds, "Sounds: on", {0, 0, 0}, 0.42f, kCornerOrder + 3);
    auto& policy = button(w, &panel, "cornerPrivacyPolicy", "key#1", {3.3f, 1.4f}, {3.7f, 2.0f, 0},
                          kCornerOrder + 2, object.id(), "openPrivacyPolicy");
    line(w, policy, "Privacy policy", {0, 0, 0}, 0.32f, kCornerOrder + 3);

    const char* collected[] = {
        "What this game keeps and sends:",
        "On this device it stores two numbers: whether the privacy notice",
        "was accepted, and the last price typed at the till (and the two",
        "switches above). It collects nothing else and sends nothing itself.",
        "The ad networks receive their ad requests, all marked as made for",
        "children, and only after the privacy notice has been accepted.",
    };
    float y = 0.55f;
    for (const char* text : collected) {
        line(w, panel, text, {0, y, 0}, 0.3f, kCornerOrder + 2);
        y -= 0.55f;
    }

    button(w, &panel, "cornerClose", "button_close", {1.4f, 1.4f}, {5.75f, 3.55f, 0}, kCornerOrder + 3,
           object.id(), "close");
    corner.panel = &panel;
}

}  // namespace scenes
