/*
 * Builds the look of a track piece from its collider. Start() reads the shape through Outline(),
 * closes it with FillOutline(), triangulates it, and lets BuildLook() assemble a sprite in layers:
 * fill, pattern, top band, edge line. An open chain is treated as a left-to-right surface with
 * earth beneath it; a loop, polygon or box is a finished shape. Outline() sets `isOpenSurface`,
 * which carries that choice through the later steps.
 */
#include "game/flow/Ground.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/EdgeCollider2D.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteBuilder.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Tessellator.hpp"

namespace game {

using engine::Vector2;

namespace {

// A small hash so the pattern lands in the same places on every run.
float Hash(uint32_t n) {
    // Unsigned arithmetic wraps, so the mixing is well defined for any n. The mask keeps 31 bits,
    // the division maps them to 0..2, and the result lies between -1 and 1.
    n = (n << 13) ^ n;
    return 1.0f -
           static_cast<float>((n * (n * n * 15731u + 789221u) + 1376312589u) & 0x7fffffffu) / 1073741824.0f;
}

// The surface height at x (the highest where a wall stands), or `fallback` off its ends.
float SurfaceAt(const std::vector<Vector2>& surface, float x, float fallback) {
    float best = -1e9f;
    if (surface.size() < 2 || x < surface.front().x || x > surface.back().x) return fallback;
    for (size_t i = 1; i < surface.size(); ++i) {
        const Vector2 a = surface[i - 1];
        const Vector2 b = surface[i];
        if (x < a.x || x > b.x) continue;
        // A near-vertical segment would divide by almost zero, so its higher end is taken.
        // Otherwise the height is interpolated: from (0, 0) to (4, 2), x = 1 gives 0.5.
        const float y = b.x - a.x < 1e-5f ? std::max(a.y, b.y) : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        best = std::max(best, y);
    }
    return best > -1e8f ? best : fallback;
}

void Speckles(engine::SpriteBuilder& b, const std::vector<Vector2>& surface, float bottom,
              const GroundMaterial& m, Vector2 scale, Vector2 offset, uint32_t seed) {
    // Stones and tufts of the detail colour, scattered in the earth below the surface.
    const float x0 = surface.front().x;
    const float x1 = surface.back().x;
    int k = 0;
    // Starts 0.7 in and stops 0.5 short, so with no offset the sideways jitter of up to 0.4 keeps
    // centres within the surface's ends. scale.x must be positive for x to advance.
    for (float x = x0 + 0.7f + offset.x; x < x1 - 0.5f; x += 1.3f * scale.x, ++k) {
        const float top = SurfaceAt(surface, x, surface.front().y);
        // The hash is brought to 0..1 first, so depth runs from 0.6 to 3.1 before scaling.
        // Different multipliers and addends give depth, radius and jitter separate values.
        const float depth =
            (0.6f + 2.5f * (0.5f + 0.5f * Hash(seed + static_cast<uint32_t>(k) * 7u))) * scale.y;
        const float r = 0.05f + 0.07f * (0.5f + 0.5f * Hash(seed + static_cast<uint32_t>(k) * 13u + 1u));
        const float jx = 0.4f * Hash(seed + static_cast<uint32_t>(k) * 17u + 2u);
        if (top - depth + offset.y > bottom + 0.3f)
            b.Circle({x + jx, top - depth + offset.y}, r, engine::ShapeStyle::Filled(m.detail));
    }
}

void Planks(engine::SpriteBuilder& b, const std::vector<Vector2>& outline, const GroundMaterial& m,
            Vector2 scale) {
    // Crates stacked in the outline's box: each a framed board with a diagonal brace
    // and a nail at every corner.
    Vector2 lo = outline.front();
    Vector2 hi = outline.front();
    for (const Vector2& p : outline) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const float cell = 0.8f;
    // Rounded to whole crates, at least one, and then stretched to fit: a box 2.5 wide at scale 1
    // gives 2.5 / 0.8 = 3.1, so 3 crates of about 0.83.
    const int nx = std::max(1, static_cast<int>(std::lround((hi.x - lo.x) / (cell * scale.x))));
    const int ny = std::max(1, static_cast<int>(std::lround((hi.y - lo.y) / (cell * scale.y))));
    const float w = (hi.x - lo.x) / static_cast<float>(nx);
    const float h = (hi.y - lo.y) / static_cast<float>(ny);
    const engine::ShapeStyle line = engine::ShapeStyle::Filled(m.detail);
    const engine::ShapeStyle nail = engine::ShapeStyle::Filled(m.outline);
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            // The 0.09 inset on each side leaves 0.18 between the frames of neighbouring crates.
            const Vector2 a{lo.x + w * static_cast<float>(i) + 0.09f,
                            lo.y + h * static_cast<float>(j) + 0.09f};
            const Vector2 c{a.x + w - 0.18f, a.y + h - 0.18f};
            b.Polyline({a, {c.x, a.y}, c, {a.x, c.y}}, 0.06f, engine::LineCap::Butt, true, line);
            b.Polyline({{a.x + 0.05f, a.y + 0.05f}, {c.x - 0.05f, c.y - 0.05f}}, 0.08f, engine::LineCap::Butt,
                       false, line);
            for (const Vector2 n : {a, Vector2{c.x, a.y}, c, Vector2{a.x, c.y}}) b.Circle(n, 0.025f, nail);
        }
    }
}

}  // namespace

