/*
 * Turns vector shapes into coloured triangles, with soft edges made as thin bands that fade out.
 * AddShape builds a contour, cleans it, makes it counter-clockwise and passes it to
 * AddContourShape, which fills it and then lays outline and feather bands over it; polylines go
 * through Stroke instead. Bands and strokes both end in Ribbon, which offsets a line to two sides
 * and joins its segments. Work buffers are members reused from call to call, so a tessellator
 * serves one call at a time, and a method must not be handed a buffer that it overwrites before
 * reading.
 */
#include "engine/render/Tessellator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.hpp"

namespace engine {

namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
// Positive when the path a, b, c turns left, and twice the triangle's signed area: (0,0), (1,0),
// (1,1) gives 1.
float Cross3(Vector2 a, Vector2 b, Vector2 c) { return Cross(b - a, c - b); }
// Outward for a counter-clockwise outline: the right-hand side of travel.
Vector2 RightNormal(Vector2 d) { return {d.y, -d.x}; }

// Blends the four bytes one by one, so the channel order does not matter. With t at 0.5, bytes 0
// and 255 give 128, as halves round up. t is expected in 0 to 1.
uint32_t LerpRGBA(uint32_t a, uint32_t b, float t) {
    if (a == b) return a;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = static_cast<float>((a >> shift) & 0xFFu);
        const float cb = static_cast<float>((b >> shift) & 0xFFu);
        const auto c = static_cast<uint32_t>(std::lround(ca + (cb - ca) * t));
        out |= std::min(c, 255u) << shift;
    }
    return out;
}

// Takes the cosine and sine ready made, so a contour works them out once for all its points.
Vector2 Rotate(Vector2 v, float cs, float sn) { return {v.x * cs - v.y * sn, v.x * sn + v.y * cs}; }

int PushVertex(Mesh& mesh, Vector2 p, uint32_t rgba) {
    const int index = mesh.NextIndex();
    mesh.vertices.push_back({p.x, p.y, rgba});
    return index;
}

// The corners must run round the quad in order; it is split along the diagonal from a to c.
void PushQuad(Mesh& mesh, int a, int b, int c, int d) {
    mesh.PushTriangle(a, b, c);
    mesh.PushTriangle(a, c, d);
}

}  // namespace

// Shoelace sum, positive for a counter-clockwise outline and negative for a clockwise one; the
// unit square gives 1 or -1. It is summed in double because large products nearly cancel for small
// outlines far from the origin.
float Tessellator::SignedArea(std::span<const Vector2> points) {
    const size_t n = points.size();
    if (n < 3) return 0.0f;
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = points[i];
        const Vector2 b = points[(i + 1) % n];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(sum * 0.5);
}

bool Tessellator::IsSimple(std::span<const Vector2> p) {
    std::vector<int> order;
    std::vector<int> active;
    return IsSimple(p, order, active);
}

// True when no two edges touch apart from neighbours at their shared corner. An outline that
// passes through the same point twice is therefore not simple. Repeated points in a row can
// trigger this as well, which is why Triangulate passes its ring without them. The two vectors are
// work space, so that repeated calls need no new memory.
bool Tessellator::IsSimple(std::span<const Vector2> p, std::vector<int>& order, std::vector<int>& active) {
    const int n = static_cast<int>(p.size());
    if (n < 3) return false;
    auto side = [](Vector2 a, Vector2 b, Vector2 c) {
        const float v = Cross3(a, b, c);
        return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0);
    };
    auto within = [](Vector2 a, Vector2 b, Vector2 q) {
        return q.x >= std::min(a.x, b.x) && q.x <= std::max(a.x, b.x) && q.y >= std::min(a.y, b.y) &&
               q.y <= std::max(a.y, b.y);
    };
    // Segments cross when each has its ends on opposite sides of the other. A side of zero means
    // the point lies on the other segment's line, and the box test then tells whether it lies on
    // the segment itself.
    auto touch = [&](Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
        const int d1 = side(c, d, a);
        const int d2 = side(c, d, b);
        const int d3 = side(a, b, c);
        const int d4 = side(a, b, d);
        if (d1 * d2 < 0 && d3 * d4 < 0) return true;
        return (d1 == 0 && within(c, d, a)) || (d2 == 0 && within(c, d, b)) || (d3 == 0 && within(a, b, c)) ||
               (d4 == 0 && within(a, b, d));
    };
    // Edge i runs from p[i] to p[i + 1], the last one back to p[0].
    auto from = [&](int i) { return p[static_cast<size_t>(i)]; };
    auto to = [&](int i) { return p[static_cast<size_t>(i + 1 == n ? 0 : i + 1)]; };
    auto minX = [&](int i) { return std::min(from(i).x, to(i).x); };
    auto maxX = [&](int i) { return std::max(from(i).x, to(i).x); };

    // A sweep along x: each edge is tested only against the edges whose x extent
    // overlaps its own, so a ground outline of thousands of points costs about as many
    // tests as it has edges rather than their square.
    order.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return minX(a) < minX(b); });
    active.clear();
    for (const int k : order) {
        const float start = minX(k);
        for (size_t a = 0; a < active.size();) {
            // Edges come in order of their left end, so one that ends before this start cannot
            // meet a later edge either. The strict comparison keeps edges that just touch at the
            // same x.
            if (maxX(active[a]) < start) {
                // The last entry fills the gap and the index stays put, since that entry has not
                // been checked yet.
                active[a] = active.back();
                active.pop_back();
            } else {
                ++a;
            }
        }
        for (const int j : active) {
            // Neighbours share their corner by construction.
            const bool isNeighbour = j == (k + 1) % n || k == (j + 1) % n;
            if (!isNeighbour && touch(from(k), to(k), from(j), to(j))) return false;
        }
        active.push_back(k);
    }
    return true;
}

