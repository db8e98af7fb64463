#include "engine/core/engine.hpp"

#include <algorithm>

#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/particles.hpp"
#include "engine/ui/ui.hpp"
#include "platform/device/log.hpp"

namespace eng {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine() {
    g_current = this;
    world_.setListener(this);
    // Room for more behaviours than a scene has, so that one added in play (a Drag put on an item)
    // does not grow the lists in that frame.
    behaviours_.reserve(1024);
    toStart_.reserve(256);
    startBatch_.reserve(256);
}

Engine::~Engine() {
    routines_.clear();
    tweens_.clear();
    world_.setListener(nullptr);
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() {
    return *g_current;
}
bool Engine::exists() {
    return g_current != nullptr;
}

void Engine::setAudio(AudioDevice* d) {
    audio_ = d ? d : &defaultAudio_;
}
void Engine::setSettings(platform::Settings* s) {
    settings_ = s ? s : &defaultSettings_;
}
void Engine::setDevice(platform::Device* d) {
    device_ = d ? d : &defaultDevice_;
}

// ---------------------------------------------------------------- lifecycle hooks

void Engine::behaviourEnabled(Behaviour& b) {
    if (std::find(behaviours_.begin(), behaviours_.end(), &b) == behaviours_.end()) behaviours_.push_back(&b);
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        toStart_.push_back(&b);
    }
}

void Engine::behaviourDisabled(Behaviour& b) {
    // Routines end with their object's deactivation, not with disabling the behaviour alone.
    if (!b.gameObject().activeInHierarchy()) routines_.stopAll(b);
}

void Engine::behaviourDestroyed(Behaviour& b) {
    routines_.stopAll(b);
    routines_.cancelInvokes(b);
    std::erase(behaviours_, &b);
    std::erase(toStart_, &b);
}

// ---------------------------------------------------------------- scenes

void Engine::registerScene(std::string name, SceneBuilder builder) {
    scenes_[std::move(name)] = std::move(builder);
}

bool Engine::hasScene(std::string_view name) const {
    return scenes_.find(name) != scenes_.end();
}

std::vector<std::string> Engine::sceneNames() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : scenes_) out.push_back(k);
    return out;
}

void Engine::loadScene(std::string name) {
    pendingLoad_ = std::move(name);
    pendingFrames_ = 0;
}

void Engine::loadSceneAsync(std::string name) {
    if (!pendingLoad_.empty() && pendingFrames_ == 0) return;  // a load at once already wins
    pendingLoad_ = std::move(name);
    pendingFrames_ = 1;
}

void Engine::loadSceneNow(const std::string& name) {
    replaceScene(name);
}

void Engine::replaceScene(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        platform::Log::line("no scene named " + name);
        return;
    }
    pressed_ = {};
    if (GameObject* b = world_.resolve(pressedButton_))
        if (auto* button = b->get<UIButton>()) button->setPressed(false);  // a kept button comes back up
    pressedButton_ = {};
    world_.destroyUnkept();
    world_.collectDestroyed();
    camera_.position = {};
    world_.beginBuilding();
    it->second(*this);
    activeScene_ = name;
    ++sceneLoads_;
    awaitsStart_ = true;
    world_.finishBuilding();
    auto callbacks = loaded_;
    for (auto& f : callbacks) f(name);
}

void Engine::setSoundSwitches(bool musicOn, bool soundsOn) {
    if (musicOn == musicOn_ && soundsOn == soundsOn_) return;
    musicOn_ = musicOn;
    soundsOn_ = soundsOn;
    for (GameObject* o : world_.objects())
        if (!o->destroyed())
            if (auto* source = o->get<AudioSource>()) source->switched();
}

bool Engine::previewScene(const std::string& name, const std::function<void(const World&)>& look) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return false;
    Engine* outer = g_current;
    {
        // A scratch engine, current while the builder runs (builders create through the running engine),
        // with this engine's camera and services; its world is built and never woken.
        Engine scratch;
        scratch.camera_ = camera_;
        scratch.camera_.position = {};
        scratch.settings_ = settings_;
        scratch.device_ = device_;
        scratch.world_.beginBuilding();
        it->second(scratch);
        look(scratch.world_);
        g_current = outer;
        scratch.settings_ = &scratch.defaultSettings_;
        scratch.device_ = &scratch.defaultDevice_;
    }
    g_current = outer;
    return true;
}

