/*
 * Works out where the stitch dots of a dress go and builds them as game objects. Each seam is
 * first sampled into a fine polyline in picture pixels, y down; lengths are measured on those
 * polylines, and the dots are shared out between the seams by length. Pixels stay the unit until
 * pointAt, which returns a dot in picture units with y up. The spacing and the dot positions both
 * come from the same sampling, so the stretch of a stitch fits the step between dots. Nothing is
 * cached: a call samples the seams again.
 */
#include "scenes/dress_seams.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <string>

#include "engine/physics/physics.hpp"
#include "game/flow/Order.hpp"
#include "scenes/dress_art.gen.hpp"

namespace scenes {

namespace {

// Seams are written in the pixels of the dress pictures' viewBox (300 x 400, y down), where the
// pictures are drawn (scenes/dress_art.gen.hpp, generated with the art), and turned into picture units
// (centre 0, y up, 100 px a unit) at the end.
using P = DressArtPoint;
using Piece = DressSeamPiece;
using Seam = DressSeam;

// A number that is no dress model gives an empty span, so the callers' loops simply do not run.
std::span<const Seam> seamsOf(int dress) {
    const DressArt* art = dress_art::dress(dress);
    return art ? art->seams : std::span<const Seam>{};
}

// A seam as a fine polyline (pixels).
std::vector<P> sample(const Seam& s) {
    // Steps per piece, whatever its length, so a short piece is sampled more finely than a long
    // one.
    constexpr int kSteps = 96;
    std::vector<P> out{s.start};
    P cur = s.start;
    for (const Piece& p : s.pieces) {
        // For an arc, a is the centre, b the two radii, c.x the tilt of the ellipse and c.y to
        // `to` the swept angles, in degrees. With y down, a sweep from 0 to 90 without tilt runs
        // from the right end to the bottom. Clearing drops the points gathered so far, so an arc
        // has to be the first piece of its seam.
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
            // The next piece, if there is one, carries on from the arc's last point.
            cur = out.back();
            continue;
        }
        // Starts at 1 because the point at t = 0 is `cur`, which is already in the list; a repeat
        // would add a segment of no length.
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
        // Segments of no length are passed over, as they would divide by zero and have no
        // direction. The last segment also takes an `s` that rounding has pushed past the end, and
        // the clamp then holds the dot on the end point.
        if (d > 0.0f && (acc + d >= s || i + 1 == pts.size())) {
            float t = std::clamp((s - acc) / d, 0.0f, 1.0f);
            P q{pts[i - 1].x + dx * t, pts[i - 1].y + dy * t};
            // dy is negated because pixels count downwards while the angle is measured with y up.
            float angle = std::atan2(-dy, dx) / eng::kDegToRad;
            // Pixel (150, 200), the middle of the picture, becomes (0, 0), and pixel (0, 0)
            // becomes (-1.5, 2).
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
    // Leaves before the divisions by `total` and the modulo by the number of seams below, which
    // both need something to divide by.
    if (lines.empty() || total <= 0.0f) return {};

    // Each seam's share by length; the dots left over by rounding down go to the largest remainders.
    std::vector<int> share(lines.size(), 0);
    std::vector<float> remainder(lines.size(), 0.0f);
    int given = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // With 10 dots on seams of 300, 200 and 200 pixels the exact shares are 4.29, 2.86 and
        // 2.86. Rounded down they give 4, 2 and 2, and the two dots left over go to the second and
        // third seams: 4, 3 and 3.
        float exact = static_cast<float>(count) * lengths[i] / total;
        share[i] = static_cast<int>(exact);
        remainder[i] = exact - static_cast<float>(share[i]);
        given += share[i];
    }
    std::vector<std::size_t> order(lines.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stable, so seams with equal remainders keep their drawing order and the result is the same
    // on each run.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return remainder[a] > remainder[b]; });
    for (int k = 0; given < count; ++k, ++given) ++share[order[static_cast<std::size_t>(k) % order.size()]];

    std::vector<SeamDot> dots;
    dots.reserve(static_cast<std::size_t>(count));
    // A seam of 300 pixels with three dots gets them at 50, 150 and 250. A seam whose share is 0
    // skips the inner loop, so its zero is not divided by.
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

// The stretch acts on the sprite's width alone: at a spacing of 0.1 a sprite 0.16 wide gets 0.8 *
// 0.1 / 0.16 = 0.5. It can come out as 0 when there is no spacing, but then there are no dots
// either and the loop that divides by it does not run.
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
        // The width is divided by the stretch to undo the object's own x scale: at a stretch of
        // 0.5 the box is 0.08 wide locally and 0.04 once scaled.
        dot.add<eng::BoxCollider>(eng::Vec2{kStitchDotCollider / stretch, kStitchDotCollider}, true);
    }
}

}  // namespace scenes