// Picks a segment count that keeps each chord within a quarter pixel of the true arc, then scales
// it to the angle asked for. With a pixel size of 0.01 and radius 1 the tolerance is 0.0025, the
// half angle of a chord about 0.0707, and a full circle takes 45 segments; 180 degrees take 23. A
// full circle stays within 12 to 160, and an arc gets at least one.
int Tessellator::SegmentsFor(float radius, float degrees) const {
    const float tolerance = 0.25f * pixelSize_;
    int full = 12;
    if (radius > tolerance) {
        const float step = std::acos(1.0f - tolerance / radius);
        // For a huge radius the ratio can round away and make the angle zero; the lower limit
        // prevents a division by zero.
        full = static_cast<int>(std::ceil(Mathf::PI / std::max(step, 1e-4f)));
    }
    full = std::clamp(full, 12, 160);
    return std::max(1, static_cast<int>(std::ceil(static_cast<float>(full) * std::fabs(degrees) / 360.0f)));
}

void Tessellator::AppendCircle(Vector2 center, float radius, std::vector<Vector2>& out) const {
    AppendEllipse(center, {radius, radius}, 0.0f, out);
}

void Tessellator::AppendEllipse(Vector2 center, Vector2 radii, float degrees,
                                std::vector<Vector2>& out) const {
    // The larger radius sets the count, so the longer axis is smooth too. Points run
    // counter-clockwise when the radii are positive, and the first is not repeated at the end
    // because a contour closes itself.
    const int n = SegmentsFor(std::max(radii.x, radii.y));
    const float r = degrees * Mathf::Deg2Rad;
    const float cs = std::cos(r);
    const float sn = std::sin(r);
    for (int k = 0; k < n; ++k) {
        const float t = 2.0f * Mathf::PI * static_cast<float>(k) / static_cast<float>(n);
        out.push_back(center + Rotate({radii.x * std::cos(t), radii.y * std::sin(t)}, cs, sn));
    }
}

void Tessellator::AppendCapsule(Vector2 a, Vector2 b, float radius, std::vector<Vector2>& out) const {
    const Vector2 d = b - a;
    // Ends that coincide give no direction to place the arcs by, so the capsule becomes a circle.
    if (d.SqrMagnitude() < 1e-12f) {
        AppendCircle(a, radius, out);
        return;
    }
    const float theta = std::atan2(d.y, d.x);
    const int m = SegmentsFor(radius, 180.0f);
    // A half circle round b, then one round a; the straight sides are the edges between them. From
    // (0,0) to (1,0) with radius 0.1 the arcs run from (1,-0.1) to (1,0.1) and from (0,0.1) to
    // (0,-0.1), which is counter-clockwise.
    for (int end = 0; end < 2; ++end) {
        const Vector2 c = end == 0 ? b : a;
        const float start = theta - Mathf::PI * 0.5f + (end == 0 ? 0.0f : Mathf::PI);
        for (int k = 0; k <= m; ++k) {
            const float t = start + Mathf::PI * static_cast<float>(k) / static_cast<float>(m);
            out.push_back(c + Vector2{std::cos(t), std::sin(t)} * radius);
        }
    }
}

