/*
 * Takes one command as a line of JSON, runs it against the engine and returns one line of JSON as
 * the answer. handle() parses the line, finds the command's row in a static table, checks the
 * fields the row asks for and only then calls its handler, which fills in the answer. Refusals
 * travel as a thrown BadCommand and become an answer with "ok" false. Under a stepped clock the
 * session itself drives the frames and the pointer through the headless runner; under a real-time
 * clock it runs no frames and pushes pointer events into the engine's input.
 */
#include "app/control/control.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LoadingScene.hpp"
#include "platform/adnet/sim/sim_ad_networks.hpp"

namespace app {

using nlohmann::json;

namespace {

// Not derived from std::exception, so a handler for that type does not catch it: handle() needs
// its own catch clause, which sends the message as the answer's "error".
struct BadCommand {
    std::string message;
};

double number(const json& j, const char* key) {
    // Presence is tested first because operator[] on a const json object must not be used with a
    // key that is not there.
    if (!j.contains(key)) throw BadCommand{std::string("missing field '") + key + "'"};
    if (!j[key].is_number()) throw BadCommand{std::string("field '") + key + "' must be a number"};
    return j[key].get<double>();
}

std::string text(const json& j, const char* key) {
    if (!j.contains(key)) throw BadCommand{std::string("missing field '") + key + "'"};
    if (!j[key].is_string()) throw BadCommand{std::string("field '") + key + "' must be a string"};
    return j[key].get<std::string>();
}

json vec(eng::Vec3 v) {
    return json::array({v.x, v.y, v.z});
}

// Describes one object without going into others: the parent and the children appear by name only,
// so a snapshot stays a flat list. The keys for the sprite, the collider, the text and the button
// are there only when the object has that component, so a reader must test for them.
json describeObject(const eng::GameObject& o) {
    json j;
    j["name"] = o.name;
    j["tag"] = o.tag;
    j["position"] = vec(o.position());
    j["rotation"] = vec(o.eulerAngles());
    j["scale"] = vec(o.lossyScale());
    j["active"] = o.activeInHierarchy();
    j["parent"] = o.parent() ? json(o.parent()->name) : json(nullptr);
    json kids = json::array();
    for (const eng::GameObject* c : o.children()) kids.push_back(c->name);
    j["children"] = kids;
    if (auto* s = o.get<eng::SpriteRenderer>()) {
        j["shown"] = s->enabled();
        j["sprite"] = s->sprite.image;
        j["sortingOrder"] = s->sortingOrder;
        j["color"] = json::array({s->color.r, s->color.g, s->color.b, s->color.a});
    }
    if (auto* c = o.get<eng::BoxCollider>()) {
        eng::Rect r = c->worldBounds();
        j["collider"] = {{"enabled", c->enabled()},
                         {"trigger", c->isTrigger},
                         {"bounds", json::array({r.minX, r.minY, r.maxX, r.maxY})}};
    }
    if (auto* t = o.get<eng::UIText>()) j["text"] = t->text;
    if (auto* b = o.get<eng::UIButton>()) j["button"] = {{"interactable", b->interactable}};
    return j;
}

// Copies the shared GameManager's fields under their own spelling, so the keys of the answer match
// the names used in the game's code. A field added there shows up here only once it gets a line of
// its own.
json gameState() {
    GameManager& g = GameManager::Instance();
    json j;
    j["is_old_position"] = vec(g.is_old_position);
    j["things"] = g.things;
    j["zero"] = g.zero;
    j["dollar10"] = g.dollar10;
    j["dollar50"] = g.dollar50;
    j["inchitap"] = g.inchitap;
    j["sissor"] = g.sissor;
    j["iron"] = g.iron;
    j["shower"] = g.shower;
    j["chalk"] = g.chalk;
    j["needle"] = g.needle;
    j["button"] = g.button;
    j["Dress"] = g.Dress;
    j["Dress_Color"] = g.Dress_Color;
    j["thread_color"] = g.thread_color;
    j["ThingsCounter"] = g.ThingsCounter;
    j["waterDot"] = g.waterDot;
    j["dotCounter"] = g.dotCounter;
    j["sum"] = g.sum;
    j["plus"] = g.plus;
    j["cashRegister"] = g.cashRegister;
    j["res"] = g.res;
    j["character"] = g.character;
    return j;
}

}  // namespace

// `ads` may be null; handle() then refuses the commands whose row sets needsAds, and this lets
// their handlers use the pointer without a test.
ControlSession::ControlSession(eng::Headless& headless, platform::adnet::sim::SimAdNetworks* ads, Clock clock)
    : h_(headless), ads_(ads), clock_(clock) {}

// The one way pointer input enters the session, for press, move, release and tap alike. A stepped
// session hands it to the headless runner in world units.
void ControlSession::pointer(eng::PointerEvent::Kind kind, eng::Vec2 world) {
    // Kept because a release command carries no position: in real time the finger goes up where it
    // was last put down or moved to.
    lastPointer_ = world;
    if (clock_ == Clock::Stepped) {
        if (kind == eng::PointerEvent::Kind::Down)
            h_.press(world);
        else if (kind == eng::PointerEvent::Kind::Move)
            h_.moveTo(world);
        else
            h_.release();
        return;
    }
    // The input queue takes screen points, so the world point goes through the camera as it stands
    // now.
    eng::Engine& e = h_.engine();
    e.input().push({kind, e.camera().worldToScreen(world)});
}

// ---------------------------------------------------------------- the commands

namespace {

using platform::adnet::sim::NetworkId;
using platform::adnet::sim::Outcome;

// The words a text field may take, with what each means.
template <class T>
using Words = std::vector<std::pair<std::string, T>>;
// The order of the words matters twice: an error message lists them in this order, and meaning()
// falls back on the first.
const Words<NetworkId> kNetworks = {
    {"first", NetworkId::First}, {"second", NetworkId::Second}, {"video", NetworkId::Video}};
const Words<Outcome> kOutcomes = {
    {"fill", Outcome::Fill}, {"nofill", Outcome::NoFill}, {"fail", Outcome::Failure}};

// Draws a field's choices from the same table that meaning() reads, so a word that passes the
// check has a value to go with it.
template <class T>
std::vector<std::string> wordsOf(const Words<T>& words) {
    std::vector<std::string> out;
    for (const auto& w : words) out.push_back(w.first);
    return out;
}

template <class T>
T meaning(const Words<T>& words, const std::string& word) {
    for (const auto& w : words)
        if (w.first == word) return w.second;
    return words.front().second;  // not reached: the field's rule has checked the word
}

// A field a command cannot run without. A number or a text must be there and of its kind ("missing
// field", "must be a number" or "must be a string"); a text with choices must be one of them ("unknown
// network 'x' (first, second or video)"); a flag must be true or false (anything else reads as
// "missing field").
struct Field {
    enum class Kind { Number, Text, Flag };
    const char* key;
    Kind kind;
    // When empty, any text will do; check() then stops after testing that the field is there and
    // is a string.
    std::vector<std::string> choices = {};
};

// Throws BadCommand when the field breaks its rule and otherwise does nothing; the value is read
// again by the handler.
void check(const json& cmd, const Field& f) {
    switch (f.kind) {
        case Field::Kind::Number:
            // Called for its checks alone; the number it returns is dropped.
            number(cmd, f.key);
            return;
        case Field::Kind::Flag:
            if (!cmd.contains(f.key) || !cmd[f.key].is_boolean())
                throw BadCommand{std::string("missing field '") + f.key + "'"};
            return;
        case Field::Kind::Text:
            break;
    }
    const std::string value = text(cmd, f.key);
    if (f.choices.empty()) return;
    for (const std::string& c : f.choices)
        if (c == value) return;
    std::string list;
    // Puts commas between the words and "or" before the last: "fill", "nofill", "fail" gives
    // "fill, nofill or fail". The first word is tested for before the last, so a single choice
    // gets no "or".
    for (std::size_t i = 0; i < f.choices.size(); ++i)
        list += (i == 0 ? "" : i + 1 == f.choices.size() ? " or " : ", ") + f.choices[i];
    throw BadCommand{"unknown " + std::string(f.key) + " '" + value + "' (" + list + ")"};
}

}  // namespace

// One command as the session receives it: its fields and the frame time it asks for ("dt", else the
// session's own).
struct ControlSession::Request {
    // A reference to the command that handle() has parsed, so a Request is good only while that
    // call runs.
    const json& cmd;
    double dt;
    bool has(const char* key) const { return cmd.contains(key); }
    // The app:: is needed: inside this struct the plain name would find the member itself, not the
    // free function.
    double number(const char* key) const { return app::number(cmd, key); }
    std::string text(const char* key) const { return app::text(cmd, key); }
    // The world point of "x" and "y".
    eng::Vec2 point() const { return {static_cast<float>(number("x")), static_cast<float>(number("y"))}; }
};

// The command table: each command's name, what it needs before it runs (the simulated ad networks,
// fields in the order they are checked; optional fields are read by the handler) and its handler, which
// writes its answer's fields.
struct ControlSession::Command {
    // The rows below name these fields with designated initializers, which must keep the order of
    // declaration: name, needsAds, needs, run.
    const char* name;
    bool needsAds = false;
    std::vector<Field> needs = {};
    // A plain function pointer, so a handler is a lambda without captures and gets everything
    // through its arguments. Each row must set it, because handle() calls it without a null test.
    void (*run)(ControlSession& session, const Request& r, json& answer) = nullptr;
};

// The table is built on the first call and shared by every session, so it must hold nothing that
// belongs to one of them.
const std::vector<ControlSession::Command>& ControlSession::commands() {
    using K = Field::Kind;
    using Pointer = eng::PointerEvent::Kind;
    static const std::vector<Command> table = {
        {.name = "step",
         .run =
             [](ControlSession& s, const Request& r, json& answer) {
                 eng::Engine& e = s.h_.engine();
                 if (s.clock_ == Clock::RealTime) {
                     // In real time the frames are not the session's to run: the step answers with
                     // the current time and its other fields are not looked at.
                     answer["time"] = e.time();
                     return;
                 }
                 // Everything is checked before the first frame, so a refused step changes nothing.
                 const std::string most = std::to_string(s.frameLimit_);
                 double frames = 0.0;
                 // A negative value means that the step was given in frames. "frames" is looked
                 // for first, so it wins when both fields are sent.
                 double seconds = -1.0;
                 if (r.has("frames")) {
                     // A fraction passes the range check and is cut off when the frames run: 2.7
                     // runs 2 frames.
                     frames = r.number("frames");
                     if (!(frames >= 0 && frames <= s.frameLimit_))
                         throw BadCommand{"field 'frames' must be 0 to " + most + " (frames per command)"};
                 } else if (r.has("seconds")) {
                     seconds = r.number("seconds");
                     // With 1 second and a dt of 0.25 the next check counts 4 frames. Its negated
                     // form also refuses a quotient that has overflowed to infinity, since
                     // infinity is not within the limit.
                     if (!(seconds >= 0 && seconds <= 1e5))
                         throw BadCommand{"field 'seconds' must be 0 to 100000"};
                     // The frames the step runs, as a whole: a tiny dt must not make it run for ever.
                     if (!(std::ceil(seconds / r.dt) <= s.frameLimit_))
                         throw BadCommand{"'seconds' / 'dt' is more than " + most +
                                          " frames (frames per command)"};
                 } else {
                     throw BadCommand{"step needs 'frames' or 'seconds'"};
                 }
                 // The command's dt applies to this step alone, so the session's own frame time is
                 // kept here and put back once the frames have run.
                 const double saved = s.h_.frameTime();
                 s.h_.setFrameTime(r.dt);
                 if (seconds >= 0.0)
                     s.h_.run(seconds);
                 else
                     s.h_.frames(static_cast<int>(frames));
                 s.h_.setFrameTime(saved);
                 answer["time"] = e.time();
             }},
        {.name = "press",
         .needs = {{"x", K::Number}, {"y", K::Number}},
         .run = [](ControlSession& s, const Request& r, json&) { s.pointer(Pointer::Down, r.point()); }},
        {.name = "move",
         .needs = {{"x", K::Number}, {"y", K::Number}},
         .run = [](ControlSession& s, const Request& r, json&) { s.pointer(Pointer::Move, r.point()); }},
        {.name = "release",
         .run =
             [](ControlSession& s, const Request&, json&) {
                 // A stepped session asks the headless runner where the pointer is, as that is
                 // what holds it; the real-time one uses the point it remembered.
                 s.pointer(Pointer::Up, s.clock_ == Clock::Stepped ? s.h_.pointer() : s.lastPointer_);
             }},
        {.name = "back",
         .needs = {{"held", K::Flag}},
         .run = [](ControlSession& s, const Request& r, json&) { s.h_.holdBack(r.cmd["held"].get<bool>()); }},
        {.name = "tap",
         .needs = {{"name", K::Text}},
         .run =
             [](ControlSession& s, const Request& r, json&) {
                 const std::string name = r.text("name");
                 eng::GameObject* o = s.h_.engine().world().find(name);
                 auto* b = o ? o->get<eng::UIButton>() : nullptr;
                 if (!b) throw BadCommand{"no active button named '" + name + "'"};
                 // The tap goes in as pointer input at the middle of the button's bounds, not as a
                 // call to the button: bounds from 2 to 6 across are touched at 4. No frame is
                 // asked for between down and up.
                 eng::Rect box = b->worldBounds();
                 eng::Vec2 c{(box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f};
                 s.pointer(Pointer::Down, c);
                 s.pointer(Pointer::Up, c);
             }},
        {.name = "find",
         .run =
             [](ControlSession& s, const Request& r, json& answer) {
                 const eng::World& w = s.h_.engine().world();
                 // The name wins when both fields are given. Finding nothing is not an error: the
                 // answer is "ok" with a null object, unlike a find with neither field, which is
                 // refused.
                 eng::GameObject* o = r.has("name")  ? w.find(r.text("name"))
                                      : r.has("tag") ? w.findWithTag(r.text("tag"))
                                                     : throw BadCommand{"find needs 'name' or 'tag'"};
                 answer["object"] = o ? describeObject(*o) : json(nullptr);
             }},
        {.name = "snapshot",
         .run =
             [](ControlSession& s, const Request&, json& answer) {
                 eng::Engine& e = s.h_.engine();
                 json objs = json::array();
                 // Destroyed objects can still be in the world's list and are left out. Inactive
                 // ones are not filtered here; their "active" field tells them apart.
                 for (const eng::GameObject* o : e.world().objects())
                     if (!o->destroyed()) objs.push_back(describeObject(*o));
                 answer["scene"] = e.activeScene();
                 answer["objects"] = objs;
             }},
        {.name = "state",
         .run =
             [](ControlSession& s, const Request&, json& answer) {
                 eng::Engine& e = s.h_.engine();
                 answer["game"] = gameState();
                 answer["stage"] = LoadingScene::SceneNumber;
                 answer["scene"] = e.activeScene();
                 answer["time"] = e.time();
                 json settings = json::object();
                 for (const auto& [k, v] : e.settings().all()) settings[k] = v;
                 answer["settings"] = settings;
                 // The log is handed over once: the lines are cleared after the copy, so the next
                 // state command brings only those added since. A client that wants them all must
                 // keep them.
                 answer["log"] = s.logs_;
                 s.logs_.clear();
             }},
        {.name = "ads",
         .needsAds = true,
         .run = [](ControlSession& s, const Request&,
                   json& answer) { answer["calls"] = platform::adnet::sim::describe(s.ads_->takeCalls()); }},
        {.name = "setAds",
         .needsAds = true,
         .needs = {{"network", K::Text, wordsOf(kNetworks)}, {"outcome", K::Text, wordsOf(kOutcomes)}},
         .run =
             [](ControlSession& s, const Request& r, json&) {
                 const NetworkId id = meaning(kNetworks, r.text("network"));
                 // Starts from the network's present behaviour, so that a command without
                 // "latency" leaves that setting as it was.
                 auto b = s.ads_->behaviour(id);
                 b.outcome = meaning(kOutcomes, r.text("outcome"));
                 // A latency that is not a number throws here, before anything is stored, so the
                 // outcome stays unchanged too.
                 if (r.has("latency")) b.latency = r.number("latency");
                 s.ads_->setBehaviour(id, b);
                 // The flag is turned round, offline true meaning reachable false, and it is set
                 // without naming a network. A value that is not true or false is passed over
                 // without an error.
                 if (r.has("offline") && r.cmd["offline"].is_boolean())
                     s.ads_->setReachable(!r.cmd["offline"].get<bool>());
             }},
        {.name = "load",
         .needs = {{"scene", K::Text}},
         .run =
             [](ControlSession& s, const Request& r, json& answer) {
                 eng::Engine& e = s.h_.engine();
                 const std::string scene = r.text("scene");
                 // Tested before loading, so an unknown name leaves the current scene in place.
                 if (!e.hasScene(scene)) throw BadCommand{"no scene named '" + scene + "'"};
                 e.loadScene(scene);
                 // This frame uses the session's own frame time, not the command's dt. In real
                 // time no frame is run here, and the answer names whichever scene is active at
                 // that moment.
                 if (s.clock_ == Clock::Stepped) s.h_.frames(1);
                 answer["scene"] = e.activeScene();
             }},
        {"quit", false, {}, [](ControlSession& s, const Request&, json&) { s.quit_ = true; }},
    };
    return table;
}

// Exceptions derived from std::exception and BadCommand become answers here, so a bad line does
// not end the session. An error answer replaces the whole object, dropping fields a handler had
// already written, but what the handler had changed in the game stays changed.
std::string ControlSession::handle(const std::string& line) {
    json answer;
    try {
        json cmd = json::parse(line, nullptr, true);
        if (!cmd.is_object()) throw BadCommand{"a command must be a JSON object"};
        const std::string name = text(cmd, "cmd");
        // Only step makes use of dt, but it is checked for every command, so a state command with
        // a dt of 0 is refused as well.
        const double dt = cmd.contains("dt") ? number(cmd, "dt") : h_.frameTime();
        if (!(dt > 0.0 && dt <= 10.0)) throw BadCommand{"field 'dt' must be in (0, 10]"};
        const auto& table = commands();
        auto row = std::find_if(table.begin(), table.end(), [&](const Command& c) { return name == c.name; });
        if (row == table.end()) throw BadCommand{"unknown command '" + name + "'"};
        if (row->needsAds && !ads_) throw BadCommand{"no simulated ad networks in this run"};
        // Runs through the row's fields in order and stops at the first bad one, before the
        // handler has done anything. Handlers rely on this when they read a required field without
        // testing it.
        for (const Field& f : row->needs) check(cmd, f);
        row->run(*this, Request{cmd, dt}, answer);
        answer["ok"] = true;
    } catch (const json::exception& ex) {
        // This clause must come before the one for std::exception, from which json::exception
        // derives. It also catches JSON errors thrown while a handler runs, not just those from
        // parsing.
        answer = {{"ok", false}, {"error", std::string("malformed JSON: ") + ex.what()}};
    } catch (const BadCommand& bad) {
        answer = {{"ok", false}, {"error", bad.message}};
    } catch (const std::exception& ex) {
        answer = {{"ok", false}, {"error", std::string("cannot run the command: ") + ex.what()}};
    }
    // Texts from outside (the command itself, log lines, object names) need not be UTF-8: an invalid byte
    // is answered as U+FFFD instead of failing the whole answer.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace app
