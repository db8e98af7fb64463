// The dress cutting stage on the cutting table. The ordered dress lies in the middle, drawn on a sheet of
// the ordered cloth that is made of four pieces around it; its outline is a line of hidden dots on its
// drawn edge. The chalk waits at the left, the scissors at the bottom right.
//
// Each dress object holds, in this order: its twelve colour patterns (each with the four pieces of cloth of
// its colour), its dots, the target "hand" where the scissors are laid (at the start of the cut) and the
// hint "Points" (a hand at the first dot). The pieces split the sheet around a small rectangle that the
// dress always covers: a strip across the top and one across the bottom, and a piece at each side between
// them, so their seams are short, every piece leaves the sheet on its own side, and the print runs the same
// way on all of them. Each dress's scissors carrier cuts along the outline at an even speed, starting so
// that it passes each side about when the stage sends that side's piece away, and leaves the table at the
// end.
#include "scenes/dress_cutting.hpp"

#include <cmath>
#include <string>

#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/Order.hpp"
#include "game/flow/TouchAnswer.hpp"
#include "game/input/Drag.hpp"
#include "game/stages/tailoring/CuttingDress.hpp"
#include "game/stages/tailoring/cuttingDressTrigger.hpp"
#include "scenes/dress_outline.hpp"
#include "scenes/kit.hpp"
#include "scenes/trace_hint.hpp"
#include "scenes/validate.hpp"
#include "scenes/waiting_tool.hpp"

