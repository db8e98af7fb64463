/*
 * Turns a run's input into text and back, and feeds it to an engine again. Recorder::beforeStep
 * copies the queued input into a frame, keeps it in memory and, when streaming, also gathers its
 * line in pending_ until a flush. Recording::read parses the same format that the write helpers
 * produce, so the two sides must change together. Replayer::beforeStep puts one stored frame back
 * into the input, and the caller then steps the engine with the returned time. worldHash gives the
 * number by which two runs are compared.
 */
#include "engine/backend/headless/replay.hpp"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>

#include "engine/media/sprite.hpp"

namespace eng {

namespace {
char kindChar(PointerEvent::Kind k) {
    switch (k) {
        case PointerEvent::Kind::Down:
            return 'd';
        case PointerEvent::Kind::Move:
            return 'm';
        case PointerEvent::Kind::Up:
            return 'u';
    }
    return 'm';
}
std::string num(double v) {
    char buf[32];
    // 17 significant digits bring a double back bit for bit, so a replay steps by the same times:
    // 0.1 is written as 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

void writeHeader(std::ostream& out, const Recording& r) {
    out << "dressmaker-replay 1\n";
    out << "seed " << r.seed << "\n";
    out << "scene " << r.scene << "\n";
    out << "screen " << num(r.screen.x) << " " << num(r.screen.y) << "\n";
    // The value goes before the key because a key may contain spaces and takes the rest of the
    // line.
    for (const auto& [key, value] : r.settings) out << "setting " << value << " " << key << "\n";
}
void writeFrame(std::ostream& out, const RecordedFrame& f) {
    out << "f " << num(f.dt) << " " << (f.back ? 1 : 0);
    for (const PointerEvent& e : f.events)
        out << " " << kindChar(e.kind) << " " << num(e.screen.x) << " " << num(e.screen.y);
    out << "\n";
}
void writeHash(std::ostream& out, std::uint64_t hash) {
    char buf[32];
    // Padded to 16 digits because read refuses any other length: 255 becomes 00000000000000ff.
    std::snprintf(buf, sizeof buf, "hash %016llx\n", static_cast<unsigned long long>(hash));
    out << buf;
}
}  // namespace

void Recording::write(std::ostream& out) const {
    writeHeader(out, *this);
    for (const RecordedFrame& f : frames) writeFrame(out, f);
    if (finalHash) writeHash(out, *finalHash);
}

std::optional<Recording> Recording::read(std::istream& in, std::string& error) {
    Recording r;
    std::string line;
    int lineNo = 0;
    auto bad = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    // A recording that went through a Windows editor or a mail program has "\r\n" line ends.
    auto next = [&] {
        if (!std::getline(in, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    if (!next() || line != "dressmaker-replay 1") {
        lineNo = 1;
        return bad("not a dressmaker replay (expected 'dressmaker-replay 1')");
    }
    lineNo = 1;
    while (next()) {
        ++lineNo;
        if (line.empty()) continue;
        // The hash closes the recording; after it only empty lines are accepted.
        if (r.finalHash) return bad("a line after the final hash");
        std::istringstream ss(line);
        std::string word;
        ss >> word;
        if (word == "seed") {
            if (!(ss >> r.seed)) return bad("bad seed");
        } else if (word == "scene") {
            if (!(ss >> r.scene)) return bad("bad scene");
        } else if (word == "screen") {
            if (!(ss >> r.screen.x >> r.screen.y) || r.screen.x <= 0 || r.screen.y <= 0)
                return bad("bad screen");
        } else if (word == "f") {
            RecordedFrame f;
            int back = 0;
            if (!(ss >> f.dt >> back) || f.dt < 0.0 || f.dt > 60.0 || (back != 0 && back != 1))
                return bad("bad frame");
            f.back = back == 1;
            std::string k;
            while (ss >> k) {
                PointerEvent e;
                if (k == "d")
                    e.kind = PointerEvent::Kind::Down;
                else if (k == "m")
                    e.kind = PointerEvent::Kind::Move;
                else if (k == "u")
                    e.kind = PointerEvent::Kind::Up;
                else
                    return bad("bad event '" + k + "'");
                if (!(ss >> e.screen.x >> e.screen.y)) return bad("bad event position");
                f.events.push_back(e);
            }
            r.frames.push_back(std::move(f));
        } else if (word == "setting") {
            int value = 0;
            std::string key;
            // get() takes the single space after the value, then getline takes the rest as the
            // key: "setting 1 a b" stores 1 under "a b". If a key comes twice, the later value
            // wins.
            if (!(ss >> value) || ss.get() != ' ' || !std::getline(ss, key) || key.empty() ||
                key.find('=') != std::string::npos)
                return bad("bad setting");
            r.settings[key] = value;
        } else if (word == "hash") {
            std::string hex;
            std::uint64_t h = 0;
            // from_chars stops at the first character that is not a hex digit, so its end pointer
            // must reach the end of the text. Sixteen hex digits always fit in 64 bits.
            if (!(ss >> hex) || hex.size() != 16 ||
                std::from_chars(hex.data(), hex.data() + hex.size(), h, 16).ptr != hex.data() + hex.size())
                return bad("bad hash");
            r.finalHash = h;
        } else {
            return bad("unknown line '" + word + "'");
        }
    }
    return r;
}

namespace {
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        // Multiplying after each XOR makes the result depend on byte order, and the unsigned
        // product wraps around by definition.
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void f(float v) {
        if (v == 0.0f) v = 0.0f;  // -0 and +0 hash alike
        std::uint32_t u = 0;
        std::memcpy(&u, &v, sizeof u);
        bytes(&u, sizeof u);
    }
    void v3(Vec3 v) { f(v.x), f(v.y), f(v.z); }
    // The closing zero byte keeps neighbouring strings apart: "ab" then "c" hashes other bytes
    // than "a" then "bc".
    void s(const std::string& t) { bytes(t.data(), t.size()), bytes("\0", 1); }
};
}  // namespace

std::uint64_t worldHash(const World& world) {
    Fnv fnv;
    // The order of objects() is part of the hash. Inactive objects count too, with their activity
    // flag; of a sprite's colour only the alpha does. Changing what is fed in here makes hashes
    // stored in earlier recordings stop matching.
    for (const GameObject* o : world.objects()) {
        if (o->destroyed()) continue;
        fnv.s(o->name);
        fnv.v3(o->localPosition());
        fnv.v3(o->localEulerAngles());
        fnv.v3(o->localScale());
        bool active = o->activeInHierarchy();
        fnv.bytes(&active, 1);
        if (auto* sr = o->get<SpriteRenderer>()) {
            fnv.s(sr->sprite.image);
            bool shown = sr->enabled();
            fnv.bytes(&shown, 1);
            fnv.f(sr->color.a);
        }
    }
    return fnv.h;
}

// Streaming may begin in the middle of a run, since the frames recorded so far are written right
// after the header. Null ends streaming, while recording in memory goes on.
void Recorder::streamTo(std::ostream* out, double flushSeconds) {
    out_ = out;
    flushSeconds_ = flushSeconds;
    sinceFlush_ = 0.0;
    if (!out_) return;
    writeHeader(*out_, rec_);
    for (const RecordedFrame& f : rec_.frames) writeFrame(*out_, f);
    out_->flush();
}

void Recorder::beforeStep(Engine& engine, double dt) {
    RecordedFrame f;
    f.dt = dt;
    f.back = engine.input().backKeyFed();
    f.events = engine.input().queue();
    if (out_) {
        // Whole lines are held here and written at each flush, so the file never ends in half a line.
        std::ostringstream line;
        writeFrame(line, f);
        pending_ += line.str();
        sinceFlush_ += dt;
        // Counts game time, not real time: with frames of 0.25 s and a limit of 1 s, every fourth
        // frame flushes.
        if (sinceFlush_ >= flushSeconds_) flush();
    }
    rec_.frames.push_back(std::move(f));
}

void Recorder::flush() {
    if (!out_) return;
    out_->write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    out_->flush();
    pending_.clear();
    sinceFlush_ = 0.0;
}

void Recorder::finish(std::uint64_t worldHash) {
    // Set even without a stream, so that Recording::write can add the hash later. Record no frame
    // after this when streaming: its line would follow the hash, and read would refuse the file.
    rec_.finalHash = worldHash;
    if (!out_) return;
    std::ostringstream line;
    writeHash(line, worldHash);
    pending_ += line.str();
    flush();
}

double Replayer::beforeStep(Engine& engine) {
    // At the end the input stays untouched. A recorded frame time may also be 0, so ask done() to
    // tell the two apart.
    if (done()) return 0.0;
    const RecordedFrame& f = rec_.frames[next_++];
    // Events already queued would mix with the recorded ones and lead the replay to another state.
    engine.input().queue().clear();
    for (const PointerEvent& e : f.events) engine.input().push(e);
    engine.input().setBackKey(f.back);
    return f.dt;
}

}  // namespace eng
