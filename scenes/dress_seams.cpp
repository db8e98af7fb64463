#include "scenes/dress_seams.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <string>

#include "engine/physics/physics.hpp"
#include "game/flow/Order.hpp"

namespace scenes {

namespace {

// Seams are written in the pixels of the dress pictures' viewBox (300 x 400, y down), where the
// outlines were drawn, and turned into picture units (centre 0, y up, 100 px a unit) at the end.
struct P {
    float x = 0.0f;
    float y = 0.0f;
};

// One piece of a seam: a line, a quadratic or cubic curve from the current point, or an elliptic arc.
struct Piece {
    enum Kind { Line, Quad, Cubic, Arc } kind = Line;
    P a{}, b{}, c{};  // Line: a = end. Quad: a = control, b = end. Cubic: a, b = controls, c = end.
    // Arc: centre a, radii (b.x, b.y), turned by c.x degrees, from angle c.y to angle `to` (degrees).
    float to = 0.0f;
};

struct Seam {
    P start{};
    std::vector<Piece> pieces;
};

Piece line(P end) {
    return {Piece::Line, end, {}, {}, 0.0f};
}
Piece quad(P ctrl, P end) {
    return {Piece::Quad, ctrl, end, {}, 0.0f};
}
Piece cubic(P c1, P c2, P end) {
    return {Piece::Cubic, c1, c2, end, 0.0f};
}

// An arc seam of an ellipse (a sleeve's edge); angles in the picture's y-down frame.
Seam arc(P centre, float rx, float ry, float turn, float from, float to) {
    return {{}, {{Piece::Arc, centre, {rx, ry}, {turn, from}, to}}};
}

Seam mirrored(const Seam& s) {
    auto m = [](P p) { return P{300.0f - p.x, p.y}; };
    Seam out{m(s.start), {}};
    for (const Piece& p : s.pieces) {
        if (p.kind == Piece::Arc)
            out.pieces.push_back({Piece::Arc, m(p.a), p.b, {-p.c.x, 180.0f - p.c.y}, 180.0f - p.to});
        else
            out.pieces.push_back({p.kind, m(p.a), m(p.b), m(p.c), 0.0f});
    }
    return out;
}

// A row of scallops from x `right` to x `left` at height y, following a ruffled hem. The seam's scallops
// are rounder at their tips than the hem's: a seam that turned right back on itself there would put the
// stitches on either side of a tip on top of each other.
std::vector<Piece> scallops(float right, float left, float y, int count, float depth) {
    std::vector<Piece> out;
    float w = (right - left) / static_cast<float>(count);
    for (int k = 0; k < count; ++k) {
        float xa = right - static_cast<float>(k) * w;
        float xb = xa - w;
        out.push_back(cubic({xa - w * 0.3f, y + depth * 1.3f}, {xb + w * 0.3f, y + depth * 1.3f}, {xb, y}));
    }
    return out;
}

Seam withPieces(P start, std::vector<Piece> pieces) {
    return {start, std::move(pieces)};
}

// Dress 1, the A-line dress: hem, a band above it, skirt sides, bodice sides, the two cap sleeves.
std::vector<Seam> dress1() {
    Seam skirtSide{{110, 176}, {line({32, 352})}};
    Seam bodiceSide{{112, 106}, {line({116, 142})}};
    Seam sleeve = arc({84, 66}, 24, 18, -30, 60, 250);
    return {
        {{32, 352}, {quad({150, 396}, {268, 352})}},
        skirtSide,
        mirrored(skirtSide),
        {{56, 300}, {quad({150, 340}, {244, 300})}},
        bodiceSide,
        mirrored(bodiceSide),
        sleeve,
        mirrored(sleeve),
    };
}

// Dress 2, the princess dress: both scalloped hems, skirt sides, the pointed waist, bodice sides, sleeves.
std::vector<Seam> dress2() {
    Seam skirtSide{{184, 164}, {cubic({200, 236}, {250, 266}, {262, 310})}};
    Seam sleeve = arc({80, 66}, 30, 27, 0, 95, 265);
    return {
        withPieces({280, 350}, scallops(280, 20, 350, 6, 17)),
        withPieces({264, 312}, scallops(264, 36, 312, 5, 16)),
        skirtSide,
        mirrored(skirtSide),
        {{120, 150}, {line({150, 174}), line({180, 150})}},
        {{117, 68}, {line({121, 146})}},
        {{183, 68}, {line({179, 146})}},
        sleeve,
        mirrored(sleeve),
    };
}

// Dress 3, the sundress: wavy hem, skirt sides, bodice top and sides, waist, pocket tops.
std::vector<Seam> dress3() {
    const std::array<float, 5> xs = {282, 216, 150, 84, 18};
    std::vector<Piece> waves;
    for (std::size_t k = 0; k + 1 < xs.size(); ++k)
        waves.push_back(cubic({xs[k] - 20, 388}, {xs[k + 1] + 20, 388}, {xs[k + 1], 356}));
    Seam skirtSide{{200, 160}, {cubic({230, 226}, {268, 292}, {281, 352})}};
    Seam pocket{{76, 255}, {line({120, 250})}};
    return {
        withPieces({282, 356}, waves),
        skirtSide,
        mirrored(skirtSide),
        {{110, 82}, {quad({150, 64}, {190, 82})}},
        {{109, 88}, {line({109, 144})}},
        {{191, 88}, {line({191, 144})}},
        {{110, 160}, {line({190, 160})}},
        pocket,
        mirrored(pocket),
    };
}

// Dress 4, the long gown: hem, skirt sides, the front panel's edges, long sleeves, bodice sides.
std::vector<Seam> dress4() {
    Seam skirtSide{{190, 166}, {cubic({208, 246}, {254, 302}, {272, 360})}};
    Seam sleeve{{80, 86}, {line({46, 226})}};
    return {
        {{28, 362}, {quad({150, 392}, {272, 362})}},
        skirtSide,
        mirrored(skirtSide),
        {{137, 170}, {line({113, 362})}},
        {{163, 170}, {line({187, 362})}},
        sleeve,
        mirrored(sleeve),
        {{107, 52}, {line({113, 128})}},
        {{193, 52}, {line({187, 128})}},
    };
}

std::vector<Seam> seamsOf(int dress) {
    switch (dress) {
        case 1:
            return dress1();
        case 2:
            return dress2();
        case 3:
            return dress3();
        case 4:
            return dress4();
        default:
            return {};
    }
}

// A seam as a fine polyline (pixels).
std::vector<P> sample(const Seam& s) {
    constexpr int kSteps = 96;
    std::vector<P> out{s.start};
    P cur = s.start;
    for (const Piece& p : s.pieces) {
        if (p.kind == Piece::Arc) {
            float turn = p.c.x * eng::kDegToRad;
            out.clear();  // an arc seam starts on the ellipse itself
            for (int i = 0; i <= kSteps; ++i) {
                float a = (p.c.y + (p.to - p.c.y) * static_cast<float>(i) / kSteps) * eng::kDegToRad;
                float x = p.b.x * std::cos(a);
                float y = p.b.y * std::sin(a);
                out.push_back({p.a.x + x * std::cos(turn) - y * std::sin(turn),
                               p.a.y + x * std::sin(turn) + y * std::cos(turn)});
            }
            cur = out.back();
            continue;
        }
        for (int i = 1; i <= kSteps; ++i) {
            float t = static_cast<float>(i) / kSteps;
            float u = 1.0f - t;
            P q{};
            switch (p.kind) {
                case Piece::Line:
                    q = {cur.x + (p.a.x - cur.x) * t, cur.y + (p.a.y - cur.y) * t};
                    break;
                case Piece::Quad:
                    q = {u * u * cur.x + 2 * u * t * p.a.x + t * t * p.b.x,
                         u * u * cur.y + 2 * u * t * p.a.y + t * t * p.b.y};
                    break;
                case Piece::Cubic:
                    q = {
                        u * u * u * cur.x + 3 * u * u * t * p.a.x + 3 * u * t * t * p.b.x + t * t * t * p.c.x,
                        u * u * u * cur.y + 3 * u * u * t * p.a.y + 3 * u * t * t * p.b.y +
                            t * t * t * p.c.y};
                    break;
                case Piece::Arc:
                    break;
            }
            out.push_back(q);
        }
        cur = out.back();
    }
    return out;
}

float length(const std::vector<P>& pts) {
    float total = 0.0f;
    for (std::size_t i = 1; i < pts.size(); ++i)
        total += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    return total;
}

// The point at arc length `s` along the polyline, with the seam's direction there (picture units).
SeamDot pointAt(const std::vector<P>& pts, float s) {
    float acc = 0.0f;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        float dx = pts[i].x - pts[i - 1].x;
        float dy = pts[i].y - pts[i - 1].y;
        float d = std::hypot(dx, dy);
        if (d > 0.0f && (acc + d >= s || i + 1 == pts.size())) {
            float t = std::clamp((s - acc) / d, 0.0f, 1.0f);
            P q{pts[i - 1].x + dx * t, pts[i - 1].y + dy * t};
            float angle = std::atan2(-dy, dx) / eng::kDegToRad;
            return {{q.x / 100.0f - 1.5f, 2.0f - q.y / 100.0f}, angle};
        }
        acc += d;
    }
    return {};
}

}  // namespace

