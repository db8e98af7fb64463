/*
 * Turns the program's arguments into an Options value, or into one error line for the caller to
 * print. The walk starts from the defaults in Options and overwrites a field for each argument it
 * knows. Small helpers convert text to numbers and report failure by returning false, so bad input
 * comes back as text in ParseResult, not as an exception. No state outlives a call.
 */
#include "app/options.hpp"

#include <charconv>
#include <cmath>

namespace app {

namespace {

// The whole string must be a number: "5s" stops after one character and is refused. std::stod
// throws on text without a number and on overflow, and the catch turns both into false. "inf" and
// "nan" do parse, so isfinite has to refuse them. A refused value such as "-3" has already been
// written to out.
bool parseDouble(const std::string& s, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out) && out >= 0.0;
    } catch (...) {
        return false;
    }
}

// The longest run the command line asks for: a day of game time (5,184,000 frames of 1/60 s). Anything
// longer is a typing slip that would otherwise run for ever without a word.
constexpr double kMaxSeconds = 86400.0;
// The largest picture: 16384 x 16384 pixels (1 GiB of pixels, which the renderer's int sizes still hold).
constexpr int kMaxSide = 16384;

// from_chars skips no blanks and takes no sign for an unsigned type, so " 7" and "-1" fail, as
// does a number beyond 64 bits.
bool parseU64(const std::string& s, std::uint64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// Zero and negative numbers are refused only after parsing, so out may have changed when this
// returns false.
bool parseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty() && out > 0;
}

}  // namespace

// Written by hand beside the parser: a new option needs a line here too, and the defaults quoted
// must match the initialisers in Options.
std::string usage() {
    return "usage: dressmaker [options]\n"
           "  --headless           run without a window (deterministic frames)\n"
           "  --autoplay           let the built-in player play the game through\n"
           "  --seconds N          stop after N seconds of game time\n"
           "  --seed N             seed of the game's random draws\n"
           "  --scene NAME         start in scene NAME\n"
           "  --screenshot FILE    render offscreen and write a PNG (with --scene and --at)\n"
           "  --at SECONDS         game time at which the screenshot is taken (default 0)\n"
           "  --ads MODE           simulated ad networks: fill, nofill, fail or offline (default fill)\n"
           "  --control            read JSON commands on standard input, answer on standard output\n"
           "  --control-port N     the same protocol on 127.0.0.1 port N (window or headless)\n"
           "  --record FILE        record every input event with its frame to FILE\n"
           "  --replay FILE        play a recording back, frame for frame\n"
           "  --fullscreen         start in fullscreen (F11 toggles)\n"
           "  --size WxH           window size in pixels (default 1200x800)\n"
           "  --help               show this help\n";
}

// On an error the options may be half filled, so the caller must look at error first. When an
// option is repeated, the later value wins.
ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Steps i onto the value, so the loop does not read it again as an option. On null the error
    // is already set, and the branches below leave it alone.
    auto need = [&](std::size_t& i, const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            r.error = flag + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    // Stops at the first error, so a later argument cannot replace its message.
    for (std::size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--seconds") {
            // v stays in scope for the else branch, which runs when the value is missing or has
            // parsed; the limit is then tested only for a real value. 86400 passes, 86401 does
            // not.
            if (auto* v = need(i, a); v && !parseDouble(*v, o.seconds))
                r.error = "--seconds needs a number of seconds, got '" + *v + "'";
            else if (v && o.seconds > kMaxSeconds)
                r.error = "--seconds must be at most 86400 (a day of game time), got '" + *v + "'";
        } else if (a == "--seed") {
            if (auto* v = need(i, a)) {
                if (!parseU64(*v, o.seed)) r.error = "--seed needs a whole number, got '" + *v + "'";
                // Seed 0 is valid and also the default, so a flag has to tell the two apart.
                o.seedGiven = true;
            }
        } else if (a == "--scene") {
            if (auto* v = need(i, a)) o.scene = *v;
        } else if (a == "--screenshot") {
            if (auto* v = need(i, a)) {
                o.screenshot = *v;
                // An empty name means "no screenshot" to main, which would otherwise pass over the
                // option without a word.
                if (v->empty()) r.error = "--screenshot needs a file name";
            }
        } else if (a == "--at") {
            if (auto* v = need(i, a); v && !parseDouble(*v, o.at))
                r.error = "--at needs a number of seconds, got '" + *v + "'";
            else if (v && o.at > kMaxSeconds)
                r.error = "--at must be at most 86400 (a day of game time), got '" + *v + "'";
        } else if (a == "--ads") {
            if (auto* v = need(i, a)) {
                if (*v != "fill" && *v != "nofill" && *v != "fail" && *v != "offline")
                    r.error = "--ads must be fill, nofill, fail or offline, got '" + *v + "'";
                o.ads = *v;
            }
        } else if (a == "--control") {
            o.control = true;
        } else if (a == "--control-port") {
            // parseInt already refuses 0, which in Options stands for "off".
            if (auto* v = need(i, a); v && (!parseInt(*v, o.controlPort) || o.controlPort > 65535))
                r.error = "--control-port needs a port number 1 to 65535, got '" + *v + "'";
        } else if (a == "--record") {
            if (auto* v = need(i, a)) {
                o.record = *v;
                if (v->empty()) r.error = "--record needs a file name";
            }
        } else if (a == "--replay") {
            if (auto* v = need(i, a)) {
                o.replay = *v;
                if (v->empty()) r.error = "--replay needs a file name";
            }
        } else if (a == "--size") {
            if (auto* v = need(i, a)) {
                // Splits at the first x: "1200x800" gives "1200" and "800". "1200x" leaves an
                // empty height and "1200x800x2" leaves "800x2"; parseInt refuses both.
                auto x = v->find('x');
                if (x == std::string::npos || !parseInt(v->substr(0, x), o.width) ||
                    !parseInt(v->substr(x + 1), o.height))
                    r.error = "--size needs WIDTHxHEIGHT, got '" + *v + "'";
                else if (o.width > kMaxSide || o.height > kMaxSide)
                    r.error = "--size must be at most 16384x16384, got '" + *v + "'";
            }
        } else {
            r.error = "unknown option '" + a + "'";
        }
    }
    // Tested after the loop, so the order of the two options does not matter.
    if (r.error.empty() && !o.record.empty() && !o.replay.empty())
        r.error = "--record and --replay cannot be used together";
    return r;
}

}  // namespace app
