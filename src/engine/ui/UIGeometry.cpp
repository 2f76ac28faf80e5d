/*
 * Cuts, checks and triangulates outlines held as lists of points, and copies sprite meshes into
 * boxes. ClipToLine and Sweep write a partial shape to `out`; Clean can then remove its repeated
 * points and fix its winding, and IsConvex tells whether it suits FillConvex, which appends
 * triangles to a Mesh. No state is kept between calls. Both cutters empty `out` before reading
 * their input, so the two must be different vectors.
 */
#include "engine/ui/UIGeometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Mathf.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

namespace {

float Along(Vector2 p, bool isVertical) { return isVertical ? p.y : p.x; }

// Screen direction of a sweep angle measured from straight up.
Vector2 Direction(float angle, bool isClockwise) {
    const float s = std::sin(angle);
    return {isClockwise ? s : -s, -std::cos(angle)};
}

// Inverse of Direction, lifted to a positive angle: clockwise, right (1, 0) gives PI/2, while left
// leaves atan2 as -PI/2 and becomes 3PI/2.
float AngleOf(Vector2 d, bool isClockwise) {
    float a = std::atan2(isClockwise ? d.x : -d.x, -d.y);
    if (a < 0.0f) a += 2.0f * Mathf::PI;
    return a;
}

// Where the ray from `c` along `d` leaves the convex outline.
Vector2 Exit(const std::vector<Vector2>& outline, Vector2 c, Vector2 d) {
    float best = std::numeric_limits<float>::max();
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = outline[i];
        const Vector2 b = outline[(i + 1) % n];
        const Vector2 e = b - a;
        // Solves c + d*t = a + e*u by cross products: t is how far along the ray, u how far along
        // the edge (0 to 1). A near-zero denominator means the two are parallel.
        const float denom = d.x * e.y - d.y * e.x;
        if (std::fabs(denom) < 1e-9f) continue;
        const Vector2 ac = a - c;
        const float t = (ac.x * e.y - ac.y * e.x) / denom;
        const float u = (ac.x * d.y - ac.y * d.x) / denom;
        // The slack on u keeps a ray aimed exactly at a corner from slipping between the two edges
        // that meet there.
        if (t > 0.0f && u >= -1e-4f && u <= 1.0f + 1e-4f) best = std::min(best, t);
    }
    return best == std::numeric_limits<float>::max() ? c : c + d * best;
}

}  // namespace

void UIGeometry::ClipToLine(const std::vector<Vector2>& in, bool isVertical, float at, bool isKeepAbove,
                            std::vector<Vector2>& out) {
    out.clear();
    const size_t n = in.size();
    auto inside = [&](Vector2 p) {
        return isKeepAbove ? Along(p, isVertical) >= at : Along(p, isVertical) <= at;
    };
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = in[i];
        const Vector2 b = in[(i + 1) % n];
        const bool ia = inside(a);
        const bool ib = inside(b);
        if (ia) out.push_back(a);
        // The ends lie on different sides, so db - da cannot be zero. From x = 0 to x = 10 with
        // `at` = 4, t is 0.4 and the new point has x = 4. A corner exactly on the line counts as
        // inside; if the next one is outside, the corner is written twice.
        if (ia != ib) {
            const float da = Along(a, isVertical);
            const float db = Along(b, isVertical);
            const float t = (at - da) / (db - da);
            out.push_back(a + (b - a) * t);
        }
    }
}

void UIGeometry::Sweep(const std::vector<Vector2>& outline, Vector2 center, float fraction, bool isClockwise,
                       std::vector<Vector2>& out) {
    out.clear();
    const float end = std::clamp(fraction, 0.0f, 1.0f) * 2.0f * Mathf::PI;
    std::vector<float> angles;
    angles.reserve(outline.size() + 2);
    angles.push_back(0.0f);
    for (const Vector2 p : outline) {
        const float a = AngleOf(p - center, isClockwise);
        // Only corners strictly inside the sweep are added, as 0 and `end` already stand for its
        // two straight sides. A fraction of 0.25 makes `end` PI/2.
        if (a > 0.0f && a < end) angles.push_back(a);
    }
    angles.push_back(end);
    // The outline may start anywhere and wind either way, so its corners have to be put into sweep
    // order.
    std::sort(angles.begin(), angles.end());
    // The centre is itself a corner of the slice. Past half a turn the shape bends inward here and
    // stops being convex.
    out.push_back(center);
    for (const float a : angles) out.push_back(Exit(outline, center, Direction(a, isClockwise)));
}

void UIGeometry::Clean(std::vector<Vector2>& outline) {
    size_t kept = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        // Measured from the last kept point, so a run of tiny steps collapses until it has moved
        // 1e-4 (the limit is squared).
        if (kept > 0 && (outline[i] - outline[kept - 1]).SqrMagnitude() < 1e-8f) continue;
        outline[kept++] = outline[i];
    }
    outline.resize(kept);
    while (outline.size() > 1 && (outline.back() - outline.front()).SqrMagnitude() < 1e-8f)
        outline.pop_back();
    double area = 0.0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i];
        const Vector2 b = outline[(i + 1) % outline.size()];
        // Shoelace sum, twice the signed area: (0,0), (1,0), (1,1), (0,1) gives +2, the reverse
        // order -2.
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    if (area < 0.0) std::reverse(outline.begin(), outline.end());
}

