// What a scene's scripts say ahead that they will show.
//
// A backend that knows which scene comes next (the loading screen knows it) builds that scene aside
// (Engine::previewScene) to make its art before it opens. The pictures on its objects as built are there
// to see; but a script picks some only when it starts: from the game's state (the ordered thread's
// colour on the sewing machine, the dress in the ordered cloth) or from a draw of the random generator
// (the order itself). A scene built aside is never woken, so it cannot start its scripts to find out.
// Instead each script may answer `Behaviour::SayAhead`, which the backend asks of the scene built aside:
// - the answer is read, never acted on: SayAhead is const, runs before any Awake or Start, reads the
//   scene as built, its own fields and the game's state, and changes nothing the game or its world depend
//   on (no lookup here logs; the random generator is a copy, so drawing from it moves nothing);
// - `picture` names a picture a script will give an object (its size in world units at the object's
//   scale, as a sprite has); `object` names an object, hidden as built, that the script will show: its
//   pictures and those of the children under it that are shown in their own right;
// - a wrong answer costs art made for nothing or made late, never a different game.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/random.hpp"

namespace eng {

class GameObject;
class World;

class ShownAhead {
  public:
    struct Picture {
        const GameObject* on = nullptr;
        const std::string* image = nullptr;  // lives as long as the scene asked
        Vec2 size{1.0f, 1.0f};               // world units at scale 1
    };

    // `random` is the generator the scene's scripts will draw from once it opens, as it is now.
    ShownAhead(const World& world, const Random& random) : world_(world), random_(random) {}

    // Asks every enabled script on the world's active objects, in creation order.
    void ask();

    // A script will give `on` the picture `image`, `size` world units at scale 1 (null `on`, or an empty
    // image: nothing).
    void picture(const GameObject* on, const std::string& image, Vec2 size);
    // A script will show `obj`, hidden as built (null: nothing).
    void object(const GameObject* obj);

    // The scene as built.
    const World& world() const { return world_; }
    // The active object named `name` (as Find would find it when the scene starts), or null; logs nothing.
    const GameObject* find(std::string_view name) const;
    // A copy of the random generator as it stands: the draws a script will make at its start, drawn
    // here, give what the script will draw if nothing draws before it.
    Random random() const { return random_; }

    const std::vector<Picture>& pictures() const { return pictures_; }
    const std::vector<const GameObject*>& objects() const { return objects_; }

  private:
    const World& world_;
    const Random& random_;
    std::vector<Picture> pictures_;
    std::vector<const GameObject*> objects_;
};

}  // namespace eng
