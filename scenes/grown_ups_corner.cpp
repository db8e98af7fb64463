/*
 * Builds the grown-ups' corner: a controller object, the button that opens it and a panel that
 * starts inactive. The buttons do no work themselves; each carries the controller's id and the
 * name of an operation, so the controller has to be created before them. The controller in turn is
 * given pointers to the panel and to the two switch labels.
 */
#include "scenes/grown_ups_corner.hpp"

#include <string>

#include "engine/media/sprite.hpp"
#include "engine/ui/ui.hpp"
#include "game/frontend/GrownUpsCorner.hpp"
#include "scenes/kit.hpp"

namespace scenes {

namespace {

// Base of the panel's layers: the backdrop sits at 50, the frame at 51, texts and keys at 52, key
// labels and the close button at 53.
constexpr int kCornerOrder = 50;

// A line of the corner's text.
eng::UIText& line(eng::World& w, eng::GameObject& parent, eng::Vec3 at, const TextDef& text) {
    return addText(addObject(w, {.name = "cornerText", .parent = &parent, .at = at}), text);
}

// One of the panel's three keys, in its row at `x`.
eng::GameObject& key(eng::World& w, eng::GameObject& panel, const char* name, float x, eng::ObjectId corner,
                     const char* operation) {
    // The keys are 3.3 wide and stand 3.7 apart, which leaves a gap of 0.4 between neighbours; a
    // wider key needs new x values in the calls below.
    return addButtonObject(w, {.name = name, .parent = &panel, .at = {x, 2.0f, 0}},
                           {.image = "key#1",
                            .size = {3.3f, 1.4f},
                            .order = kCornerOrder + 2,
                            .target = corner,
                            .operation = operation});
}

}  // namespace

void addGrownUpsCorner(eng::World& w) {
    // Kept outside the panel, so the panel being inactive does not make the controller inactive
    // too.
    auto& object = w.create("GrownUpsCorner");
    auto& corner = object.add<GrownUpsCorner>();

    // A plain button with a word on it: a grown-up finds it, and the gate stands behind it anyway.
    auto& open = addButtonObject(
        w, {.name = "grownUpsButton", .at = {6.4f, -4.25f, 0}},
        {.image = "panel#2", .size = {2.0f, 1.4f}, .order = 1, .target = object.id(), .operation = "open"});
    line(w, open, {0, 0, 0}, {.text = "Grown-ups", .height = 0.3f, .order = 2});

    auto& panel = addObject(w, {.name = "grownUpsPanel", .active = false});
    addBackdrop(w, {.name = "cornerBackdrop", .parent = &panel}, kCornerOrder);
    addImage(addObject(w, {.name = "cornerFrame", .parent = &panel}),
             {.image = "panel#4", .size = {13.0f, 8.6f}, .order = kCornerOrder + 1});
    line(w, panel, {0, 3.55f, 0}, {.text = "For grown-ups", .height = 0.6f, .order = kCornerOrder + 2});

    auto& music = key(w, panel, "musicSwitch", -3.7f, object.id(), "toggleMusic");
    // The text is a starting value and no stored setting is read here; the pointer lets the
    // controller reach the label afterwards.
    corner.musicLabel =
        &line(w, music, {0, 0, 0}, {.text = "Music: on", .height = 0.42f, .order = kCornerOrder + 3});
    auto& sounds = key(w, panel, "soundSwitch", 0, object.id(), "toggleSounds");
    corner.soundsLabel =
        &line(w, sounds, {0, 0, 0}, {.text = "Sounds: on", .height = 0.42f, .order = kCornerOrder + 3});
    auto& policy = key(w, panel, "cornerPrivacyPolicy", 3.7f, object.id(), "openPrivacyPolicy");
    line(w, policy, {0, 0, 0}, {.text = "Privacy policy", .height = 0.32f, .order = kCornerOrder + 3});

    // Each entry becomes a text object of its own, so the lines are broken by hand to fit the
    // frame. The wording is fixed: a change in what the game stores or sends needs a matching edit
    // here.
    const char* collected[] = {
        "What this game keeps and sends:",
        "On this device it stores two numbers: whether the privacy notice",
        "was accepted, and the last price typed at the till (and the two",
        "switches above). It collects nothing else and sends nothing itself.",
        "The ad networks receive their ad requests, all marked as made for",
        "children, and only after the privacy notice has been accepted.",
    };
    // Six lines run from 0.55 down to -2.2. The keys above end at 2.0 - 0.7 = 1.3 and the frame's
    // lower edge is at -4.3, so there is room for a few more.
    float y = 0.55f;
    for (const char* text : collected) {
        line(w, panel, {0, y, 0}, {.text = text, .height = 0.3f, .order = kCornerOrder + 2});
        y -= 0.55f;
    }

    // Fits just inside the frame's corner: its edges reach 6.45 and 4.25, against 6.5 and 4.3 for
    // the frame.
    addButtonObject(w, {.name = "cornerClose", .parent = &panel, .at = {5.75f, 3.55f, 0}},
                    {.image = "button_close",
                     .size = {1.4f, 1.4f},
                     .order = kCornerOrder + 3,
                     .target = object.id(),
                     .operation = "close"});
    corner.panel = &panel;
}

}  // namespace scenes