namespace scenes {

namespace {

using eng::AnimProperty;
using eng::Rect;
using eng::Vec2;
using eng::Vec3;

constexpr float kDressScale = 1.3f;  // the 3 x 4 dress pictures drawn at 3.9 x 5.2
constexpr float kSheetHalfWidth = 3.5f;
constexpr float kSheetHalfHeight = 3.4f;
// The rectangle (in the dress picture's units) that every dress covers completely: the pieces meet inside it.
// Its height makes the pieces about as wide for their height as the cloth pictures, so their print is not
// squashed much.
constexpr Rect kCore{-0.36f, -1.0f, 0.36f, 0.95f};
// Each piece's picture reaches this far past its share of the sheet, under its neighbours, so that the
// pictures' rounded corners and margins leave no gaps.
constexpr float kPieceOverlap = 0.15f;
constexpr Vec3 kChalkHome{-5.6f, 0.5f, 0};
constexpr float kChalkTip = -0.78f;  // the chalk's tip below its centre
constexpr Vec3 kScissorsHome{5.7f, -3.3f, 0};
constexpr Vec3 kScissorsGone{9.5f, -6.5f, 0};
constexpr Vec3 kNextButtonAt{5.6f, -6.5f, 0};
constexpr float kHandLift = 0.75f;
constexpr float kDotSize = 0.16f;
// A dot's trigger is smaller than the spacing of the dots, so that neighbours never touch each other; the
// chalk's tip is wide enough to mark several at once.
constexpr float kDotTrigger = 0.06f;
// The chalk's tip marks every dot within about 0.38 units of it (half its width and half a dot's trigger),
// so a hand that wobbles up to about 0.35 units off the line still marks every dot in one lap.
constexpr float kChalkCatch = 0.7f;

// Where each dress lies: its pieces' moves are centred there.
Vec2 dressCentre(int dress) {
    return dress == 3 ? Vec2{0.0f, 0.0f} : Vec2{0.28f, 0.0f};
}

float cutTime(int dress) {
    float total = 0.0f;
    if (const auto* seq = dressCutSequence(dress))
        for (const DressPieceMove& m : *seq) total += static_cast<float>(m.wait);
    return total;
}

// Where along the outline the cut starts: the even-speed cut ends each side as close as it can to the
// moment that side's piece is sent away.
float cutStart(int dress) {
    const auto sides = dressOutlineSides(dress);
    const auto* seq = dressCutSequence(dress);
    if (!seq) return 0.0f;
    const float total = cutTime(dress);
    float elapsed = 0.0f;
    float sum = 0.0f;
    for (std::size_t i = 0; i < 4; ++i) {
        elapsed += static_cast<float>((*seq)[i].wait);
        sum += sides[i] - elapsed / total;
    }
    return sum / 4.0f;
}

// The scissors carrier's cut: along the outline at an even speed, blades first, then off the table.
eng::AnimationClip carrierCut(int dress) {
    eng::AnimationClip c;
    c.name = "cut";
    const float total = cutTime(dress);
    const float start = cutStart(dress);
    const Vec2 centre = dressCentre(dress);
    eng::AnimTrack px{"", AnimProperty::PosX, {}};
    eng::AnimTrack py{"", AnimProperty::PosY, {}};
    eng::AnimTrack rz{"", AnimProperty::RotZ, {}};
    const int steps = static_cast<int>(std::ceil(total / 0.08f));
    float previous = 0.0f;
    for (int i = 0; i <= steps; ++i) {
        const float t = total * static_cast<float>(i) / static_cast<float>(steps);
        const float at = start + t / total;
        const Vec2 p = dressOutlinePoint(dress, at);
        // The blades point up in the picture: turn them to the direction of travel, without jumps.
        float angle = dressOutlineHeading(dress, at, 0.3f) - 90.0f;
        if (i > 0) {
            while (angle - previous > 180.0f) angle -= 360.0f;
            while (angle - previous < -180.0f) angle += 360.0f;
        }
        previous = angle;
        px.keys.push_back({t, centre.x + p.x * kDressScale});
        py.keys.push_back({t, centre.y + p.y * kDressScale});
        rz.keys.push_back({t, angle});
    }
    const float away = total + 1.0f;
    px.keys.push_back({away, kScissorsGone.x});
    py.keys.push_back({away, kScissorsGone.y});
    c.length = away;
    c.tracks = {std::move(px), std::move(py), std::move(rz)};
    return c;
}

// The scissors picture snips: open, closed, open...
eng::AnimationClip snipping(int variant) {
    eng::AnimationClip c;
    c.name = "snip";
    c.length = 0.3f;
    c.loop = true;
    eng::SpriteTrack t;
    t.keys.push_back({0, {"scissors_big#" + std::to_string(variant), {1.6f, 1.6f}}});
    t.keys.push_back({0.15f, {"scissors_closed#" + std::to_string(variant), {1.6f, 1.6f}}});
    c.spriteTracks.push_back(std::move(t));
    return c;
}

eng::AnimationClip pulsing() {
    eng::AnimationClip c;
    c.name = "pulse";
    c.length = 1.0f;
    c.loop = true;
    c.tracks.push_back({"", AnimProperty::ScaleX, {{0, 1}, {0.5f, 1.12f}, {1, 1}}});
    c.tracks.push_back({"", AnimProperty::ScaleY, {{0, 1}, {0.5f, 1.12f}, {1, 1}}});
    return c;
}

// The four pieces of one colour pattern, named and placed from the dress's cut.
void addPieces(eng::World& w, eng::GameObject& pattern, int dress, int colour) {
    const auto* seq = dressCutSequence(dress);
    if (!seq) return;
    const Vec2 c = dressCentre(dress);
    const float L = c.x - kSheetHalfWidth, R = c.x + kSheetHalfWidth;
    const float B = c.y - kSheetHalfHeight, T = c.y + kSheetHalfHeight;
    const float x0 = c.x + kCore.minX * kDressScale, x1 = c.x + kCore.maxX * kDressScale;
    const float y0 = c.y + kCore.minY * kDressScale, y1 = c.y + kCore.maxY * kDressScale;
    // Right, bottom, left, top: the order in which the cut sends them away.
    const Rect cells[4] = {{x1, y0, R, y1}, {L, B, R, y0}, {L, y0, x0, y1}, {L, y1, R, T}};
    const std::string n = std::to_string(colour);
    for (std::size_t side = 0; side < 4; ++side) {
        const DressPieceMove& move = (*seq)[side];
        // The piece's picture covers its share of the sheet and reaches a little past it; a side piece also
        // reaches across the middle under the dress, which makes it as wide for its height as the cloth
        // picture, so its print matches the strips'.
        Rect drawn = cells[side];
        if (side == 0) drawn.minX = x0;
        if (side == 2) drawn.maxX = x1;
        drawn = {drawn.minX - kPieceOverlap, drawn.minY - kPieceOverlap, drawn.maxX + kPieceOverlap,
                 drawn.maxY + kPieceOverlap};
        // Start far enough back that the move takes the picture wholly off the screen.
        constexpr float kClear = 0.1f;
        Vec3 from{move.x, move.y, 0};
        switch (side) {
            case 0:
                from.x = move.x - (7.5f + kClear - drawn.minX);
                break;
            case 1:
                from.y = move.y + (5.0f + kClear + drawn.maxY);
                break;
            case 2:
                from.x = move.x + (7.5f + kClear + drawn.maxX);
                break;
            default:
                from.y = move.y - (5.0f + kClear - drawn.minY);
                break;
        }
        auto& piece = addObject(w, {.name = move.name, .parent = &pattern, .worldAt = from});
        const float width = drawn.maxX - drawn.minX;
        const float height = drawn.maxY - drawn.minY;
        const Vec3 middle{(drawn.minX + drawn.maxX) * 0.5f, (drawn.minY + drawn.maxY) * 0.5f, 0};
        // The side pieces are cut pieces of cloth, the strips across are lengths of it.
        const std::string picture = side % 2 == 0 ? "cloth_piece#" : "cloth_unrolled#";
        addSpriteObject(w, {.name = "cloth", .parent = &piece, .worldAt = middle},
                        {.image = picture + n, .size = {width, height}, .order = 1});
    }
}

void buildDress(eng::World& w, CuttingDress& stage, int dress) {
    const Vec2 c = dressCentre(dress);
    const std::string d = std::to_string(dress);
    auto& model =
        addObject(w, {.name = "cutting dress (" + d + ")", .worldAt = Vec3{c.x, c.y, 0}, .active = false});
    stage.Dresses[static_cast<std::size_t>(dress)] = &model;
    for (const Variant& v :
         variants({.name = "design", .image = "dress" + d, .numbers = order::kDressPatterns})) {
        auto& pattern = addSpriteObject(
            w, {.name = v.name, .parent = &model, .worldAt = Vec3{c.x, c.y, 0}, .active = false},
            {.image = v.image, .size = {3 * kDressScale, 4 * kDressScale}, .order = 3});
        addPieces(w, pattern, dress, v.number);
    }
    // On the picture's drawn edge, the line the child follows with the chalk.
    const auto dots = dressOutlineDots(dress, dressDotCount(dress), kDressScale, c, kDressEdgeInset);
    for (std::size_t i = 0; i < dots.size(); ++i) {
        auto& dot =
            addSpriteObject(w,
                            {.name = "dot (" + std::to_string(i + 1) + ")",
                             .parent = &model,
                             .worldAt = Vec3{dots[i].x, dots[i].y, 0},
                             .tag = "dots"},
                            {.image = "dot#1", .size = {kDotSize, kDotSize}, .order = 4, .shown = false});
        addCollider(dot, {.size = {kDotTrigger, kDotTrigger}, .trigger = true});
    }
    const Vec2 start = dressOutlinePoint(dress, cutStart(dress));
    const Vec3 cutAt{c.x + start.x * kDressScale, c.y + start.y * kDressScale, 0};
    auto& hand =
        addSpriteObject(w, {.name = "hand", .parent = &model, .worldAt = cutAt + Vec3{0, kHandLift, 0}},
                        {.image = "hand_hint", .size = {0.8f, 1.0f}, .order = 20, .shown = false});
    addCollider(hand, {.size = {1.0f, 1.0f}, .offset = {0, -kHandLift}, .trigger = true, .enabled = false});
    hand.add<cuttingDressTrigger>();
    if (!dots.empty()) {
        auto& hint = addSpriteObject(
            w, {.name = "Points", .parent = &model, .worldAt = Vec3{dots[0].x, dots[0].y + kHandLift, 0}},
            {.image = "hand_hint", .size = {0.8f, 1.0f}, .order = 20});
        addAnimator(hint, {.clips = {pulsing()}, .playing = true});
    }
}

}  // namespace

void buildDressCutting(eng::Engine& engine) {
    eng::World& w = engine.world();
    addSpriteObject(w, {.name = "Background", .worldAt = Vec3{0, 0, 0}},
                    {.image = "bg_table", .size = {15, 10}, .order = -10});

    auto& stage = w.create("CuttingDress").add<CuttingDress>();
    stage.Dresses.assign(order::Dress.slots(), nullptr);
    stage.thread_dot_Sprite.assign(order::thread_color.slots(), {});
    stage.chalks.assign(order::chalk.slots(), {});
    stage.Sissor.assign(order::sissor.slots(), nullptr);
    for (int k : order::thread_color.values())
        stage.thread_dot_Sprite[static_cast<std::size_t>(k)] = {"dot#" + std::to_string(k),
                                                                {kDotSize, kDotSize}};
    for (int k : order::chalk.values())
        stage.chalks[static_cast<std::size_t>(k)] = {"chalk_big#" + std::to_string(k), {0.8f, 1.6f}};
    for (int dress : order::Dress.values()) buildDress(w, stage, dress);

    auto& chalk = addSpriteObject(w, {.name = "Chalk", .worldAt = kChalkHome},
                                  {.image = "chalk_big#1", .size = {0.8f, 1.6f}, .order = 12});
    addCollider(chalk, {.size = {1.4f, 1.4f}, .offset = {0, 0.2f}});  // the body and round it, for a finger
    chalk.add<Drag>();
    chalk.add<TouchAnswer>().sound = "btnclick";  // taken up: a click and a little pop
    auto& tip = addObject(w, {.name = "chalk_collider", .parent = &chalk, .at = {0, kChalkTip, 0}});
    addCollider(tip, {.size = {kChalkCatch, kChalkCatch}, .trigger = true});
    tip.add<cuttingDressTrigger>();

    // One scissors carrier per dress, all waiting at the same place; the ordered scissors picture is hung
    // under the carrier of the ordered dress.
    for (int dress : order::Dress.values()) {
        auto& carrier = addObject(w, {.name = "Dress " + std::to_string(dress) + " Animation",
                                      .worldAt = kScissorsHome,
                                      .tag = "SissorMain"});
        addCollider(carrier, {.size = {1.5f, 1.5f}, .enabled = false});
        carrier.add<Drag>();
        addAnimator(carrier, {.clips = {carrierCut(dress)}});
    }
    for (int k : order::sissor.values()) {
        const std::string n = std::to_string(k);
        auto& picture =
            addSpriteObject(w, {.name = "scissors (" + n + ")", .worldAt = kScissorsHome, .active = false},
                            {.image = "scissors_big#" + n, .size = {1.6f, 1.6f}, .order = 9});
        addAnimator(picture, {.clips = {snipping(k)}});
        stage.Sissor[static_cast<std::size_t>(k)] = &picture;
    }

    addSound(w, {.name = "chalk_sound", .clip = "chalk"});
    addSound(w, {.name = "scissor_sound", .clip = "scissors", .loop = true});
    addSound(w, {.name = "btnclick", .clip = "click"});

    addBackButton(w);
    addNextButton(w, {.at = kNextButtonAt, .toStage = 7});

    // A touch on the scissors before their turn: "not now".
    addNotNowSound(w);
    addWaitingCatcher(w, "scissors waiting", kScissorsHome, {1.5f, 1.5f}, [] {
        return eng::Find("Dress " + std::to_string(GameManager::Instance().Dress) + " Animation");
    });

    // The idle hint, for a child who waits: the chalk's way along the next stretch of the outline still
    // to mark; then the scissors of the ordered dress onto the start of the cut.
    w.create("chalkAim");
    IdleHint& idle =
        addIdleHint(w, [trace = TraceHint{}, scissors = static_cast<eng::GameObject*>(nullptr)]() mutable {
            if (!trace.held) {
                trace.held = eng::Find("Chalk");
                trace.marker = eng::Find("chalk_collider");
                trace.aim = eng::Find("chalkAim");
                scissors = eng::Find("Dress " + std::to_string(GameManager::Instance().Dress) + " Animation");
            }
            if (trace.dots.empty())  // the ordered dress's dots, once the stage has shown it
                for (eng::GameObject* o : eng::Engine::current().world().objects())
                    if (o->tag == "dots" && o->activeInHierarchy() && !o->destroyed())
                        trace.dots.push_back(o);
            if (IdleHint::Step chalk = trace.step(); chalk.touch) return chalk;
            IdleHint::Step step;
            if (IdleHint::usable(scissors)) {
                step.touch = scissors;
                step.bringTo = eng::Find("hand");
            }
            return step;
        });
    // The outline's own hands (one per dress, only the ordered one shown) step aside while it shows.
    for (eng::GameObject* o : w.objects())
        if (o->name == "Points") idle.quiet.push_back(o);
}

}  // namespace scenes

