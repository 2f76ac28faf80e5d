/*
 * Draws a fading ribbon along the recent path of a transform. Each Draw fits the ring to
 * maxPoints, drops expired points, records the current position if it has moved far enough, and
 * then turns the points into cross-sections of four vertices joined by triangles. Recorded points
 * are read through At, where index 0 is the oldest, so the rest of the code need not know where
 * the ring wraps.
 */
#include "engine/render/TrailRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/DrawList.hpp"

namespace engine {

namespace {

// Joins whose mitre would reach further than this (1 / cos of half the turn) are cut
// square on both sides instead: a hairpin would otherwise shoot a spike out of the ribbon.
constexpr float kMaxMiter = 2.5f;
constexpr int kMaxRing = 4096;

Vector2 Perp(Vector2 v) { return {-v.y, v.x}; }

}  // namespace

double TrailRenderer::Now() const {
    const Time& clock = Component::time();
    return useUnscaledTime ? clock.unscaledTime : clock.time;
}

// Only the counters are reset. The ring keeps its storage, and the old slots stay out of reach
// because readers stop at count_.
void TrailRenderer::Clear() {
    first_ = 0;
    count_ = 0;
}

void TrailRenderer::EnsureRing() {
    const int wanted = std::clamp(maxPoints, 2, kMaxRing);
    if (static_cast<int>(ring_.size()) == wanted) return;
    // Keeps the newest points, oldest first from slot 0.
    std::vector<Point> resized(static_cast<size_t>(wanted));
    // When the ring shrinks from 4 full slots to 2, keep is 2 and At(2) and At(3) are copied. On
    // the first call count_ is 0, so At, whose modulo needs a non-empty ring, is not reached.
    const int keep = std::min(count_, wanted);
    for (int i = 0; i < keep; ++i) resized[static_cast<size_t>(i)] = At(count_ - keep + i);
    ring_ = std::move(resized);
    first_ = 0;
    count_ = keep;
}

const TrailRenderer::Point& TrailRenderer::At(int index) const {
    return ring_[static_cast<size_t>((first_ + index) % static_cast<int>(ring_.size()))];
}

Vector2 TrailRenderer::GetPoint(int index) const {
    if (index < 0 || index >= count_) return {};
    return At(index).position;
}

void TrailRenderer::Push(Vector2 position, double now) {
    const int size = static_cast<int>(ring_.size());
    if (size == 0) return;
    // A full ring gives up its oldest point first, so the write below lands in the slot just
    // freed.
    if (count_ == size) {
        first_ = (first_ + 1) % size;
        --count_;
    }
    ring_[static_cast<size_t>((first_ + count_) % size)] = {position, now};
    ++count_;
}

void TrailRenderer::Draw(DrawList& list, const Affine2& world) {
    EnsureRing();
    const double now = Now();
    // Points are appended with the current time, so the oldest is at the front and the loop can
    // stop at the first one still alive.
    while (count_ > 0 && now - At(0).birth >= static_cast<double>(time)) {
        first_ = (first_ + 1) % static_cast<int>(ring_.size());
        --count_;
    }

    const Vector2 head = world.Translation();
    if (emitting) {
        if (count_ == 0 || Vector2::Distance(At(count_ - 1).position, head) >= minVertexDistance) {
            Push(head, now);
        }
    }
    // While emitting, the ribbon runs on from the newest point to the object itself.
    const bool hasLiveEnd =
        emitting && count_ > 0 && (At(count_ - 1).position - head).SqrMagnitude() > 1e-10f;
    // The live end takes index count_, one past the recorded points. It is left out within about
    // 1e-5 units of the newest point, as right after a Push, because so short a segment has no
    // useful direction.
    const int n = count_ + (hasLiveEnd ? 1 : 0);
    // This also keeps the division by time below from seeing zero.
    if (n < 2 || time <= 0.0f) return;

    auto position = [&](int k) { return k < count_ ? At(k).position : head; };
    auto age = [&](int k) { return k < count_ ? static_cast<float>(now - At(k).birth) : 0.0f; };

    Mesh& mesh = list.mesh();
    const float feather = list.tessellator().featherWidth();
    const float keep = 1.0f - Mathf::Clamp01(softness);
    const int base = mesh.NextIndex();
    int sections = 0;
    // One cross-section: clear edge, opaque, opaque, clear edge.
    auto section = [&](Vector2 p, Vector2 normal, float miter, float halfWidth, uint32_t rgba) {
        // Only alpha is cleared; keeping the colour channels stops the edge from darkening as it
        // fades.
        const uint32_t clear = rgba & 0xFFFFFF00u;
        // With halfWidth 0.125, softness 0, feather 0.01 and miter 1, inner is 0.12 and outer
        // 0.13. With softness 1, inner is 0 and both opaque vertices meet on the centre line.
        const float inner = std::max(halfWidth * keep - 0.5f * feather, 0.0f) * miter;
        const float outer = (halfWidth + 0.5f * feather) * miter;
        mesh.vertices.push_back({p.x + normal.x * outer, p.y + normal.y * outer, clear});
        mesh.vertices.push_back({p.x + normal.x * inner, p.y + normal.y * inner, rgba});
        mesh.vertices.push_back({p.x - normal.x * inner, p.y - normal.y * inner, rgba});
        mesh.vertices.push_back({p.x - normal.x * outer, p.y - normal.y * outer, clear});
        ++sections;
    };
    for (int k = 0; k < n; ++k) {
        const Vector2 p = position(k);
        const Vector2 in = k > 0 ? (p - position(k - 1)).Normalized() : Vector2{};
        const Vector2 out = k + 1 < n ? (position(k + 1) - p).Normalized() : Vector2{};
        const float u = Mathf::Clamp01(age(k) / time);
        const float halfWidth = 0.5f * std::max(Mathf::LerpUnclamped(startWidth, endWidth, u), 0.0f);
        const uint32_t rgba = Color::Lerp(startColor, endColor, u).ToRGBA8();

        const bool haveIn = in.SqrMagnitude() > 0.0f;
        const bool haveOut = out.SqrMagnitude() > 0.0f;
        // The ends of the trail have one neighbour, so they are cut square to that segment.
        if (!haveIn || !haveOut) {
            const Vector2 along = haveIn ? in : (haveOut ? out : Vector2{1.0f, 0.0f});
            section(p, Perp(along), 1.0f, halfWidth, rgba);
            continue;
        }
        const Vector2 normal = Perp((in + out).Normalized());
        // The mitre length is the inverse of this cosine: a 90 degree turn gives 0.707 and
        // stretches the section by 1.41. The limit of 2.5 is reached at a cosine of 0.4, a turn of
        // about 133 degrees. An exact reversal cancels in + out and is caught by the length test.
        const float cosHalfTurn = Vector2::Dot(normal, Perp(in));
        if (normal.SqrMagnitude() > 0.0f && cosHalfTurn >= 1.0f / kMaxMiter) {
            section(p, normal, 1.0f / cosHalfTurn, halfWidth, rgba);
        } else {
            // Too sharp to mitre: end the incoming segment square, start the outgoing one
            // square, and let the band between the two sections fill the wedge.
            section(p, Perp(in), 1.0f, halfWidth, rgba);
            section(p, Perp(out), 1.0f, halfWidth, rgba);
        }
    }
    // Counts sections rather than points, since a hairpin adds two for one point. Section k starts
    // at base + 4 * k, and each neighbouring pair is joined by three lanes: soft edge, body, soft
    // edge.
    for (int k = 0; k + 1 < sections; ++k) {
        const int a = base + 4 * k;
        const int b = a + 4;
        for (int lane = 0; lane < 3; ++lane) {
            mesh.PushTriangle(a + lane, b + lane, b + lane + 1);
            mesh.PushTriangle(a + lane, b + lane + 1, a + lane + 1);
        }
    }
}

}  // namespace engine