void Tessellator::AppendRoundedRect(Vector2 center, Vector2 size, float cornerRadius, float degrees,
                                    std::vector<Vector2>& out) const {
    const float hw = std::fabs(size.x) * 0.5f;
    const float hh = std::fabs(size.y) * 0.5f;
    // The arcs may at most meet in the middle of the shorter side: a size of 1 by 0.5 with corner
    // radius 0.4 gets 0.25. The points that then coincide are dropped later by CleanContour.
    const float r = std::clamp(cornerRadius, 0.0f, std::min(hw, hh));
    const float rot = degrees * Mathf::Deg2Rad;
    const float cs = std::cos(rot);
    const float sn = std::sin(rot);
    // Centres of the corner arcs, counter-clockwise from the lower right. Each arc starts 90
    // degrees after the one before, so this order and the start angle below belong together.
    const Vector2 corners[4] = {{hw - r, -hh + r}, {hw - r, hh - r}, {-hw + r, hh - r}, {-hw + r, -hh + r}};
    // A zero radius needs one point per corner, and m of 0 also steers round the division in the
    // angle.
    const int m = r > 0.0f ? SegmentsFor(r, 90.0f) : 0;
    for (int c = 0; c < 4; ++c) {
        const float start = -Mathf::PI * 0.5f + Mathf::PI * 0.5f * static_cast<float>(c);
        for (int k = 0; k <= m; ++k) {
            const float t =
                start + (m > 0 ? Mathf::PI * 0.5f * static_cast<float>(k) / static_cast<float>(m) : 0.0f);
            out.push_back(center + Rotate(corners[c] + Vector2{std::cos(t), std::sin(t)} * r, cs, sn));
        }
    }
}

// A fan from the first point, giving two triangles fewer than there are points. It is right for
// convex outlines; on a concave one the fan could cover area outside.
void Tessellator::FillConvex(Mesh& mesh, std::span<const Vector2> points, uint32_t rgba) {
    if (points.size() < 3) return;
    const int base = mesh.NextIndex();
    for (const Vector2 p : points) mesh.vertices.push_back({p.x, p.y, rgba});
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
        mesh.PushTriangle(base, base + i, base + i + 1);
}

// Triangulate returns positions within points, so all points are pushed in order, even ones no
// triangle uses, and base shifts the positions to mesh indices. Triangles found for a
// self-crossing outline are still added though the result is false.
bool Tessellator::FillPolygon(Mesh& mesh, std::span<const Vector2> points, uint32_t rgba) {
    const bool ok = Triangulate(points, triangles_);
    const int base = mesh.NextIndex();
    for (const Vector2 p : points) mesh.vertices.push_back({p.x, p.y, rgba});
    for (const int t : triangles_) mesh.indices.push_back(base + t);
    return ok;
}

