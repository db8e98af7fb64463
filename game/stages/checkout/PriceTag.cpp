/*
 * Checks the parent item's collider every frame and hides label and tag once it is off; nothing
 * here shows them again.
 */
#include "game/stages/checkout/PriceTag.hpp"

#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"

void PriceTag::Update() {
    eng::GameObject* item = gameObject().parent();
    auto* collider = item ? item->get<eng::BoxCollider>() : nullptr;
    auto* label = gameObject().get<eng::UIText>();
    // Without a parent or a collider the tag stays as it is.
    if (!collider || collider->enabled()) return;
    if (label) label->setEnabled(false);
    if (auto* tag = gameObject().get<eng::SpriteRenderer>()) tag->setEnabled(false);
}
