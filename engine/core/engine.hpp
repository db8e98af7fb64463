// The engine: owns the world, the scene table and every subsystem, and runs the frame.
//
// Naming rule of the engine's API:
// - PascalCase: the vocabulary the scene scripts speak, as the game's own scripts name it. The handlers a
//   behaviour overrides (Awake, Start, Update, OnMouseDown, OnTriggerEnter, ...), the operations a script
//   calls on itself or on a component (StartCoroutine, Invoke, SetActive, Play, Stop, Range), and the free
//   functions on the running engine that scripts call: the lookups (Find, TryFind, FindWithTag,
//   TryFindWithTag, FindObjectOfType), Destroy, DontDestroyOnLoad, the script verbs of
//   engine/core/verbs.hpp (ShowSprite, EnableCollider, HintPulse, ...) and the facade Tween::Move ...
//   The namespace Time is PascalCase; its two values keep the scripts' camelCase (Time::time,
//   Time::deltaTime).
// - camelCase: everything else: the engine's own classes and their members (Engine::step, World::find,
//   GameObject::setParent, Component::setEnabled, TweenManager::stopAll), data members, the
//   backends and the tests' drivers (Headless::press).
// - One name per operation: a script-facing free function is the script's face of an engine member (Find
//   is World::find on the running engine, and logs a miss); there is no second free function or member
//   for the same thing.
//
// Frame order (Engine::step), fixed and relied on by the game:
//   1. advance the clock by the frame time;
//   2. trigger contacts (enters and exits of the positions left by the previous frame);
//   3. pointer events: UI buttons first, then press / drag / release on colliders;
//   4. Start for behaviours not yet started, then Update of every active, enabled behaviour;
//   5. routines and delayed calls that are due;
//   6. tweens;
//   7. animators, particle systems and sound sources;
//   8. deferred destroys (memory of destroyed objects and components is freed);
//   9. a requested scene load replaces the scene (a background load one frame after it was asked);
//  then the backend renders. A scene loaded in step 9 (or by loadSceneNow) shows its objects as built
//  until the next step runs its scripts' Start, which may give some of them other pictures
//  (`sceneAwaitsStart`): a window draws it from then on.
//
// Covered frames: something outside the game may cover the whole screen (a full-screen ad, as a phone
// shows one over the game and pauses it). While the app's cover says so, a step runs none of 2 to 9: the
// game's clock stands still, so no update, routine, delayed call, tween, animation or scene load moves,
// and the game's frame goes on where it stopped once the cover is gone. Only the frame hooks run, with
// the real frame time (the services outside the game, such as the simulated ad networks, keep their own
// clock). Input goes to the cover instead of the game: pointer presses and moves to its pointer handler,
// a new back press to its back handler (and that press never reaches the game, even once the cover has
// gone and the key is still held). A release whose press the game had taken before the cover came is
// kept for the game's first frame after it.
//
// Scenes are registered by name with a builder that creates their objects. A load destroys every object
// that is not kept across loads, builds the new scene with lifecycle calls held back, then wakes it.
//
// One engine runs at a time; scripts reach it through Engine::current() and the free functions below.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/media/audio.hpp"
#include "engine/physics/physics.hpp"
#include "engine/routine/routine.hpp"
#include "engine/tween/tween.hpp"
#include "platform/device/device.hpp"
#include "platform/device/settings.hpp"

namespace eng {

class Engine;
class Animator;
class ParticleSystem;
using SceneBuilder = std::function<void(Engine&)>;

// Something outside the scene graph that wants a call every frame (after the tweens): the app uses it
// to advance simulated services on the main thread.
using FrameHook = std::function<void(double dt)>;

// Something outside the scene graph that covers the whole screen now and then (see "Covered frames").
struct Cover {
    std::function<bool()> covering;                    // whether it covers the screen now
    std::function<void(const PointerEvent&)> pointer;  // pointer events while it does (may be empty)
    std::function<void()> back;                        // a back press while it does (may be empty)
    // Something outside the scene graph drawn over part of the screen (a banner ad, as a native view over
    // the game): asked of every press while nothing covers the screen; when it answers true the press is
    // its own, and neither the press nor the moves and release that follow reach the game.
    std::function<bool(const PointerEvent&)> takes;
};

class Engine : private LifecycleListener {
  public:
    Engine();
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    // --- frame ---
    void step(double dt);
    double time() const { return time_; }
    double deltaTime() const { return dt_; }
    std::uint64_t frameCount() const { return frames_; }
    void addFrameHook(FrameHook hook) { hooks_.push_back(std::move(hook)); }
    void setCover(Cover cover) { cover_ = std::move(cover); }
    // Whether the last step was a covered one.
    bool covered() const { return covered_; }

    // --- scenes ---
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    std::vector<std::string> sceneNames() const;
    // Loads at the end of this frame, replacing the open scene.
    void loadScene(std::string name);
    // Loads in the background: replaces the open scene one frame after it was asked.
    void loadSceneAsync(std::string name);
    // Builds and wakes a scene now (start-up and tests; never from a script mid-frame).
    void loadSceneNow(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }
    std::uint64_t sceneLoads() const { return sceneLoads_; }
    // Whether the open scene was loaded after the last Start phase: no script of it has started yet, so
    // it shows its objects as they were built.
    bool sceneAwaitsStart() const { return awaitsStart_; }
    bool loadPending() const { return !pendingLoad_.empty(); }
    // Builds a registered scene into a world of its own and shows it to `look`, without waking it (no
    // lifecycle call runs) and without touching the open scene; the world is gone afterwards. Backends
    // use it to prepare a scene's art before it opens. False when there is no such scene.
    bool previewScene(const std::string& name, const std::function<void(const World&)>& look);
    // Called after each scene load with the scene's name.
    void onSceneLoaded(std::function<void(const std::string&)> f) { loaded_.push_back(std::move(f)); }