// Ear clipping: cuts off convex corners that contain no other vertex until one triangle is left,
// so a square gives two. Either winding works, and the triangles keep the outline's own. The
// result is false for a self-crossing outline, and also for one with too few distinct points or
// next to no area, which yields no triangles.
bool Tessellator::Triangulate(std::span<const Vector2> p, std::vector<int>& triangles) {
    triangles.clear();
    const int n = static_cast<int>(p.size());
    if (n < 3) return false;

    Vector2 lo = p[0];
    Vector2 hi = p[0];
    for (const Vector2 q : p) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    const float area = SignedArea(p);
    // The limit grows with the square of the extent, so the same outline is judged alike at any
    // scale.
    if (extent <= 0.0f || std::fabs(area) <= extent * extent * 1e-9f) return false;
    const float sign = area > 0.0f ? 1.0f : -1.0f;
    // Twice the area below which a corner counts as a straight run.
    const float flat = extent * extent * 1e-9f;

    // The ring skips repeated points so no zero-length edge reaches the ear tests.
    ring_.clear();
    for (int i = 0; i < n; ++i) {
        if (!ring_.empty() && (p[i] - p[ring_.back()]).SqrMagnitude() <= 0.0f) continue;
        ring_.push_back(i);
    }
    while (ring_.size() > 1 && (p[ring_.back()] - p[ring_.front()]).SqrMagnitude() <= 0.0f) ring_.pop_back();
    int remaining = static_cast<int>(ring_.size());
    if (remaining < 3) return false;
    // The ring becomes a doubly linked list indexed by original point number, so a corner is
    // removed without moving the rest. Skipped duplicates keep -1.
    prev_.assign(static_cast<size_t>(n), -1);
    next_.assign(static_cast<size_t>(n), -1);
    for (int k = 0; k < remaining; ++k) {
        const int i = ring_[static_cast<size_t>(k)];
        prev_[static_cast<size_t>(i)] = ring_[static_cast<size_t>((k + remaining - 1) % remaining)];
        next_[static_cast<size_t>(i)] = ring_[static_cast<size_t>((k + 1) % remaining)];
    }

    // The sign factor makes a convex corner positive for both windings, so the tests below need no
    // second case.
    auto corner = [&](int i) {
        return Cross3(p[prev_[static_cast<size_t>(i)]], p[i], p[next_[static_cast<size_t>(i)]]) * sign;
    };
    // Long outlines (a level's ground of thousands of points) would cost a test of every
    // remaining vertex for every ear, the square of their length. For them only the
    // vertices that are not convex at the start are tested, looked up by x: a convex
    // corner stays convex while ears are cut, and whenever some vertex lies in an ear
    // of a simple outline, a reflex one does too.
    const bool isLong = remaining > kLongOutline;
    blockers_.clear();
    if (isLong) {
        for (const int k : ring_) {
            if (Cross3(p[prev_[static_cast<size_t>(k)]], p[k], p[next_[static_cast<size_t>(k)]]) * sign <=
                flat)
                blockers_.push_back(k);
        }
        std::sort(blockers_.begin(), blockers_.end(), [&](int a, int b) { return p[a].x < p[b].x; });
        // nextBlocker_[k]: the first blocker at or after position k still in the ring.
        nextBlocker_.resize(blockers_.size() + 1);
        // The extra entry at the end stands for "no blocker left". It is not removed, so each
        // search has a place to stop.
        for (size_t k = 0; k <= blockers_.size(); ++k) nextBlocker_[k] = static_cast<int>(k);
        blockerAt_.assign(static_cast<size_t>(n), -1);
        for (size_t k = 0; k < blockers_.size(); ++k)
            blockerAt_[static_cast<size_t>(blockers_[k])] = static_cast<int>(k);
    }
    // Follows the links to the first blocker still in the ring, then points the entries passed
    // straight at it to shorten later searches. With blockers 1 and 2 cut, a search from 1 goes
    // through 2 to 3 and leaves 1 linked to 3.
    auto liveBlocker = [&](int k) {
        int root = k;
        while (nextBlocker_[static_cast<size_t>(root)] != root)
            root = nextBlocker_[static_cast<size_t>(root)];
        while (nextBlocker_[static_cast<size_t>(k)] != root) {
            const int up = nextBlocker_[static_cast<size_t>(k)];
            nextBlocker_[static_cast<size_t>(k)] = root;
            k = up;
        }
        return root;
    };
    // Takes a vertex out of the ring and returns the one after it, where the walk carries on. A
    // blocker is also linked to its successor, so that searches skip it.
    auto unlink = [&](int i) {
        const int a = prev_[static_cast<size_t>(i)];
        const int b = next_[static_cast<size_t>(i)];
        next_[static_cast<size_t>(a)] = b;
        prev_[static_cast<size_t>(b)] = a;
        --remaining;
        if (isLong && blockerAt_[static_cast<size_t>(i)] >= 0) {
            const int k = blockerAt_[static_cast<size_t>(i)];
            nextBlocker_[static_cast<size_t>(k)] = k + 1;
        }
        return b;
    };
    auto blocks = [&](Vector2 a, Vector2 b, Vector2 c, Vector2 q) {
        if (q == a || q == b || q == c) return false;  // the outline touching itself at a corner
        // Edges count as inside: a vertex on the cut would leave a sliver overlapping it.
        return Cross3(a, b, q) * sign >= -flat && Cross3(b, c, q) * sign >= -flat &&
               Cross3(c, a, q) * sign >= -flat;
    };
    // Tells whether the triangle at this corner is free of other vertices; the caller has already
    // checked that the corner is convex. Long outlines look through the blockers in the triangle's
    // x range, short ones walk the rest of the ring.
    auto isEar = [&](int i) {
        const int ia = prev_[static_cast<size_t>(i)];
        const int ic = next_[static_cast<size_t>(i)];
        const Vector2 a = p[ia];
        const Vector2 b = p[i];
        const Vector2 c = p[ic];
        if (isLong) {
            // A little wider than the ear, for the tolerance on its edges.
            const float margin = extent * 1e-4f;
            const float lo = std::min({a.x, b.x, c.x}) - margin;
            const float hi = std::max({a.x, b.x, c.x}) + margin;
            const auto first = std::lower_bound(blockers_.begin(), blockers_.end(), lo,
                                                [&](int k, float x) { return p[k].x < x; });
            const int count = static_cast<int>(blockers_.size());
            for (int k = liveBlocker(static_cast<int>(first - blockers_.begin())); k < count;
                 k = liveBlocker(k + 1)) {
                const int j = blockers_[static_cast<size_t>(k)];
                // Blockers are sorted by x, so the first one past the right edge ends the search.
                if (p[j].x > hi) break;
                if (j != ia && j != i && j != ic && blocks(a, b, c, p[j])) return false;
            }
            return true;
        }
        for (int j = next_[static_cast<size_t>(ic)]; j != ia; j = next_[static_cast<size_t>(j)]) {
            if (blocks(a, b, c, p[j])) return false;
        }
        return true;
    };

    simple_.clear();
    for (const int k : ring_) simple_.push_back(p[k]);
    // Tested separately from the clipping, which can finish on some crossing outlines without
    // getting stuck.
    bool isSimple = IsSimple(simple_, sweepOrder_, sweepActive_);
    int i = ring_[0];
    int misses = 0;
    while (remaining > 3) {
        const float c = corner(i);
        if (std::fabs(c) <= flat) {
            // A straight run or a zero-width spike: dropping the point changes no area.
            i = unlink(i);
            misses = 0;
            continue;
        }
        if (c > 0.0f && isEar(i)) {
            triangles.push_back(prev_[static_cast<size_t>(i)]);
            triangles.push_back(i);
            triangles.push_back(next_[static_cast<size_t>(i)]);
            i = unlink(i);
            misses = 0;
            continue;
        }
        i = next_[static_cast<size_t>(i)];
        // Counts the corners passed since the last cut. Each cut resets it, because removing a
        // vertex can turn a rejected corner into an ear.
        if (++misses <= remaining) continue;
        // A whole lap without an ear: the outline crosses itself. Cut the most convex
        // corner anyway so the shape still shows, and report it.
        isSimple = false;
        int best = -1;
        float bestCorner = 0.0f;
        int j = i;
        for (int k = 0; k < remaining; ++k, j = next_[static_cast<size_t>(j)]) {
            const float cj = corner(j);
            if (cj > bestCorner) {
                bestCorner = cj;
                best = j;
            }
        }
        // No convex corner remains to be cut, so the triangles made so far are the result.
        if (best < 0) break;
        triangles.push_back(prev_[static_cast<size_t>(best)]);
        triangles.push_back(best);
        triangles.push_back(next_[static_cast<size_t>(best)]);
        i = unlink(best);
        misses = 0;
    }
    // The last three vertices form the final triangle, unless it is flat. After the early exit
    // above more than three remain and nothing is added.
    if (remaining == 3 && std::fabs(corner(i)) > flat) {
        triangles.push_back(prev_[static_cast<size_t>(i)]);
        triangles.push_back(i);
        triangles.push_back(next_[static_cast<size_t>(i)]);
    }
    return isSimple;
}

