/*
 * Prepares point outlines to serve as convex pieces with a limited number of corners. Weld and
 * RemoveCollinear clean an outline in place, SignedArea, IsConvex and IsSimple measure or judge
 * it, SplitConvex cuts one that is already convex, and Decompose cuts one that may be concave.
 * Decompose clips triangles off a ring of indices, then joins neighbours through TryMerge, which
 * relies on RemoveCollinear and IsConvex. A left turn counts as positive, so outlines to be cut
 * must arrive counter-clockwise.
 */
#include "engine/physics/ShapeGeometry.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace engine {

namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Orientation of c relative to the directed line a->b, with a tolerance scaled to the
// segment so that nearly straight corners count as straight.
float Turn(Vector2 a, Vector2 b, Vector2 c) { return Cross(b - a, c - b); }

// The cross product is the two lengths times the sine of the bend, so scaling by the lengths
// limits that sine to 1e-6 at any size. A zero-length edge gives 0 <= 0 and counts as straight, as
// does an edge doubling straight back.
bool NearlyStraight(Vector2 a, Vector2 b, Vector2 c) {
    const float scale = (b - a).Magnitude() * (c - b).Magnitude();
    return std::fabs(Turn(a, b, c)) <= 1e-6f * scale;
}

// Each d tells on which side of one segment's line an end of the other lies. Strictly opposite
// sides both ways mean a true crossing; a zero puts the end on the line, and only then does the
// box test prove it is on the segment.
bool SegmentsTouch(Vector2 p1, Vector2 p2, Vector2 q1, Vector2 q2) {
    const float d1 = Cross(q2 - q1, p1 - q1);
    const float d2 = Cross(q2 - q1, p2 - q1);
    const float d3 = Cross(p2 - p1, q1 - p1);
    const float d4 = Cross(p2 - p1, q2 - p1);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    auto onSegment = [](Vector2 a, Vector2 b, Vector2 p) {
        return std::fmin(a.x, b.x) <= p.x && p.x <= std::fmax(a.x, b.x) && std::fmin(a.y, b.y) <= p.y &&
               p.y <= std::fmax(a.y, b.y);
    };
    if (d1 == 0 && onSegment(q1, q2, p1)) return true;
    if (d2 == 0 && onSegment(q1, q2, p2)) return true;
    if (d3 == 0 && onSegment(p1, p2, q1)) return true;
    if (d4 == 0 && onSegment(p1, p2, q2)) return true;
    return false;
}

// Inside or on the border of the counter-clockwise triangle abc.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Merges two counter-clockwise pieces that share the edge a->b of `p` (b->a of `q`).
bool TryMerge(const ShapeGeometry::Outline& p, const ShapeGeometry::Outline& q, int maxVertices,
              ShapeGeometry::Outline& merged) {
    const size_t np = p.size();
    const size_t nq = q.size();
    // The shared edge's two ends occur in both pieces: two triangles make 3 + 3 - 2 = 4 corners.
    // Straight corners dropped later do not lower this count.
    if (static_cast<int>(np + nq) - 2 > maxVertices) return false;
    for (size_t i = 0; i < np; ++i) {
        const Vector2 a = p[i];
        const Vector2 b = p[(i + 1) % np];
        for (size_t j = 0; j < nq; ++j) {
            // Both pieces wind the same way, so the shared edge runs backwards in q. Exact
            // equality works because Decompose copies the points of its pieces from one outline.
            if (!(q[j] == b && q[(j + 1) % nq] == a)) continue;
            merged.clear();
            // p from b round to a, then q strictly between a and b.
            for (size_t k = 0; k < np; ++k) merged.push_back(p[(i + 1 + k) % np]);
            for (size_t k = 2; k < nq; ++k) merged.push_back(q[(j + k) % nq]);
            ShapeGeometry::Outline cleaned = merged;
            ShapeGeometry::RemoveCollinear(cleaned);
            if (cleaned.size() < 3 || !ShapeGeometry::IsConvex(cleaned)) return false;
            merged = std::move(cleaned);
            return true;
        }
    }
    return false;
}

}  // namespace

float ShapeGeometry::SignedArea(const Outline& points) {
    const size_t n = points.size();
    if (n < 3) return 0.0f;
    // Doubles keep a small area from being lost among the large, nearly cancelling products of an
    // outline far from the origin.
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = points[i];
        const Vector2 b = points[(i + 1) % n];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(sum * 0.5);
}

