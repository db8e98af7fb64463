/*
 * Sends each log line to up to three places: a list kept while capturing, stderr while echo is on,
 * and a sink if one is set. One mutex guards the shared state behind them.
 */
#include "platform/device/log.hpp"

#include <cstdio>
#include <memory>

namespace platform {

namespace {
struct State {
    std::vector<std::string> lines;
    bool capturing = false;
    bool echo = true;
    // Shared, so that a line takes the sink out of the lock without copying it (a copy of a closure may
    // allocate).
    std::shared_ptr<const std::function<void(std::string_view)>> sink;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

std::mutex& Log::mutex() {
    static std::mutex m;
    return m;
}

void Log::line(std::string_view text) {
    std::shared_ptr<const std::function<void(std::string_view)>> sink;
    {
        std::lock_guard lock(mutex());
        State& s = state();
        if (s.capturing) s.lines.emplace_back(text);
        if (s.echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        sink = s.sink;
    }
    // Called after the lock is released, so a sink may itself use the log without deadlocking; the
    // local pointer keeps it alive if setSink() replaces it meanwhile.
    if (sink && *sink) (*sink)(text);
}

std::vector<std::string> Log::take() {
    std::lock_guard lock(mutex());
    std::vector<std::string> out;
    out.swap(state().lines);
    return out;
}

// Also sets echo to the opposite, so an echo() choice must come after it to last. Turning capture
// off discards lines not yet taken.
void Log::capture(bool on) {
    std::lock_guard lock(mutex());
    state().capturing = on;
    state().echo = !on;
    if (!on) state().lines.clear();
}

void Log::echo(bool on) {
    std::lock_guard lock(mutex());
    state().echo = on;
}

void Log::setSink(std::function<void(std::string_view)> sink) {
    std::lock_guard lock(mutex());
    state().sink =
        sink ? std::make_shared<const std::function<void(std::string_view)>>(std::move(sink)) : nullptr;
}

}  // namespace platform