// Drops points within a thousandth of a pixel of the last one kept, because Ribbon needs a
// direction from every segment. Comparing with the kept point, not the previous input, stops a run
// of tiny steps from vanishing altogether. A closed contour also loses end points that repeat its
// start. The output is cleared first, so it must not be the storage that points views.
void Tessellator::CleanContour(std::span<const Vector2> points, bool closed,
                               std::vector<Vector2>& out) const {
    out.clear();
    const float eps = pixelSize_ * 1e-3f;
    const float eps2 = eps * eps;
    for (const Vector2 q : points) {
        if (!out.empty() && (q - out.back()).SqrMagnitude() <= eps2) continue;
        out.push_back(q);
    }
    if (closed) {
        while (out.size() > 1 && (out.back() - out.front()).SqrMagnitude() <= eps2) out.pop_back();
    }
}

// Builds a strip between two offset lines along p. Offsets are measured along the right-hand
// normal, so positive is outward for a counter-clockwise contour. Each offset and colour span
// needs one entry per point. Every point yields a Side for each line: a single shared vertex at a
// mitred corner, or separate ones for the arriving and leaving segments at a bevelled one.
void Tessellator::Ribbon(Mesh& mesh, std::span<const Vector2> p, bool closed, std::span<const float> offA,
                         std::span<const float> offB, std::span<const uint32_t> colA,
                         std::span<const uint32_t> colB) {
    const int n = static_cast<int>(p.size());
    if (n < 2) return;
    sideA_.resize(static_cast<size_t>(n));
    sideB_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Vector2 din;
        Vector2 dout;
        if (closed) {
            din = (p[i] - p[(i + n - 1) % n]).Normalized();
            dout = (p[(i + 1) % n] - p[i]).Normalized();
        } else {
            // An open end has one segment, used as both directions, so the strip ends square to
            // it.
            dout = i + 1 < n ? (p[i + 1] - p[i]).Normalized() : (p[i] - p[i - 1]).Normalized();
            din = i > 0 ? (p[i] - p[i - 1]).Normalized() : dout;
        }
        const Vector2 n0 = RightNormal(din);
        const Vector2 n1 = RightNormal(dout);
        const float turn = Cross(din, dout);
        const Vector2 sum = n0 + n1;
        const float len = sum.Magnitude();
        auto place = [&](float o, uint32_t rgba) -> Side {
            if (len < 1e-3f) {
                // The line doubles back on itself: end square on both sides.
                return {PushVertex(mesh, p[i] + n0 * o, rgba), PushVertex(mesh, p[i] + n1 * o, rgba)};
            }
            const Vector2 m = sum / len;
            // A mitre is longer than the offset by one over the cosine of half the turn: a right
            // angle gives about 1.41, and a sharper turn more.
            const float ratio = 1.0f / std::max(Vector2::Dot(m, n0), 1e-4f);
            // A positive turn is to the left, which puts the right-hand, positive offset on the
            // outside of the bend. Only that side is bevelled.
            const bool isOuter = o * turn > 0.0f;
            if (isOuter && ratio > kMiterLimit) {
                return {PushVertex(mesh, p[i] + n0 * o, rgba), PushVertex(mesh, p[i] + n1 * o, rgba)};
            }
            // The inner side of a sharp turn is clamped too, or its point would shoot far
            // past short neighbouring segments.
            const int v = PushVertex(mesh, p[i] + m * (o * std::min(ratio, kMiterLimit)), rgba);
            return {v, v};
        };
        sideA_[static_cast<size_t>(i)] = place(offA[static_cast<size_t>(i)], colA[static_cast<size_t>(i)]);
        sideB_[static_cast<size_t>(i)] = place(offB[static_cast<size_t>(i)], colB[static_cast<size_t>(i)]);
    }
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const size_t a = static_cast<size_t>(i);
        const size_t b = static_cast<size_t>((i + 1) % n);
        // Each segment leaves its start through the out vertices and reaches its end through the
        // in vertices, so a bevelled corner keeps both segments at full width.
        PushQuad(mesh, sideA_[a].out, sideB_[a].out, sideB_[b].in, sideA_[b].in);
    }
    for (int i = 0; i < n; ++i) {
        const Side& sa = sideA_[static_cast<size_t>(i)];
        const Side& sb = sideB_[static_cast<size_t>(i)];
        // Fills the wedge that a split corner leaves open. Where the other side has a single
        // vertex, one of the quad's two triangles has no area.
        if (sa.in != sa.out || sb.in != sb.out) PushQuad(mesh, sa.in, sa.out, sb.out, sb.in);
    }
}

