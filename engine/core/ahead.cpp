/*
 * Gathers what behaviours expect to show: ask walks the world's live, active objects, and each
 * enabled behaviour answers in SayAhead, by calling back picture or object, which append to two
 * lists.
 */
#include "engine/core/ahead.hpp"

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace eng {

void ShownAhead::ask() {
    for (const GameObject* o : world_.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (const auto* b = dynamic_cast<const Behaviour*>(c.get()); b && b->enabled())
                b->SayAhead(*this);
    }
}

void ShownAhead::picture(const GameObject* on, const std::string& image, Vec2 size) {
    // The string's address is stored, so it must outlive the entry.
    if (on && !image.empty()) pictures_.push_back({on, &image, size});
}

void ShownAhead::object(const GameObject* obj) {
    if (obj) objects_.push_back(obj);
}

const GameObject* ShownAhead::find(std::string_view name) const {
    return world_.find(name);
}

}  // namespace eng