// Points come back with the collider's offset added. An unsupported collider type yields an empty
// list, which Start() rejects.
std::vector<Vector2> Ground::Outline(const engine::Collider2D& collider, bool& isOpenSurface) {
    isOpenSurface = false;
    if (const auto* edge = dynamic_cast<const engine::EdgeCollider2D*>(&collider)) {
        isOpenSurface = !edge->isLoop;
        std::vector<Vector2> points;
        points.reserve(edge->points.size());
        for (const Vector2& p : edge->points) points.push_back(p + edge->offset);
        return points;
    }
    if (const auto* poly = dynamic_cast<const engine::PolygonCollider2D*>(&collider)) {
        std::vector<Vector2> points;
        points.reserve(poly->points.size());
        for (const Vector2& p : poly->points) points.push_back(p + poly->offset);
        return points;
    }
    if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(&collider)) {
        const Vector2 h = box->size * 0.5f;
        const Vector2 o = box->offset;
        return {
            {o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
    }
    return {};
}

// The bottom corners go right first, then left, so the outline continues round without doubling
// back: (0, 0), (10, 1) with bottom -8 gains (10, -8) and (0, -8). A closed outline is returned
// unchanged.
std::vector<Vector2> Ground::FillOutline(const std::vector<Vector2>& surface, bool isOpenSurface,
                                         float bottom) {
    std::vector<Vector2> body = surface;
    if (isOpenSurface && !surface.empty()) {
        body.push_back({surface.back().x, bottom});
        body.push_back({surface.front().x, bottom});
    }
    return body;
}

engine::Sprite Ground::BuildLook(const std::vector<Vector2>& surface, bool isOpenSurface, float bottom,
                                 const GroundMaterial& m, Vector2 scale, Vector2 offset, uint32_t seed) {
    engine::SpriteBuilder b;
    if (surface.size() < 2) return b.Build();
    b.Polygon(FillOutline(surface, isOpenSurface, bottom), engine::ShapeStyle::Filled(m.fill));
    if (m.pattern == GroundMaterial::Pattern::Planks) {
        Planks(b, FillOutline(surface, isOpenSurface, bottom), m, scale);
    } else if (isOpenSurface) {
        // The pattern measures its depth down from a left-to-right surface, which a closed outline
        // does not have.
        Speckles(b, surface, bottom, m, scale, offset, seed);
    }
    // The surface band (grass, sand, snow...) and a crisp outline along the top. A closed
    // piece has its band only along the edges that face up, inside the outline.
    if (isOpenSurface) {
        std::vector<Vector2> band;
        band.reserve(surface.size());
        for (const Vector2& p : surface) band.push_back({p.x, p.y - 0.12f});
        b.Polyline(band, 0.26f, engine::LineCap::Round, false, engine::ShapeStyle::Filled(m.top));
    } else {
        const bool ccw = engine::Tessellator::SignedArea(surface) > 0.0f;
        for (size_t i = 0; i < surface.size(); ++i) {
            const Vector2 a = surface[i];
            const Vector2 c = surface[(i + 1) % surface.size()];
            const Vector2 d = c - a;
            const float length = d.Magnitude();
            // Repeated points give a zero-length edge, which has no normal to compute.
            if (length < 1e-4f) continue;
            // Outward normal of this edge: right of its direction on a counter-clockwise outline.
            const Vector2 out = ccw ? Vector2{d.y, -d.x} / length : Vector2{-d.y, d.x} / length;
            // Keeps edges whose outward normal is within about 45 degrees of straight up. On a
            // counter-clockwise box the top edge runs left, d = (-2, 0), giving out = (0, 1); the
            // bottom edge gives (0, -1) and is skipped.
            if (out.y < 0.7f) continue;
            const Vector2 in = out * -0.12f;
            b.Polyline({a + in, c + in}, 0.2f, engine::LineCap::Butt, false,
                       engine::ShapeStyle::Filled(m.top));
        }
    }
    // Added after the fill and band so that they do not cover the edge line.
    b.Polyline(surface, 0.06f, engine::LineCap::Round, !isOpenSurface, engine::ShapeStyle::Filled(m.outline));
    return b.Build();
}

void Ground::Start() {
    rb = GetComponent<engine::Rigidbody2D>();
    const GroundMaterial& paint = rb != nullptr ? moveMaterial : material;
    if (auto* drawn = GetComponent<engine::SpriteRenderer>()) {
        drawn->color = paint.tint;
        return;
    }
    const auto* collider = GetComponent<engine::Collider2D>();
    if (collider == nullptr) return;
    bool isOpenSurface = false;
    const std::vector<Vector2> surface = Outline(*collider, isOpenSurface);
    if (surface.size() < 2) return;
    // `triangulation` holds indices into `polygon`, so the two must be rebuilt together.
    polygon = FillOutline(surface, isOpenSurface, bottom);
    triangulation.clear();
    engine::Tessellator().Triangulate(polygon, triangulation);
    look_ = BuildLook(surface, isOpenSurface, bottom, paint, materialScale, materialOffset, seed);
    renderer_ = gameObject()->AddComponent<engine::SpriteRenderer>();
    // The renderer points at the member `look_`, so this component must outlive the drawing of it.
    renderer_->sprite = &look_;
    renderer_->sortingOrder = sortingOrder;
}

}  // namespace game
