// The geometry over the dress outlines; see dress_outline.hpp for the conventions. The outlines themselves
// are the dress pictures' (scenes/dress_art.gen.hpp, generated with the art).
#include "scenes/dress_outline.hpp"

#include <cmath>
#include <iterator>
#include <span>

#include "game/flow/Order.hpp"
#include "scenes/dress_art.gen.hpp"

namespace scenes {

namespace {

// The dots the drawing code gives each dress (scenes/dress_art.gen.hpp) are the game's own
// (game/flow/Order.hpp): a dress model added or a count changed on one side only does not build.
constexpr bool artDotsAreTheGames() {
    if (std::size(dress_art::kDresses) != static_cast<std::size_t>(order::kDressModels)) return false;
    for (int d = 1; d <= order::kDressModels; ++d)
        if (dress_art::dress(d)->dots != order::dotsOf(d)) return false;
    return true;
}
static_assert(artDotsAreTheGames());

struct Outline {
    std::vector<eng::Vec2> points;
    std::vector<float> cumulative;  // length from the start to each point; the last entry closes the loop
    float length = 0.0f;
};

Outline makeOutline(std::span<const eng::Vec2> pts) {
    Outline o;
    o.points.assign(pts.begin(), pts.end());
    const std::size_t n = pts.size();
    o.cumulative.reserve(n + 1);
    o.cumulative.push_back(0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const eng::Vec2 a = pts[i];
        const eng::Vec2 b = pts[(i + 1) % n];
        o.cumulative.push_back(o.cumulative.back() + std::hypot(b.x - a.x, b.y - a.y));
    }
    o.length = o.cumulative.back();
    return o;
}

const Outline* outlineOf(int dress) {
    static const std::vector<Outline> outlines = [] {
        std::vector<Outline> all;
        for (const DressArt& art : dress_art::kDresses) all.push_back(makeOutline(art.outline));
        return all;
    }();
    return dress_art::dress(dress) ? &outlines[static_cast<std::size_t>(dress - 1)] : nullptr;
}

float wrap01(float f) {
    float w = f - std::floor(f);
    return w >= 1.0f ? 0.0f : w;
}

eng::Vec2 pointAt(const Outline& o, float fraction) {
    const float target = wrap01(fraction) * o.length;
    const std::size_t n = o.points.size();
    // Binary search for the segment that holds `target`.
    std::size_t lo = 0;
    std::size_t hi = n;
    while (hi - lo > 1) {
        std::size_t mid = (lo + hi) / 2;
        if (o.cumulative[mid] <= target)
            lo = mid;
        else
            hi = mid;
    }
    const eng::Vec2 a = o.points[lo];
    const eng::Vec2 b = o.points[(lo + 1) % n];
    const float span = o.cumulative[lo + 1] - o.cumulative[lo];
    const float u = span > 0.0f ? (target - o.cumulative[lo]) / span : 0.0f;
    return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u};
}

}  // namespace

int dressDotCount(int dress) {
    return order::dotsOf(dress);
}

const std::vector<eng::Vec2>& dressOutline(int dress) {
    static const std::vector<eng::Vec2> none;
    const Outline* o = outlineOf(dress);
    return o ? o->points : none;
}

float dressOutlineLength(int dress) {
    const Outline* o = outlineOf(dress);
    return o ? o->length : 0.0f;
}

eng::Vec2 dressOutlinePoint(int dress, float fraction) {
    const Outline* o = outlineOf(dress);
    return o ? pointAt(*o, fraction) : eng::Vec2{};
}

float dressOutlineHeading(int dress, float fraction, float window) {
    const Outline* o = outlineOf(dress);
    if (!o || o->length <= 0.0f) return 0.0f;
    const float w = (window > 0.01f ? window : 0.01f) / o->length;
    const eng::Vec2 a = pointAt(*o, fraction - w);
    const eng::Vec2 b = pointAt(*o, fraction + w);
    return std::atan2(b.y - a.y, b.x - a.x) / eng::kDegToRad;
}

std::vector<eng::Vec2> dressOutlineDots(int dress, int count, float scale, eng::Vec2 centre, float inset) {
    std::vector<eng::Vec2> dots;
    const Outline* o = outlineOf(dress);
    if (!o || count <= 0) return dots;
    // The line moved inwards, square to the outline (clockwise with y up, the inside lies to the right of
    // the direction of travel), with the same start; the dots are spread evenly along that line, so they
    // keep their even spacing where it bends.
    Outline line = *o;
    if (inset != 0.0f) {
        for (std::size_t i = 0; i < o->points.size(); ++i) {
            const float heading = dressOutlineHeading(dress, o->cumulative[i] / o->length) * eng::kDegToRad;
            line.points[i] = {o->points[i].x + std::sin(heading) * inset,
                              o->points[i].y - std::cos(heading) * inset};
        }
        for (std::size_t i = 0; i < line.points.size(); ++i) {
            const eng::Vec2 a = line.points[i], b = line.points[(i + 1) % line.points.size()];
            line.cumulative[i + 1] = line.cumulative[i] + std::hypot(b.x - a.x, b.y - a.y);
        }
        line.length = line.cumulative.back();
    }
    dots.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const eng::Vec2 p = pointAt(line, static_cast<float>(i) / static_cast<float>(count));
        dots.push_back({centre.x + p.x * scale, centre.y + p.y * scale});
    }
    return dots;
}

std::array<float, 4> dressOutlineSides(int dress) {
    std::array<float, 4> sides{0.25f, 0.5f, 0.75f, 1.0f};
    const Outline* o = outlineOf(dress);
    if (!o || o->points.empty()) return sides;
    float minX = o->points[0].x, maxX = minX, minY = o->points[0].y, maxY = minY;
    for (const eng::Vec2& p : o->points) {
        minX = std::fmin(minX, p.x), maxX = std::fmax(maxX, p.x);
        minY = std::fmin(minY, p.y), maxY = std::fmax(maxY, p.y);
    }
    const float cx = (minX + maxX) * 0.5f, cy = (minY + maxY) * 0.5f;
    const float hw = (maxX - minX) * 0.5f, hh = (maxY - minY) * 0.5f;
    // The angle of each point seen from the box centre with the box squashed to a square, unwrapped so that
    // it falls steadily from about 45 degrees (the start) to about -315 (back at the start).
    const std::size_t n = o->points.size();
    float previous = 0.0f;
    float unwrapped = 0.0f;
    int side = 0;
    const float limits[3] = {-45.0f, -135.0f, -225.0f};
    for (std::size_t i = 0; i < n && side < 3; ++i) {
        const eng::Vec2 p = o->points[i];
        float a = std::atan2((p.y - cy) / hh, (p.x - cx) / hw) / eng::kDegToRad;
        if (i == 0) {
            unwrapped = a;
        } else {
            float d = a - previous;
            while (d > 180.0f) d -= 360.0f;
            while (d < -180.0f) d += 360.0f;
            unwrapped += d;
        }
        previous = a;
        while (side < 3 && unwrapped <= limits[side]) {
            sides[static_cast<std::size_t>(side)] = o->cumulative[i] / o->length;
            ++side;
        }
    }
    return sides;
}

}  // namespace scenes
