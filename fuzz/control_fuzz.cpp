// libFuzzer target for the control protocol's line handling: any bytes as what a client sends, arriving
// in pieces of any size, framed into lines and answered by a session over the real game (headless).
//
// Beyond "no crash, no sanitizer report" it checks what a client relies on:
// - the lines handed to the session are exactly the input's lines (split at "\n", one "\r" before it
//   dropped, blank ones skipped), up to a partial line that fills the buffer, where the client would be
//   dropped; no line holds a newline or is longer than the limit;
// - every answer is one line of valid JSON (so valid UTF-8, whatever bytes came in): an object whose
//   "ok" is a boolean, with an "error" text when it is false;
// - no command runs more frames than the session's limit (kept small here, so each input is quick).
//
// Build and run (clang, see the README and fuzz/run.sh):
//   CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DDRESSMAKER_FUZZ=ON -DDRESSMAKER_BENCH=OFF
//   cmake --build build/fuzz --target control_fuzz
//   build/fuzz/fuzz/control_fuzz -max_total_time=60 build/fuzz/corpus-control fuzz/corpus/control
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/control/control.hpp"
#include "app/control/control_lines.hpp"
#include "app/game_setup.hpp"
#include "engine/backend/headless/headless.hpp"
#include "platform/device/log.hpp"

namespace {

constexpr std::size_t kMaxLine = 4096;  // small, so that inputs reach the limit

void check(bool ok) {
    if (!ok) std::abort();
}

// The lines a correct framing hands out for `bytes`, up to where the client would be dropped.
std::vector<std::string> expectedLines(std::string_view bytes) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = bytes.find('\n', start);
        if (nl == std::string_view::npos) break;
        if (nl - start >= kMaxLine) break;  // the line with its "\n" does not fit: the client is dropped
        std::size_t end = nl;
        if (end > start && bytes[end - 1] == '\r') --end;
        if (end > start) out.emplace_back(bytes.substr(start, end - start));
        start = nl + 1;
    }
    return out;
}

void checkAnswer(const std::string& answer) {
    check(answer.find('\n') == std::string::npos);
    nlohmann::json j = nlohmann::json::parse(answer, nullptr, /*allow_exceptions=*/false);
    check(j.is_object());
    check(j.contains("ok") && j["ok"].is_boolean());
    if (!j["ok"].get<bool>()) check(j.contains("error") && j["error"].is_string());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    platform::Log::capture(true);
    // The first byte chooses how the rest arrives: in pieces of 1 to 256 bytes.
    const std::size_t piece = static_cast<std::size_t>(data[0]) + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    app::Options options;
    app::GameSetup game(options, app::GameSetup::Store::Memory);
    game.start();
    eng::Headless h(game.engine());
    app::ControlSession session(h, &game.ads().sims());
    session.setFrameLimit(120);
    platform::Log::setSink([&session](std::string_view line) { session.addLogLine(std::string(line)); });

    app::ControlLines lines(kMaxLine);
    std::vector<std::string> handed;
    std::size_t at = 0;
    bool dropped = false;
    while (!dropped && at < bytes.size()) {
        // As the server does: append what fits, hand out the lines, and drop an over-long one.
        const std::size_t n = std::min({piece, bytes.size() - at, lines.room()});
        lines.append(bytes.substr(at, n));
        at += n;
        while (auto line = lines.next()) {
            check(line->find('\n') == std::string::npos && !line->empty() && line->size() < kMaxLine);
            handed.push_back(*line);
            const double before = game.engine().time();
            checkAnswer(session.handle(*line));
            // At most the frame limit of the longest frames a step may ask for (10 s each).
            check(game.engine().time() - before <= 120 * 10.0 + 1e-6);
        }
        lines.compact();
        check(lines.pending() <= kMaxLine);
        dropped = lines.overlong();
    }
    check(handed == expectedLines(bytes));

    platform::Log::setSink(nullptr);
    platform::Log::take();
    return 0;
}
