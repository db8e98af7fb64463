// Animators: clips of keyframed properties.
//
// A clip animates properties of the animator's object (or of a descendant named by a path of child
// names separated by '/'), with linear interpolation between keys, and may swap sprites at given times.
// An enabled animator plays its current clip; disabling it pauses the clip where it is, enabling it
// resumes. A clip that does not loop stops at its end and calls its end event: the named operation on
// the behaviours of the animator's object (Behaviour::bind).
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/media/sprite.hpp"

namespace eng {

enum class AnimProperty { PosX, PosY, RotZ, RotY, ScaleX, ScaleY, Alpha };

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

struct AnimTrack {
    std::string path;  // "" = the animator's own object
    AnimProperty property = AnimProperty::PosX;
    std::vector<Keyframe> keys;
};

struct SpriteKey {
    float time = 0.0f;
    Sprite sprite;
};

struct SpriteTrack {
    std::string path;
    std::vector<SpriteKey> keys;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<SpriteTrack> spriteTracks;
    std::string endEvent;  // operation called when a non-looping clip reaches its end
};

class Animator : public Component {
  public:
    std::vector<AnimationClip> clips;
    float speed = 1.0f;

    Animator() = default;
    explicit Animator(std::vector<AnimationClip> c) : clips(std::move(c)) {}

    // Starts the named clip from its beginning (and enables nothing: an animator that is disabled stays
    // paused at the clip's start until enabled).
    void Play(const std::string& clip);
    const AnimationClip* current() const;
    float time() const { return time_; }
    bool finished() const { return finished_; }

    // Engine internal: advances and applies the current clip.
    void step(float dt);
    // Engine internal: gives each sprite renderer that a clip's sprite track changes room for the longest
    // picture name the track sets, so that the frame in which a longer name is set allocates nothing
    // (called when the engine finds the world's animators again, after objects or components came).
    void makeRoom();

  private:
    void apply();
    int current_ = 0;
    float time_ = 0.0f;
    bool finished_ = false;
};

}  // namespace eng