int dressStitchCount(int dress) {
    return order::dotsOf(dress);
}

std::vector<SeamDot> dressSeamDots(int dress) {
    std::vector<std::vector<P>> lines;
    for (const Seam& s : seamsOf(dress)) lines.push_back(sample(s));
    std::vector<float> lengths;
    for (const auto& l : lines) lengths.push_back(length(l));
    float total = std::accumulate(lengths.begin(), lengths.end(), 0.0f);
    int count = dressStitchCount(dress);
    if (lines.empty() || total <= 0.0f) return {};

    // Each seam's share by length; the dots left over by rounding down go to the largest remainders.
    std::vector<int> share(lines.size(), 0);
    std::vector<float> remainder(lines.size(), 0.0f);
    int given = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float exact = static_cast<float>(count) * lengths[i] / total;
        share[i] = static_cast<int>(exact);
        remainder[i] = exact - static_cast<float>(share[i]);
        given += share[i];
    }
    std::vector<std::size_t> order(lines.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return remainder[a] > remainder[b]; });
    for (int k = 0; given < count; ++k, ++given) ++share[order[static_cast<std::size_t>(k) % order.size()]];

    std::vector<SeamDot> dots;
    dots.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (int j = 0; j < share[i]; ++j)
            dots.push_back(pointAt(
                lines[i], (static_cast<float>(j) + 0.5f) * lengths[i] / static_cast<float>(share[i])));
    return dots;
}