bool UIGeometry::IsConvex(const std::vector<Vector2>& p) {
    const size_t n = p.size();
    if (n < 3) return false;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = p[i];
        const Vector2 b = p[(i + 1) % n];
        const Vector2 c = p[(i + 2) % n];
        const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        // Straight corners have no turn direction and are passed over; if every corner is
        // straight, sign stays 0 and the outline is refused.
        if (std::fabs(cross) < 1e-6f) continue;
        const int s = cross > 0.0f ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return sign != 0;
}

void UIGeometry::FillConvex(Mesh& mesh, const std::vector<Vector2>& p, uint32_t rgba) {
    const size_t n = p.size();
    if (n < 3) return;
    // The topmost and bottommost corners split the outline into two chains going down.
    size_t top = 0;
    size_t bottom = 0;
    for (size_t i = 1; i < n; ++i) {
        if (p[i].y < p[top].y || (p[i].y == p[top].y && p[i].x < p[top].x)) top = i;
        if (p[i].y > p[bottom].y || (p[i].y == p[bottom].y && p[i].x > p[bottom].x)) bottom = i;
    }
    // Read before the vertices go in, so that base + k is the index of p[k].
    const int base = mesh.NextIndex();
    for (const Vector2 v : p) mesh.vertices.push_back({v.x, v.y, rgba});
    auto at = [&](size_t chain, size_t step) {
        // Chain 0 walks forward from the top, chain 1 backward.
        return chain == 0 ? (top + step) % n : (top + n - step % n) % n;
    };
    const size_t lengthA = (bottom + n - top) % n;  // steps from top to bottom going forward
    const size_t lengthB = (top + n - bottom) % n;
    size_t i = 0;
    size_t j = 0;
    auto emit = [&](size_t a, size_t b, size_t c) {
        // The chains share the top and bottom corners, so a step there can name one corner twice.
        if (a == b || b == c || a == c) return;
        const Vector2 pa = p[a], pb = p[b], pc = p[c];
        if (std::fabs((pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y)) < 1e-6f) return;
        mesh.PushTriangle(base + static_cast<int>(a), base + static_cast<int>(b), base + static_cast<int>(c));
    };
    while (i < lengthA || j < lengthB) {
        // Advances the chain whose next corner is higher, which keeps the bands thin. The box
        // (0,0), (10,0), (10,5), (0,5) has top 0 and bottom 2: the steps give 0-1-0 (dropped),
        // 1-2-0, 2-0-3 and 2-3-2 (dropped), so two triangles. The j == lengthB test comes first so
        // that chain 1 is not read past the bottom.
        const bool isStepA = j == lengthB || (i < lengthA && p[at(0, i + 1)].y <= p[at(1, j + 1)].y);
        if (isStepA) {
            emit(at(0, i), at(0, i + 1), at(1, j));
            ++i;
        } else {
            emit(at(0, i), at(1, j), at(1, j + 1));
            ++j;
        }
    }
}

void UIGeometry::AppendSprite(Mesh& out, const Sprite& sprite, const RectF& box, Color tint,
                              bool isPreserveAspect) {
    const Bounds2& b = sprite.bounds();
    if (b.isEmpty()) return;
    const Vector2 size = b.Size();
    float kx = box.w / std::max(size.x, 1e-4f);
    float ky = box.h / std::max(size.y, 1e-4f);
    // The smaller scale fits both ways: a 2 x 1 sprite in a 100 x 100 box has scales 50 and 100,
    // and is drawn 100 x 50.
    if (isPreserveAspect) kx = ky = std::min(kx, ky);
    const Vector2 c = b.Center();
    const Vector2 mid = box.Center();
    const uint32_t t8 = tint.ToRGBA8();
    const int base = out.NextIndex();
    for (const Vertex& v : sprite.mesh().vertices) {
        uint32_t rgba = v.rgba;
        if (t8 != 0xFFFFFFFFu) {
            rgba = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t a = (v.rgba >> shift) & 0xFFu;
                const uint32_t m = (t8 >> shift) & 0xFFu;
                // Adding 127 rounds to nearest, so 255 * 128 gives 128 and a full 255 leaves the
                // other factor unchanged.
                rgba |= ((a * m + 127u) / 255u) << shift;
            }
        }
        // The minus on y turns the art's y up into the canvas's y down.
        out.vertices.push_back({mid.x + (v.x - c.x) * kx, mid.y - (v.y - c.y) * ky, rgba});
    }
    for (const int i : sprite.mesh().indices) out.indices.push_back(base + i);
}

}  // namespace engine