void ShapeGeometry::Weld(Outline& points, float minDistance, bool isClosed) {
    if (points.empty()) return;
    const float minSq = minDistance * minDistance;
    size_t kept = 1;
    // Distance is measured from the last kept point, not the last one read: with a minimum of 1, x
    // = 0, 0.6, 1.2 keeps 0 and 1.2.
    for (size_t i = 1; i < points.size(); ++i) {
        if ((points[i] - points[kept - 1]).SqrMagnitude() > minSq) points[kept++] = points[i];
    }
    points.resize(kept);
    if (isClosed) {
        while (points.size() > 1 && (points.back() - points.front()).SqrMagnitude() <= minSq)
            points.pop_back();
    }
}

void ShapeGeometry::RemoveCollinear(Outline& points) {
    bool removed = true;
    // Each removal gives two corners new neighbours, so the scan starts over. A wholly straight
    // outline ends with two points, which callers must check for.
    while (removed && points.size() >= 3) {
        removed = false;
        const size_t n = points.size();
        for (size_t i = 0; i < n; ++i) {
            const Vector2 prev = points[(i + n - 1) % n];
            const Vector2 next = points[(i + 1) % n];
            if (NearlyStraight(prev, points[i], next)) {
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                break;
            }
        }
    }
}

bool ShapeGeometry::IsConvex(const Outline& ccw) {
    const size_t n = ccw.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = ccw[i];
        const Vector2 b = ccw[(i + 1) % n];
        const Vector2 c = ccw[(i + 2) % n];
        if (Turn(a, b, c) < 0.0f && !NearlyStraight(a, b, c)) return false;
    }
    return true;
}

bool ShapeGeometry::IsSimple(const Outline& points) {
    const size_t n = points.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a1 = points[i];
        const Vector2 a2 = points[(i + 1) % n];
        for (size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a point by construction.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            if (SegmentsTouch(a1, a2, points[j], points[(j + 1) % n])) return false;
        }
    }
    return true;
}

void ShapeGeometry::SplitConvex(const Outline& ccw, int maxVertices, std::vector<Outline>& out) {
    const int n = static_cast<int>(ccw.size());
    if (n <= maxVertices) {
        out.push_back(ccw);
        return;
    }
    // Fans from the first point: each piece takes maxVertices-1 consecutive points and
    // shares its first edge with the previous piece's last.
    const int step = maxVertices - 2;
    // With 10 points and a limit of 8 the step is 6: the pieces are points 0 to 7, then 0, 7, 8,
    // 9. The limit must be at least 3, or start would not advance.
    for (int start = 1; start < n - 1; start += step) {
        Outline piece{ccw[0]};
        for (int k = start; k <= std::min(start + step, n - 1); ++k)
            piece.push_back(ccw[static_cast<size_t>(k)]);
        if (piece.size() >= 3) out.push_back(std::move(piece));
    }
}

bool ShapeGeometry::Decompose(const Outline& ccw, int maxVertices, std::vector<Outline>& out) {
    if (ccw.size() < 3 || !IsSimple(ccw)) return false;
    // Pieces are gathered here first, so a false return leaves `out` untouched.
    std::vector<Outline> pieces;
    std::vector<size_t> ring(ccw.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = i;
    // Each clip takes one corner, so n corners become n - 2 triangles: 6 give three clips and the
    // last three corners.
    while (ring.size() > 3) {
        const size_t n = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            const Vector2 a = ccw[ring[(i + n - 1) % n]];
            const Vector2 b = ccw[ring[i]];
            const Vector2 c = ccw[ring[(i + 1) % n]];
            if (Turn(a, b, c) <= 0.0f) continue;  // reflex or straight: not an ear
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + n - 1) % n || k == (i + 1) % n) continue;
                const Vector2 p = ccw[ring[k]];
                if (p == a || p == b || p == c) continue;
                // The border counts as inside, so a corner lying on the cut from a to c blocks
                // this ear.
                if (InTriangle(p, a, b, c)) empty = false;
            }
            if (!empty) continue;
            pieces.push_back({a, b, c});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) return false;
    }
    pieces.push_back({ccw[ring[0]], ccw[ring[1]], ccw[ring[2]]});

    // Greedy merging keeps the fixture count low.
    bool merged = true;
    Outline joined;
    // Each join removes a piece, so this ends; pairs are tried afresh because a grown piece has
    // new edges to share.
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i) {
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                if (TryMerge(pieces[i], pieces[j], maxVertices, joined)) {
                    pieces[i] = joined;
                    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
        }
    }
    for (Outline& p : pieces) {
        // Pieces with next to no area are dropped, so a true result can still add nothing.
        if (std::fabs(SignedArea(p)) > 1e-9f) out.push_back(std::move(p));
    }
    return true;
}

}  // namespace engine