// ---------------------------------------------------------------- frame

void Engine::step(double dt) {
    if (dt < 0.0) dt = 0.0;
    g_current = this;
    ++frames_;
    covered_ = cover_.covering && cover_.covering();
    if (covered_) {
        coveredStep(dt);
        return;
    }
    backWasFed_ = input_.backKeyFed();
    routines_.beginFrame();
    // 1. clock
    dt_ = dt;
    time_ += dt;
    // 2. trigger contacts
    physics_.step(world_);
    // 3. pointer
    pointerPhase();
    // 4. start, update
    behaviourPhase();
    // 5. routines and delayed calls
    routines_.update(time_);
    // 6. tweens
    tweens_.update(static_cast<float>(dt));
    // 7. animators, particles, sound
    mediaPhase(static_cast<float>(dt));
    for (auto& h : hooks_) h(dt);
    // 8. deferred destroys
    world_.collectDestroyed();
    // 9. scene load
    if (!pendingLoad_.empty()) {
        if (pendingFrames_ > 0) {
            --pendingFrames_;
        } else {
            std::string name = std::move(pendingLoad_);
            pendingLoad_.clear();
            replaceScene(name);
        }
    }
}

void Engine::coveredStep(double dt) {
    dt_ = 0.0;
    // The cover takes the input; a release of a press the game holds waits for the game's next frame.
    std::vector<PointerEvent>& events = eventBuffer_;
    events.clear();
    events.swap(input_.queue());
    bool releaseKept = false;
    for (const PointerEvent& e : events) {
        if (e.kind == PointerEvent::Kind::Up && input_.pointerDown() && !releaseKept) {
            input_.queue().push_back(e);
            releaseKept = true;
        } else if (cover_.pointer) {
            cover_.pointer(e);
        }
    }
    const bool fed = input_.backKeyFed();
    if (fed && !backWasFed_) {
        input_.takeBackPress();
        if (cover_.back) cover_.back();
    }
    backWasFed_ = fed;
    for (auto& h : hooks_) h(dt);
}

void Engine::callOn(GameObject& obj, void (Behaviour::*handler)()) {
    // The behaviours as they are now (a handler may add some), in the world's walk buffer: no allocation
    // per event, and a handler may start another walk.
    world_.forEachComponent<Behaviour>(obj, [&](Behaviour& b) {
        if (!b.destroyed() && b.enabled() && obj.activeInHierarchy()) (b.*handler)();
    });
}

GameObject* Engine::pressedObject() const {
    return world_.resolve(pressed_);
}

namespace {
UIButton* buttonAt(const World& world, Vec2 p) {
    UIButton* best = nullptr;
    for (GameObject* o : world.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        auto* b = o->get<UIButton>();
        if (!b || !b->enabled() || !b->interactable || !b->worldBounds().contains(p)) continue;
        if (!best || b->sortingOrder >= best->sortingOrder) best = b;
    }
    return best;
}
}  // namespace

void Engine::press(Vec2 w) {
    pressed_ = {};
    pressedButton_ = {};
    if (UIButton* b = buttonAt(world_, w)) {
        pressedButton_ = b->gameObject().id();
        b->setPressed(true);
        if (b->soundOnPress)
            if (auto* sound = b->gameObject().get<AudioSource>()) sound->Play();
        return;
    }
    if (BoxCollider* c = physics_.hitTest(world_, w)) {
        GameObject& obj = c->gameObject();
        pressed_ = obj.id();
        pressedThisFrame_ = true;
        callOn(obj, &Behaviour::OnMouseDown);
    }
}

void Engine::release() {
    if (GameObject* b = world_.resolve(pressedButton_)) {
        auto* button = b->get<UIButton>();
        if (button) button->setPressed(false);
        if (button && button->enabled() && button->interactable && b->activeInHierarchy() &&
            button->worldBounds().contains(pointerWorld()))
            button->tap();
    }
    pressedButton_ = {};
    if (GameObject* obj = world_.resolve(pressed_)) callOn(*obj, &Behaviour::OnMouseUp);
    pressed_ = {};
}