    // --- subsystems ---
    World& world() { return world_; }
    const World& world() const { return world_; }
    Physics& physics() { return physics_; }
    TweenManager& tweens() { return tweens_; }
    RoutineScheduler& routines() { return routines_; }
    Input& input() { return input_; }
    Camera& camera() { return camera_; }
    const Camera& camera() const { return camera_; }
    Random& random() { return random_; }
    AudioDevice& audio() { return *audio_; }
    void setAudio(AudioDevice* device);
    platform::Settings& settings() { return *settings_; }
    void setSettings(platform::Settings* s);
    platform::Device& device() { return *device_; }
    // The two sound switches (both on at start): music sources and every other sound source. A change
    // applies to what plays from then on and restarts the loops playing now at their new volume.
    void setSoundSwitches(bool musicOn, bool soundsOn);
    bool musicOn() const { return musicOn_; }
    bool soundsOn() const { return soundsOn_; }
    void setDevice(platform::Device* d);

    // The pointer's world point (the press point while pressed).
    Vec2 pointerWorld() const { return camera_.screenToWorld(input_.pointerScreen()); }
    GameObject* pressedObject() const;

  private:
    // A script's lookup (Find, FindWithTag) found nothing: logs it the first time in the open scene, in
    // debug builds (`tagged` for a tag lookup). Does nothing in release builds.
    void lookupMissed(std::string_view key, bool tagged);
    friend GameObject* Find(std::string_view name);
    friend GameObject* FindWithTag(std::string_view tag);

    void behaviourEnabled(Behaviour& b) override;
    void behaviourDisabled(Behaviour& b) override;
    void behaviourDestroyed(Behaviour& b) override;

    void pointerPhase();
    void coveredStep(double dt);
    void press(Vec2 world);
    void release();
    void behaviourPhase();
    void mediaPhase(float dt);
    void replaceScene(const std::string& name);
    void callOn(GameObject& obj, void (Behaviour::*handler)());

    World world_;
    Physics physics_;
    TweenManager tweens_;
    RoutineScheduler routines_;
    Input input_;
    Camera camera_;
    Random random_;
    RecordingAudioDevice defaultAudio_;
    AudioDevice* audio_ = &defaultAudio_;
    platform::Settings defaultSettings_;
    platform::Settings* settings_ = &defaultSettings_;
    platform::RecordingDevice defaultDevice_;
    platform::Device* device_ = &defaultDevice_;

    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    std::string pendingLoad_;
    int pendingFrames_ = 0;
    std::uint64_t sceneLoads_ = 0;
    bool awaitsStart_ = false;  // a scene was loaded and no Start phase has run since
    std::vector<std::function<void(const std::string&)>> loaded_;
    // Lookups that missed and were logged, per scene (names and tags apart); compared by string_view,
    // so a miss already logged costs no allocation.
    struct MissedLookups {
        std::set<std::string, std::less<>> names;
        std::set<std::string, std::less<>> tags;
    };
    std::map<std::string, MissedLookups, std::less<>> missed_;
    std::vector<FrameHook> hooks_;
    Cover cover_;
    bool covered_ = false;
    bool musicOn_ = true;
    bool soundsOn_ = true;
    bool backWasFed_ = false;
    bool pressTaken_ = false;  // the pointer's current press went to the cover's `takes`  // the back key as
                               // fed at the previous step (to see a new press)

    std::vector<PointerEvent> eventBuffer_;
    std::vector<Behaviour*> behaviours_;  // live behaviours, in the order they were enabled first
    // Animators and particle systems in world order, rebuilt when the world's version changes.
    struct MediaEntry {
        Animator* animator;
        ParticleSystem* particles;
    };
    std::vector<MediaEntry> media_;
    std::uint64_t mediaVersion_ = 0;
    std::vector<Behaviour*> toStart_;
    std::vector<Behaviour*> startBatch_;  // the starts being run (see behaviourPhase)

    // Pointer target: the object pressed and the UI button pressed, as stale-safe handles.
    ObjectId pressed_{};
    ObjectId pressedButton_{};
    bool pressedThisFrame_ = false;

    double time_ = 0.0;
    double dt_ = 0.0;
    std::uint64_t frames_ = 0;
};

// --- script-facing helpers on the running engine ---
// Lookups of an active object by exact name or tag (see World::find). A script that looks an object up
// expects it to be there: in debug builds a miss logs "lookup: no active object named 'N' in scene 'S'"
// (or "tagged 'T'"), once per scene and name, so a misspelt name or a scene built without the object
// shows in the log. Where a miss is part of the play (an object that comes and goes), the Try lookups
// answer the same without a word.
GameObject* Find(std::string_view name);
GameObject* FindWithTag(std::string_view tag);
GameObject* TryFind(std::string_view name);
GameObject* TryFindWithTag(std::string_view tag);
void Destroy(GameObject* obj);
void Destroy(Component* c);

// The one instance of a behaviour type among the active objects of the open scene (null if none).
template <class T>
T* FindObjectOfType() {
    for (GameObject* o : Engine::current().world().objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        if (T* t = o->get<T>()) return t;
    }
    return nullptr;
}

namespace Time {
inline float deltaTime() {
    return static_cast<float>(Engine::current().deltaTime());
}
inline double time() {
    return Engine::current().time();
}
}  // namespace Time

}  // namespace eng