void Tessellator::Band(Mesh& mesh, std::span<const Vector2> contour, float offsetA, float offsetB,
                       uint32_t rgbaA, uint32_t rgbaB) {
    const size_t n = contour.size();
    // Fewer than three points enclose nothing. The offsets are the same all round, and the contour
    // should run counter-clockwise so that the larger offset lies further out.
    if (n < 3) return;
    offA_.assign(n, offsetA);
    offB_.assign(n, offsetB);
    colA_.assign(n, rgbaA);
    colB_.assign(n, rgbaB);
    Ribbon(mesh, contour, true, offA_, offB_, colA_, colB_);
}

void Tessellator::RoundCap(Mesh& mesh, Vector2 center, Vector2 direction, float radius, uint32_t rgba,
                           float feather) {
    if (radius <= 0.0f) return;
    const int m = SegmentsFor(radius, 180.0f);
    // The half circle starts 90 degrees clockwise of the direction and sweeps through it, so its
    // flat side lies across the line's end.
    const float start = std::atan2(direction.y, direction.x) - Mathf::PI * 0.5f;
    const int hub = PushVertex(mesh, center, rgba);
    const int first = mesh.NextIndex();
    for (int k = 0; k <= m; ++k) {
        const float t = start + Mathf::PI * static_cast<float>(k) / static_cast<float>(m);
        PushVertex(mesh, center + Vector2{std::cos(t), std::sin(t)} * radius, rgba);
    }
    for (int k = 0; k < m; ++k) mesh.PushTriangle(hub, first + k, first + k + 1);
    if (feather <= 0.0f) return;
    const int outer = mesh.NextIndex();
    const uint32_t clear = Transparent(rgba);
    // The outer ring uses the same angles as the rim, so the vertices pair up into quads that fade
    // outwards.
    for (int k = 0; k <= m; ++k) {
        const float t = start + Mathf::PI * static_cast<float>(k) / static_cast<float>(m);
        PushVertex(mesh, center + Vector2{std::cos(t), std::sin(t)} * (radius + feather), clear);
    }
    for (int k = 0; k < m; ++k) PushQuad(mesh, first + k, first + k + 1, outer + k + 1, outer + k);
}