void Engine::pointerPhase() {
    pressedThisFrame_ = false;
    // Swap the queue with the frame's buffer (both keep their capacity: no allocation per event).
    std::vector<PointerEvent>& events = eventBuffer_;
    events.clear();
    events.swap(input_.queue());
    for (const PointerEvent& e : events) {
        if (e.kind == PointerEvent::Kind::Down) pressTaken_ = cover_.takes && cover_.takes(e);
        if (pressTaken_) {
            if (e.kind == PointerEvent::Kind::Up) pressTaken_ = false;
            continue;
        }
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                if (input_.pointerDown()) release();  // a lost release: end the old press first
                input_.setPointer(e.screen, true);
                press(camera_.screenToWorld(e.screen));
                break;
            case PointerEvent::Kind::Move:
                input_.setPointer(e.screen, input_.pointerDown());
                break;
            case PointerEvent::Kind::Up:
                input_.setPointer(e.screen, false);
                release();
                break;
        }
    }
    // One drag step per frame while the pointer that pressed an object stays down.
    if (input_.pointerDown() && !pressedThisFrame_)
        if (GameObject* obj = world_.resolve(pressed_)) callOn(*obj, &Behaviour::OnMouseDrag);
}

void Engine::behaviourPhase() {
    // Start: for behaviours enabled since the last frame (starts may enable more: loop until none).
    // The batch and the queue trade buffers, so that neither loses its room.
    awaitsStart_ = false;
    while (!toStart_.empty()) {
        startBatch_.clear();
        startBatch_.swap(toStart_);
        for (Behaviour* b : startBatch_) {
            b->startQueued_ = false;
            if (b->destroyed() || b->started_) continue;
            if (!b->enabled() || !b->gameObject().activeInHierarchy()) continue;  // starts when enabled
            b->started_ = true;
            b->Start();
        }
    }
    std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->destroyed() || !b->started_ || !b->enabled() || !b->gameObject().activeInHierarchy()) continue;
        b->Update();
    }
}

void Engine::mediaPhase(float dt) {
    auto rnd = [this] { return random_.value(); };
    // The animators and particle systems in world order, found again only when components came or went.
    if (mediaVersion_ != world_.version()) {
        media_.clear();
        for (GameObject* o : world_.objects())
            for (const auto& c : o->components()) {
                if (auto* a = dynamic_cast<Animator*>(c.get())) {
                    a->makeRoom();
                    media_.push_back({a, nullptr});
                } else if (auto* p = dynamic_cast<ParticleSystem*>(c.get()))
                    media_.push_back({nullptr, p});
            }
        mediaVersion_ = world_.version();
    }
    // By index over the count at the start: an animation's end event may create objects or components
    // (they join next frame); nothing is freed before the deferred-destroy step.
    std::size_t count = media_.size();
    for (std::size_t i = 0; i < count; ++i) {
        MediaEntry m = media_[i];
        if (m.animator) {
            if (!m.animator->destroyed() && m.animator->enabled() &&
                m.animator->gameObject().activeInHierarchy())
                m.animator->step(dt);
        } else if (!m.particles->destroyed()) {
            m.particles->step(dt, rnd);
        }
    }
}

// ---------------------------------------------------------------- script helpers

void Engine::lookupMissed(std::string_view key, bool tagged) {
#ifdef NDEBUG
    (void)key;
    (void)tagged;
#else
    auto scene = missed_.find(std::string_view(activeScene_));
    if (scene == missed_.end()) scene = missed_.emplace(activeScene_, MissedLookups{}).first;
    std::set<std::string, std::less<> >& seen = tagged ? scene->second.tags : scene->second.names;
    if (seen.find(key) != seen.end()) return;
    seen.emplace(key);
    platform::Log::line(std::string("lookup: no active object ") + (tagged ? "tagged '" : "named '") +
                        std::string(key) + "' in scene '" + activeScene_ + "'");
#endif
}

GameObject* Find(std::string_view name) {
    Engine& e = Engine::current();
    GameObject* o = e.world().find(name);
    if (!o) e.lookupMissed(name, false);
    return o;
}
GameObject* FindWithTag(std::string_view tag) {
    Engine& e = Engine::current();
    GameObject* o = e.world().findWithTag(tag);
    if (!o) e.lookupMissed(tag, true);
    return o;
}
GameObject* TryFind(std::string_view name) {
    return Engine::current().world().find(name);
}
GameObject* TryFindWithTag(std::string_view tag) {
    return Engine::current().world().findWithTag(tag);
}
void Destroy(GameObject* obj) {
    if (obj) Engine::current().world().destroy(*obj);
}
void Destroy(Component* c) {
    if (c) Engine::current().world().destroy(*c);
}

}  // namespace eng
