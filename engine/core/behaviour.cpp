/*
 * Keeps a behaviour's named operations and routine factories in two tables, and hands starts,
 * stops and delays to the running engine's scheduler. The three operation signatures share one
 * table as a variant, and call picks the signature when it runs the entry. The scheduler is
 * reached through Engine::current(), so an engine must exist before any routine or delay is asked
 * for.
 */
#include "engine/core/behaviour.hpp"

#include "engine/core/engine.hpp"
#include "platform/device/log.hpp"

namespace eng {

RoutineId Behaviour::StartCoroutine(Routine routine) {
    if (destroyed() || !gameObject().activeInHierarchy()) return 0;  // an inactive object runs no routines
    Engine& e = Engine::current();
    return e.routines().start(*this, std::move(routine), e.time());
}

RoutineId Behaviour::StartCoroutine(std::string_view name) {
    auto it = routines_.find(name);
    if (it == routines_.end()) {
        platform::Log::line("no routine named " + std::string(name) + " on " + gameObject().name);
        return 0;
    }
    // The factory runs before the other overload checks the object, so on an inactive object a
    // Routine is made and dropped, and 0 comes back.
    return StartCoroutine(it->second());
}

void Behaviour::StopCoroutine(RoutineId id) {
    Engine::current().routines().stop(id);
}
void Behaviour::StopAllCoroutines() {
    Engine::current().routines().stopAll(*this);
}

void Behaviour::Invoke(std::string_view operation, double seconds) {
    if (destroyed()) return;  // it would outlive the behaviour's memory
    Engine& e = Engine::current();
    // The due time is absolute on the game clock: 1.5 seconds asked at time 12.0 gives 13.5.
    // Covered frames do not advance that clock.
    e.routines().invoke(*this, operation, e.time() + seconds);
}

void Behaviour::CancelInvoke() {
    Engine::current().routines().cancelInvokes(*this);
}

bool Behaviour::IsInvoking(const std::string& operation) const {
    return Engine::current().routines().isInvoking(*this, operation);
}

void Behaviour::bind(std::string name, std::function<void()> op) {
    // Rebinding a name replaces its entry, even one with another parameter type. A new Op is made
    // instead of changing the old one, which a running call may still hold.
    ops_[std::move(name)] = std::make_shared<const Op>(std::move(op));
}
void Behaviour::bind(std::string name, std::function<void(int)> op) {
    ops_[std::move(name)] = std::make_shared<const Op>(std::move(op));
}
void Behaviour::bind(std::string name, std::function<void(const std::string&)> op) {
    ops_[std::move(name)] = std::make_shared<const Op>(std::move(op));
}
void Behaviour::bindRoutine(std::string name, std::function<Routine()> factory) {
    routines_[std::move(name)] = std::move(factory);
}

bool Behaviour::has(std::string_view name) const {
    return ops_.find(name) != ops_.end() || routines_.find(name) != routines_.end();
}

bool Behaviour::call(std::string_view name, const Arg& arg) {
    if (destroyed()) return false;
    auto it = ops_.find(name);
    if (it == ops_.end()) {
        // A routine bound by name can be the target of a call too (a button that starts a routine).
        if (routines_.find(name) != routines_.end()) {
            // True means the name was found; the start itself may still have returned 0. An
            // operation of the same name takes precedence.
            StartCoroutine(name);
            return true;
        }
        return false;
    }
    // Hold the operation: it may rebind or destroy this behaviour while running.
    const std::shared_ptr<const Op> op = it->second;
    if (auto* f0 = std::get_if<std::function<void()>>(op.get())) {
        (*f0)();
    } else if (auto* fi = std::get_if<std::function<void(int)>>(op.get())) {
        // Arguments are not converted: the string "5" reaches an int operation as 0.
        const int* v = std::get_if<int>(&arg);
        (*fi)(v ? *v : 0);
    } else if (auto* fs = std::get_if<std::function<void(const std::string&)>>(op.get())) {
        static const std::string none;
        const std::string* v = std::get_if<std::string>(&arg);
        (*fs)(v ? *v : none);
    }
    return true;
}

}  // namespace eng
