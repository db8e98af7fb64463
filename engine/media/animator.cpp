/*
 * Plays keyframed clips: step() moves the clock, and apply() writes the values sampled at that
 * time into the object and its descendants. Paths are resolved again on each apply, so children
 * may come and go between frames, and a path that leads nowhere is skipped. The clip index starts
 * at 0, so the first clip runs without a call to Play().
 */
#include "engine/media/animator.hpp"

#include <algorithm>
#include <string_view>

#include "engine/core/behaviour.hpp"
#include "engine/tween/tween.hpp"

namespace eng {

// An unknown name leaves the running clip as it is, and of two clips with the same name the first
// wins. The first pose is applied at once, without waiting for a step, even when the animator is
// disabled.
void Animator::Play(const std::string& clip) {
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == clip) {
            current_ = static_cast<int>(i);
            time_ = 0.0f;
            finished_ = false;
            apply();
            return;
        }
    }
}

const AnimationClip* Animator::current() const {
    // The index is checked on each call because clips is public and may have been emptied or
    // shortened since Play().
    if (current_ < 0 || static_cast<std::size_t>(current_) >= clips.size()) return nullptr;
    return &clips[static_cast<std::size_t>(current_)];
}

namespace {

// The object at a path of child names below the animator's object ("arm/hand"; empty: the object
// itself), found through views of the path: a frame's lookup makes no string.
GameObject* resolvePath(GameObject& root, std::string_view path) {
    GameObject* o = &root;
    while (o && !path.empty()) {
        const std::size_t slash = path.find('/');
        // For "arm/hand" the first pass finds "arm" and leaves "hand". The last name has no slash,
        // and substr then takes all that remains.
        o = o->findChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return o;
}

// Keys must be in ascending time; outside them the first or last value holds. Keys of 10 at time 0
// and 20 at time 2, sampled at 0.5, give u = 0.25 and the value 12.5.
float sample(const std::vector<Keyframe>& keys, float t) {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Keyframe& a = keys[i - 1];
            const Keyframe& b = keys[i];
            float span = b.time - a.time;
            float u = span > 0.0f ? (t - a.time) / span : 1.0f;
            return a.value + (b.value - a.value) * u;
        }
    }
    return keys.back().value;
}

}  // namespace

void Animator::apply() {
    const AnimationClip* clip = current();
    if (!clip) return;
    GameObject& self = gameObject();
    for (const AnimTrack& tr : clip->tracks) {
        GameObject* o = resolvePath(self, tr.path);
        if (!o || tr.keys.empty()) continue;
        float v = sample(tr.keys, time_);
        // Read afresh for each track, so that a PosY track keeps the x an earlier PosX track has
        // just set.
        Vec3 p = o->localPosition();
        Vec3 r = o->localEulerAngles();
        Vec3 s = o->localScale();
        switch (tr.property) {
            case AnimProperty::PosX:
                p.x = v, o->setLocalPosition(p);
                break;
            case AnimProperty::PosY:
                p.y = v, o->setLocalPosition(p);
                break;
            case AnimProperty::RotZ:
                r.z = v, o->setLocalEulerAngles(r);
                break;
            case AnimProperty::RotY:
                r.y = v, o->setLocalEulerAngles(r);
                break;
            case AnimProperty::ScaleX:
                s.x = v, o->setLocalScale(s);
                break;
            case AnimProperty::ScaleY:
                s.y = v, o->setLocalScale(s);
                break;
            case AnimProperty::Alpha:
                setAlphaRecursive(*o, v);
                break;
        }
    }
    for (const SpriteTrack& st : clip->spriteTracks) {
        GameObject* o = resolvePath(self, st.path);
        if (!o || st.keys.empty()) continue;
        auto* r = o->get<SpriteRenderer>();
        if (!r) continue;
        // Sprites switch without blending: the last key in the list whose time has been reached
        // wins, and before that the first key's sprite shows.
        const Sprite* chosen = &st.keys.front().sprite;
        for (const SpriteKey& k : st.keys)
            if (k.time <= time_) chosen = &k.sprite;
        r->sprite = *chosen;
    }
}

void Animator::makeRoom() {
    GameObject& self = gameObject();
    for (const AnimationClip& clip : clips)
        for (const SpriteTrack& st : clip.spriteTracks) {
            GameObject* o = resolvePath(self, st.path);
            auto* r = o ? o->get<SpriteRenderer>() : nullptr;
            if (!r) continue;
            std::size_t longest = 0;
            for (const SpriteKey& k : st.keys) longest = std::max(longest, k.sprite.image.size());
            r->sprite.image.reserve(longest);
        }
}

void Animator::step(float dt) {
    const AnimationClip* clip = current();
    if (!clip || finished_) return;
    time_ += dt * speed;
    bool ended = false;
    // A clip without length stays at time 0, which also keeps the wrapping loop below from
    // subtracting zero for ever. Unless it loops, it ends on its first step.
    if (clip->length <= 0.0f) {
        time_ = 0.0f;
        ended = !clip->loop;
    } else if (time_ >= clip->length) {
        // Subtracting the length keeps the overshoot: with length 1, a time of 2.3 becomes 0.3.
        if (clip->loop) {
            while (time_ >= clip->length) time_ -= clip->length;
        } else {
            // Clamped to the end, so that the apply below leaves the final pose, however long the
            // frame was.
            time_ = clip->length;
            ended = true;
        }
    }
    apply();
    if (ended) {
        // Set before the end event is called, so that a handler can start another clip with
        // Play(); set afterwards, it would stop that clip at once.
        finished_ = true;
        if (!clip->endEvent.empty()) {
            // The name is copied (a handler may change the clips), into a buffer of the stack when it
            // fits, as operation names do.
            char shortName[64];
            std::string longName;
            std::string_view event;
            if (clip->endEvent.size() <= sizeof shortName) {
                clip->endEvent.copy(shortName, clip->endEvent.size());
                event = std::string_view(shortName, clip->endEvent.size());
            } else {
                longName = clip->endEvent;
                event = longName;
            }
            GameObject& o = gameObject();
            // A behaviour destroyed by an earlier handler of the same event is skipped.
            o.world().forEachComponent<Behaviour>(o, [event](Behaviour& b) {
                if (!b.destroyed()) b.call(event);
            });
        }
    }
}

}  // namespace eng
