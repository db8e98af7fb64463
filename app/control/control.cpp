#include "app/control/control.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LoadingScene.hpp"
#include "platform/adnet/sim/sim_ad_networks.hpp"

namespace app {

using nlohmann::json;

namespace {

struct BadCommand {
    std::string message;
};

double number(const json& j, const char* key) {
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

platform::adnet::sim::NetworkId networkNamed(const std::string& n) {
    using platform::adnet::sim::NetworkId;
    if (n == "first") return NetworkId::First;
    if (n == "second") return NetworkId::Second;
    if (n == "video") return NetworkId::Video;
    throw BadCommand{"unknown network '" + n + "' (first, second or video)"};
}

}  // namespace

ControlSession::ControlSession(eng::Headless& headless, platform::adnet::sim::SimAdNetworks* ads, Clock clock)
    : h_(headless), ads_(ads), clock_(clock) {}

void ControlSession::pointer(eng::PointerEvent::Kind kind, eng::Vec2 world) {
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
    eng::Engine& e = h_.engine();
    e.input().push({kind, e.camera().worldToScreen(world)});
}

std::string ControlSession::handle(const std::string& line) {
    json answer;
    try {
        json cmd = json::parse(line, nullptr, true);
        if (!cmd.is_object()) throw BadCommand{"a command must be a JSON object"};
        std::string name = text(cmd, "cmd");
        eng::Engine& e = h_.engine();
        double dt = cmd.contains("dt") ? number(cmd, "dt") : h_.frameTime();
        if (!(dt > 0.0 && dt <= 10.0)) throw BadCommand{"field 'dt' must be in (0, 10]"};
        if (name == "step" && clock_ == Clock::RealTime) {
            answer["time"] = e.time();
        } else if (name == "step") {
            // Everything is checked before the first frame, so a refused step changes nothing.
            const std::string most = std::to_string(frameLimit_);
            double frames = 0.0;
            double seconds = -1.0;
            if (cmd.contains("frames")) {
                frames = number(cmd, "frames");
                if (!(frames >= 0 && frames <= frameLimit_))
                    throw BadCommand{"field 'frames' must be 0 to " + most + " (frames per command)"};
            } else if (cmd.contains("seconds")) {
                seconds = number(cmd, "seconds");
                if (!(seconds >= 0 && seconds <= 1e5))
                    throw BadCommand{"field 'seconds' must be 0 to 100000"};
                // The frames the step runs, as a whole: a tiny dt must not make it run for ever.
                if (!(std::ceil(seconds / dt) <= frameLimit_))
                    throw BadCommand{"'seconds' / 'dt' is more than " + most +
                                     " frames (frames per command)"};
            } else {
                throw BadCommand{"step needs 'frames' or 'seconds'"};
            }
            const double saved = h_.frameTime();
            h_.setFrameTime(dt);
            if (seconds >= 0.0)
                h_.run(seconds);
            else
                h_.frames(static_cast<int>(frames));
            h_.setFrameTime(saved);
            answer["time"] = e.time();
        } else if (name == "press" || name == "move") {
            eng::Vec2 p{static_cast<float>(number(cmd, "x")), static_cast<float>(number(cmd, "y"))};
            pointer(name == "press" ? eng::PointerEvent::Kind::Down : eng::PointerEvent::Kind::Move, p);
        } else if (name == "release") {
            pointer(eng::PointerEvent::Kind::Up, clock_ == Clock::Stepped ? h_.pointer() : lastPointer_);
        } else if (name == "back") {
            if (!cmd.contains("held") || !cmd["held"].is_boolean()) throw BadCommand{"missing field 'held'"};
            h_.holdBack(cmd["held"].get<bool>());
        } else if (name == "tap") {
            std::string obj = text(cmd, "name");
            eng::GameObject* o = e.world().find(obj);
            auto* b = o ? o->get<eng::UIButton>() : nullptr;
            if (!b) throw BadCommand{"no active button named '" + obj + "'"};
            eng::Rect r = b->worldBounds();
            eng::Vec2 c{(r.minX + r.maxX) * 0.5f, (r.minY + r.maxY) * 0.5f};
            pointer(eng::PointerEvent::Kind::Down, c);
            pointer(eng::PointerEvent::Kind::Up, c);
        } else if (name == "find") {
            eng::GameObject* o = cmd.contains("name")  ? e.world().find(text(cmd, "name"))
                                 : cmd.contains("tag") ? e.world().findWithTag(text(cmd, "tag"))
                                                       : throw BadCommand{"find needs 'name' or 'tag'"};
            answer["object"] = o ? describeObject(*o) : json(nullptr);
        } else if (name == "snapshot") {
            json objs = json::array();
            for (const eng::GameObject* o : e.world().objects())
                if (!o->destroyed()) objs.push_back(describeObject(*o));
            answer["scene"] = e.activeScene();
            answer["objects"] = objs;
        } else if (name == "state") {
            answer["game"] = gameState();
            answer["stage"] = LoadingScene::SceneNumber;
            answer["scene"] = e.activeScene();
            answer["time"] = e.time();
            json settings = json::object();
            for (const auto& [k, v] : e.settings().all()) settings[k] = v;
            answer["settings"] = settings;
            answer["log"] = logs_;
            logs_.clear();
        } else if (name == "ads") {
            if (!ads_) throw BadCommand{"no simulated ad networks in this run"};
            answer["calls"] = platform::adnet::sim::describe(ads_->takeCalls());
        } else if (name == "setAds") {
            if (!ads_) throw BadCommand{"no simulated ad networks in this run"};
            auto id = networkNamed(text(cmd, "network"));
            auto b = ads_->behaviour(id);
            std::string outcome = text(cmd, "outcome");
            using platform::adnet::sim::Outcome;
            if (outcome == "fill")
                b.outcome = Outcome::Fill;
            else if (outcome == "nofill")
                b.outcome = Outcome::NoFill;
            else if (outcome == "fail")
                b.outcome = Outcome::Failure;
            else
                throw BadCommand{"unknown outcome '" + outcome + "' (fill, nofill or fail)"};
            if (cmd.contains("latency")) b.latency = number(cmd, "latency");
            ads_->setBehaviour(id, b);
            if (cmd.contains("offline") && cmd["offline"].is_boolean())
                ads_->setReachable(!cmd["offline"].get<bool>());
        } else if (name == "load") {
            std::string scene = text(cmd, "scene");
            if (!e.hasScene(scene)) throw BadCommand{"no scene named '" + scene + "'"};
            e.loadScene(scene);
            if (clock_ == Clock::Stepped) h_.frames(1);
            answer["scene"] = e.activeScene();
        } else if (name == "quit") {
            quit_ = true;
        } else {
            throw BadCommand{"unknown command '" + name + "'"};
        }
        answer["ok"] = true;
    } catch (const json::exception& ex) {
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
