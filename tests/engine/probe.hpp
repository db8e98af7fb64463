// A behaviour that writes every call the engine makes on it into a shared log ("name.Handler"), for the
// engine tests that pin call order and who gets told.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"

namespace enginetest {

using CallLog = std::vector<std::string>;

class Probe : public eng::Behaviour {
  public:
    explicit Probe(CallLog* log, std::string label = {}) : log_(log), label_(std::move(label)) {}

    // Optional reactions, run after the call is logged.
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onMouseDown;
    std::function<void(Probe&, eng::GameObject&)> onTrigger;

    int updates = 0;
    int drags = 0;

    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void OnDisable() override { note("OnDisable"); }
    void Start() override { note("Start"); }
    void Update() override {
        ++updates;
        note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnMouseDown() override {
        note("OnMouseDown");
        if (onMouseDown) onMouseDown(*this);
    }
    void OnMouseDrag() override {
        ++drags;
        note("OnMouseDrag");
    }
    void OnMouseUp() override { note("OnMouseUp"); }
    void OnTriggerEnter(eng::GameObject& other) override {
        note("OnTriggerEnter(" + other.name + ")");
        if (onTrigger) onTrigger(*this, other);
    }
    void OnTriggerExit(eng::GameObject& other) override { note("OnTriggerExit(" + other.name + ")"); }
    void OnDestroy() override { note("OnDestroy"); }

  private:
    void note(const std::string& what) {
        if (log_) log_->push_back((label_.empty() ? gameObject().name : label_) + "." + what);
    }
    CallLog* log_;
    std::string label_;
};

// The entries of `log` that contain `part`.
inline CallLog matching(const CallLog& log, const std::string& part) {
    CallLog out;
    for (const auto& s : log)
        if (s.find(part) != std::string::npos) out.push_back(s);
    return out;
}

}  // namespace enginetest