float dressStitchSpacing(int dress) {
    float total = 0.0f;
    for (const Seam& s : seamsOf(dress)) total += length(sample(s));
    int count = dressStitchCount(dress);
    return count > 0 ? total / 100.0f / static_cast<float>(count) : 0.0f;
}

void addSeamDots(eng::World& world, eng::GameObject& dressObject, int dress, const eng::Sprite& sprite,
                 int sortingOrder) {
    // A stitch covers most of the step between two dots, so a sewn seam reads as a running stitch.
    float stretch = sprite.size.x > 0.0f ? 0.8f * dressStitchSpacing(dress) / sprite.size.x : 1.0f;
    int k = 0;
    for (const SeamDot& d : dressSeamDots(dress)) {
        eng::GameObject& dot = world.create("dot (" + std::to_string(++k) + ")", &dressObject);
        dot.tag = "dots";
        dot.setLocalPosition({d.at.x, d.at.y, 0.0f});
        dot.setLocalEulerAngles({0.0f, 0.0f, d.angle});
        dot.setLocalScale({stretch, 1.0f, 1.0f});
        dot.add<eng::SpriteRenderer>(sprite, sortingOrder).setEnabled(false);
        dot.add<eng::BoxCollider>(eng::Vec2{kStitchDotCollider / stretch, kStitchDotCollider}, true);
    }
}

}  // namespace scenes