namespace scenes {

void checkDressCutting(SceneChecker& c) {
    if (auto* stage = c.script<CuttingDress>()) {
        auto set = [](const eng::GameObject* o) { return o != nullptr; };
        auto picture = [](const eng::Sprite& s) { return !s.empty(); };
        c.coversEntries("CuttingDress.Dresses", stage->Dresses, order::Dress, set);
        c.coversEntries("CuttingDress.thread_dot_Sprite", stage->thread_dot_Sprite, order::thread_color,
                        picture);
        c.coversEntries("CuttingDress.chalks", stage->chalks, order::chalk, picture);
        c.coversEntries("CuttingDress.Sissor", stage->Sissor, order::sissor, set);
        c.dressPatterns("CuttingDress.Dresses", stage->Dresses);
        for (std::size_t k = 1; k < stage->Sissor.size(); ++k)
            if (stage->Sissor[k])
                c.require(stage->Sissor[k]->get<eng::Animator>() != nullptr,
                          "scissors " + std::to_string(k) + " have no snipping animator");
    }
    // What the stage finds once the ordered dress is on the table.
    c.acrossRange(order::Dress, [&](std::int32_t dress) {
        const auto dots = c.engine().world().findAllWithTag("dots");
        c.require(static_cast<int>(dots.size()) >= dressDotCount(dress),
                  "dress " + std::to_string(dress) + " carries " + std::to_string(dots.size()) +
                      " dots, fewer than " + std::to_string(dressDotCount(dress)));
        for (eng::GameObject* dot : dots) {
            auto* box = dot->get<eng::BoxCollider>();
            if (!dot->get<eng::SpriteRenderer>() || !box || !box->isTrigger) {
                c.problem("a dot lacks its sprite or trigger");
                break;
            }
        }
        if (eng::GameObject* carrier = c.object("Dress " + std::to_string(dress) + " Animation"))
            c.require(carrier->tag == "SissorMain" && carrier->get<eng::BoxCollider>() &&
                          carrier->get<Drag>() && carrier->get<eng::Animator>(),
                      "the scissors carrier lacks its tag, collider, Drag or animator");
        if (eng::GameObject* hand = c.object("hand")) {
            auto* box = hand->get<eng::BoxCollider>();
            c.require(
                hand->get<cuttingDressTrigger>() && hand->get<eng::SpriteRenderer>() && box && box->isTrigger,
                "hand lacks its cuttingDressTrigger, sprite or trigger");
        }
        c.object("Points");
    });
    // The four pieces, found by name, in the ordered cloth.
    c.acrossRange(order::Dress_Color, [&](std::int32_t) {
        for (const char* piece : {"1", "2", "3", "4"}) c.object(piece);
    });
    if (eng::GameObject* chalk = c.object("Chalk"))
        c.require(chalk->get<eng::SpriteRenderer>() && chalk->get<eng::BoxCollider>() && chalk->get<Drag>(),
                  "Chalk lacks its sprite, collider or Drag");
    if (eng::GameObject* tip = c.object("chalk_collider")) {
        auto* box = tip->get<eng::BoxCollider>();
        c.require(tip->get<cuttingDressTrigger>() && box && box->isTrigger,
                  "chalk_collider lacks its cuttingDressTrigger or trigger");
    }
    for (const char* name : {"chalk_sound", "scissor_sound", "btnclick"}) c.component<eng::AudioSource>(name);
}

}  // namespace scenes