// Draws a thick line in up to four steps: the body, a soft edge on each side, and round caps for
// open lines. Width and colour are blended by distance along the line, not by point number, so
// uneven spacing does not show.
void Tessellator::Stroke(Mesh& mesh, std::span<const Vector2> points, const StrokeStyle& style) {
    CleanContour(points, style.closed, strokePoints_);
    const std::span<const Vector2> p(strokePoints_);
    const size_t n = p.size();
    if (n == 0) return;
    const float w0 = style.width;
    const float w1 = style.endWidth < 0.0f ? w0 : style.endWidth;
    const uint32_t c0 = style.color.ToRGBA8();
    const uint32_t c1 = style.endColor.ToRGBA8();
    if (n == 1) {
        // A lone point has no direction: a round cap makes it a dot, a butt cap nothing.
        if (style.cap != LineCap::Round) return;
        contour_.clear();
        AppendCircle(p[0], w0 * 0.5f, contour_);
        FillConvex(mesh, contour_, c0);
        if (style.feather > 0.0f) Band(mesh, contour_, 0.0f, style.feather, c0, Transparent(c0));
        return;
    }
    // Two points cannot enclose anything, so they are stroked as an open line with its caps.
    const bool closed = style.closed && n >= 3;

    along_.resize(n);
    along_[0] = 0.0f;
    for (size_t i = 1; i < n; ++i) along_[i] = along_[i - 1] + Vector2::Distance(p[i - 1], p[i]);
    // A closed line counts the segment back to the start, so its last point stops short of the end
    // values. An open line with segments of 1 and 3 has points at 0, 0.25 and 1 of its length.
    const float total = closed ? along_[n - 1] + Vector2::Distance(p[n - 1], p[0]) : along_[n - 1];
    offA_.resize(n);
    offB_.resize(n);
    colA_.resize(n);
    colB_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const float t = total > 0.0f ? along_[i] / total : 0.0f;
        // Half the blended width: going from 0.2 to 0.1, the point at 0.25 has width 0.175 and
        // half width 0.0875.
        const float hw = (w0 + (w1 - w0) * t) * 0.5f;
        offA_[i] = -hw;
        offB_[i] = hw;
        colA_[i] = colB_[i] = LerpRGBA(c0, c1, t);
    }
    Ribbon(mesh, p, closed, offA_, offB_, colA_, colB_);

    const float f = style.feather;
    if (f > 0.0f) {
        // Both soft edges reuse the side colours: first the outer half of side A...
        for (size_t i = 0; i < n; ++i) {
            // The old edge becomes side B before side A moves out. With half width 0.5 and feather
            // 0.1 this band runs from -0.6 to -0.5, transparent on the far side.
            offB_[i] = offA_[i];
            offA_[i] -= f;
            colA_[i] = Transparent(colB_[i]);
        }
        Ribbon(mesh, p, closed, offA_, offB_, colA_, colB_);
        // ...then side B, mirrored.
        for (size_t i = 0; i < n; ++i) {
            // Depends on the values of the band before and on this order: side A becomes 0.5, then
            // side B 0.6. Swapping the colours keeps the transparent edge outermost.
            offA_[i] = -offB_[i];
            offB_[i] = offA_[i] + f;
            std::swap(colA_[i], colB_[i]);
        }
        Ribbon(mesh, p, closed, offA_, offB_, colA_, colB_);
    }
    if (!closed && style.cap == LineCap::Round) {
        // Each cap faces away from its neighbouring point and takes the width and colour of its
        // own end, so a tapered line gets caps of different sizes.
        RoundCap(mesh, p[0], (p[0] - p[1]).Normalized(), w0 * 0.5f, c0, f);
        RoundCap(mesh, p[n - 1], (p[n - 1] - p[n - 2]).Normalized(), w1 * 0.5f, c1, f);
    }
}

