/*
 * The building blocks the scenes are put together from: each function turns a small definition
 * struct into an engine object or a component on one. addObject places an object, the other add
 * functions put components on it, and the larger helpers, such as the next button and the idle
 * hint, are combinations of these. They return references to what they made, so a caller can go on
 * setting fields that the definition does not cover.
 */
#include "scenes/kit.hpp"

#include "game/flow/BackButton.hpp"
#include "game/flow/nextSceneScript.hpp"

namespace scenes {

eng::GameObject& addObject(eng::World& w, const ObjectDef& def) {
    eng::GameObject& o = w.create(def.name, def.parent, def.active);
    // A world position wins over `at` when both are given. The parent is already set by create, so
    // the engine can work out the matching local position.
    if (def.worldAt)
        o.setPosition(*def.worldAt);
    else
        o.setLocalPosition(def.at);
    o.setLocalEulerAngles(def.angles);
    o.setLocalScale(def.scale);
    o.tag = def.tag;
    return o;
}

// A sprite that is not shown still gets its renderer, merely disabled, so it can be switched on
// later without adding a component.
eng::SpriteRenderer& addSprite(eng::GameObject& o, const SpriteDef& def) {
    auto& renderer = o.add<eng::SpriteRenderer>(eng::Sprite{def.image, def.size}, def.order);
    renderer.color.a = def.alpha;
    renderer.setEnabled(def.shown);
    return renderer;
}

eng::GameObject& addSpriteObject(eng::World& w, const ObjectDef& object, const SpriteDef& sprite) {
    eng::GameObject& o = addObject(w, object);
    addSprite(o, sprite);
    return o;
}

eng::UIImage& addImage(eng::GameObject& o, const ImageDef& def) {
    auto& image = o.add<eng::UIImage>(eng::Sprite{def.image, def.size}, def.order);
    image.filled = def.filled;
    return image;
}

eng::UIText& addText(eng::GameObject& o, const TextDef& def) {
    auto& text = o.add<eng::UIText>(def.text, def.height);
    text.sortingOrder = def.order;
    text.align = def.align;
    return text;
}

eng::BoxCollider& addCollider(eng::GameObject& o, const ColliderDef& def) {
    auto& box = o.add<eng::BoxCollider>(def.size, def.trigger, def.offset);
    box.setEnabled(def.enabled);
    return box;
}

eng::Animator& addAnimator(eng::GameObject& o, const AnimatorDef& def) {
    auto& animator = o.add<eng::Animator>(def.clips);
    animator.setEnabled(def.playing);
    return animator;
}

// The source gets an object of its own without a parent, so it does not depend on another object
// being active.
eng::AudioSource& addSound(eng::World& w, const SoundDef& def) {
    auto& source = w.create(def.name).add<eng::AudioSource>(def.clip, def.loop);
    source.volume = def.volume;
    return source;
}

// Without an image the button has a size to press but no picture, which is how addBackdrop uses
// it. Picture and button share one sorting order, so what is drawn and what is pressed stay on the
// same layer.
eng::UIButton& addButton(eng::GameObject& o, const ButtonDef& def) {
    if (!def.image.empty()) addImage(o, {.image = def.image, .size = def.size, .order = def.order});
    eng::ButtonAction action;
    // Without a target the action goes to the button's own object, which suits a script placed
    // beside the button. Without an operation the action stays empty and the target is ignored.
    if (!def.operation.empty())
        action = {def.target.valid() ? def.target : o.id(), def.operation, def.argument};
    auto& button = o.add<eng::UIButton>(def.size, std::move(action));
    button.sortingOrder = def.order;
    button.setEnabled(def.enabled);
    if (!def.pressSound.empty()) {
        button.soundOnPress = true;
        o.add<eng::AudioSource>(def.pressSound);
    }
    return button;
}

eng::GameObject& addButtonObject(eng::World& w, const ObjectDef& object, const ButtonDef& button) {
    eng::GameObject& o = addObject(w, object);
    addButton(o, button);
    return o;
}

eng::ParticleDef sparkleBurst(const SparkleBurstDef& def) {
    eng::ParticleDef d;
    d.sprite = {"sparkle", {def.size, def.size}};
    // With no steady rate, the particles come from the one burst.
    d.rate = 0.0f;
    d.burst = def.count;
    d.lifetime = def.lifetime;
    d.speed = def.speed;
    d.direction = 90.0f;
    d.spread = def.spread;
    d.gravity = def.gravity;
    d.duration = 0.05f;
    return d;
}

// A button with neither image nor operation, 15 by 10 units in size; `order` has to be below
// whatever should lie over it.
eng::GameObject& addBackdrop(eng::World& w, const ObjectDef& object, int order) {
    return addButtonObject(w, object, {.size = {15, 10}, .order = order});
}

// Number 3 with the name "dress" and the image "dress" gives the object name "dress (3)" and the
// image "dress#3".
std::vector<Variant> variants(const VariantsDef& def) {
    std::vector<Variant> out;
    for (int n : def.numbers) {
        const std::string number = std::to_string(n);
        out.push_back({n, def.name + " (" + number + ")", def.image + "#" + number});
    }
    return out;
}

// The table is indexed by the variant number itself, hence the one extra entry: numbers 1 to 4
// give five entries, with 0 left as a default sprite. A negative `high` gives an empty table and
// negative numbers are skipped. No number may exceed `high`, since the index is not checked
// against it.
std::vector<eng::Sprite> variantSprites(const VariantsDef& def, eng::Vec2 size) {
    std::vector<eng::Sprite> table(def.numbers.high < 0 ? 0 : static_cast<std::size_t>(def.numbers.high) + 1);
    for (const Variant& v : variants(def))
        if (v.number >= 0) table[static_cast<std::size_t>(v.number)] = {v.image, size};
    return table;
}

eng::GameObject& addBackButton(eng::World& w) {
    eng::GameObject& back = w.create("BackButton");
    back.add<BackButton>().goToScene = "0MainScene";
    return back;
}

// No target is given, so the operation goes to the button's own object, where nextSceneScript is
// added below. The operation is named by a plain string, so its odd spelling has to stay the same
// on both sides.
eng::GameObject& addNextButton(eng::World& w, const NextButtonDef& def) {
    eng::GameObject& next = addButtonObject(w, {.name = def.name, .worldAt = def.at},
                                            {.image = "button_next",
                                             .size = {2.4f, 1.6f},
                                             .order = 5,
                                             .operation = "OnClickNextButtoN",
                                             .argument = def.toStage,
                                             .pressSound = "button"});
    next.add<nextSceneScript>();
    return next;
}

// The hand is a child of the holder that carries the IdleHint, so the hand can be moved or hidden
// without touching the script. Its order of 40 puts it over the next button at 5.
IdleHint& addIdleHint(eng::World& w, std::function<IdleHint::Step()> next, double patience) {
    eng::GameObject& holder = w.create("idleHint");
    eng::GameObject& hand = addSpriteObject(w, {.name = "idleHand", .parent = &holder},
                                            {.image = "hand_hint", .size = {0.8f, 1.0f}, .order = 40});
    IdleHint& hint = holder.add<IdleHint>();
    hint.hand = &hand;
    hint.patience = patience;
    // `next` was taken by value, so moving it spares a second copy of whatever the callback
    // captured.
    hint.next = std::move(next);
    return hint;
}

}  // namespace scenes