void Tessellator::AddContourShape(Mesh& mesh, std::span<const Vector2> contour, bool isConvex,
                                  const ShapeStyle& style) {
    if (contour.size() < 3) return;
    const float f = featherWidth();
    const uint32_t fill = style.fill.ToRGBA8();
    // The fill goes in first so that the outline paints over its edge.
    if (style.hasFill) {
        if (isConvex) {
            FillConvex(mesh, contour, fill);
        } else {
            FillPolygon(mesh, contour, fill);
        }
    }
    if (style.hasOutline()) {
        const float hw = style.outlineWidth * 0.5f;
        const uint32_t line = style.outline.ToRGBA8();
        // Three bands side by side: with outline width 0.02 and feather 0.01 the solid part covers
        // -0.01 to 0.01, and the soft parts reach to -0.02 and 0.02.
        Band(mesh, contour, -hw, hw, line, line);
        if (f > 0.0f) {
            Band(mesh, contour, -hw - f, -hw, Transparent(line), line);
            Band(mesh, contour, hw, hw + f, line, Transparent(line));
        }
    } else if (style.hasFill && f > 0.0f) {
        Band(mesh, contour, 0.0f, f, fill, Transparent(fill));
    }
}

// The outline is a wider line drawn first, with the line itself on top. A width of 0.03 with an
// outline of 0.02 puts 0.05 underneath, so 0.01 shows on each side. Without a fill the whole wider
// line stays visible.
void Tessellator::AddPolylineShape(Mesh& mesh, const Shape& shape) {
    const float f = featherWidth();
    if (shape.style.hasOutline()) {
        const float ow = shape.style.outlineWidth;
        contour_.assign(shape.points.begin(), shape.points.end());
        // Butt ends get their outline by lengthening the line underneath.
        if (shape.cap == LineCap::Butt && !shape.closed && contour_.size() >= 2) {
            const size_t last = contour_.size() - 1;
            // Moving the first point along its own segment keeps the direction, so on a two-point
            // line the step below still works out right. A line from 0 to 1 with outline 0.02 then
            // runs from -0.01 to 1.01.
            contour_[0] += (contour_[0] - contour_[1]).Normalized() * (ow * 0.5f);
            contour_[last] += (contour_[last] - contour_[last - 1]).Normalized() * (ow * 0.5f);
        }
        StrokeStyle under(shape.width + ow, shape.style.outline, shape.cap);
        under.closed = shape.closed;
        under.feather = f;
        // Stroke copies the points into its own buffer before it may reuse contour_ for a dot, so
        // passing contour_ is fine here.
        Stroke(mesh, contour_, under);
    }
    if (shape.style.hasFill) {
        StrokeStyle line(shape.width, shape.style.fill, shape.cap);
        line.closed = shape.closed;
        line.feather = f;
        Stroke(mesh, shape.points, line);
    }
}

void Tessellator::AddShape(Mesh& mesh, const Shape& shape) {
    contour_.clear();
    bool isConvex = true;
    switch (shape.type) {
    case ShapeType::Polyline:
        AddPolylineShape(mesh, shape);
        return;
    case ShapeType::Polygon:
        contour_.assign(shape.points.begin(), shape.points.end());
        // Polygon points come from the caller and may be concave, so they take the ear-clipping
        // route; the contours generated below are convex and can use the cheaper fan.
        isConvex = false;
        break;
    case ShapeType::Circle:
        AppendCircle(shape.center, shape.radius, contour_);
        break;
    case ShapeType::Ellipse:
        AppendEllipse(shape.center, shape.radii, shape.rotation, contour_);
        break;
    case ShapeType::Capsule:
        AppendCapsule(shape.a, shape.b, shape.radius, contour_);
        break;
    case ShapeType::RoundedRect:
        AppendRoundedRect(shape.center, shape.size, shape.radius, shape.rotation, contour_);
        break;
    }
    CleanContour(contour_, true, clean_);
    // Positive offsets point outward just for a counter-clockwise contour. A clockwise polygon
    // left as it is would get its feather on the inside.
    if (SignedArea(clean_) < 0.0f) std::reverse(clean_.begin(), clean_.end());
    AddContourShape(mesh, clean_, isConvex, shape.style);
}

}  // namespace engine
