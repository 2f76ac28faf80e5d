/*
 * Checks the triangles made from filled polygons, round shapes, strokes, outlines and feathered
 * edges, then the sprites and draw lists built on them. Most tests compare the summed area of the
 * triangles with an area known from geometry, so gaps and overlaps show up as a wrong total. The
 * helpers generate awkward outlines, list triangles in paint order and give a slow, plain
 * simplicity check to hold the fast one against. Area tests use a tessellator with feathering off,
 * since the fading rim would add triangles outside the shape.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Mathf.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/SpriteBuilder.hpp"
#include "engine/render/Tessellator.hpp"

using namespace engine;

namespace {

// Signed area of triangle number t, half the cross product of two sides: positive when the corners
// run counterclockwise with y up. Corners (0,0), (2,0), (0,3) give 0.5 * (2 * 3 - 0 * 0) = 3, and
// swapping the last two gives -3. The caller keeps t below a third of the index count.
float TriangleArea(const Mesh& m, size_t t) {
    const Vertex& a = m.vertices[static_cast<size_t>(m.indices[t * 3])];
    const Vertex& b = m.vertices[static_cast<size_t>(m.indices[t * 3 + 1])];
    const Vertex& c = m.vertices[static_cast<size_t>(m.indices[t * 3 + 2])];
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

// Sum of unsigned triangle areas: equals the shape's area only if nothing overlaps.
float CoveredArea(const Mesh& m) {
    // An overlap is counted twice and a gap not at all. The two could cancel out, which is why the
    // ear clipping test also checks each triangle's winding.
    float sum = 0.0f;
    for (size_t t = 0; t < m.indices.size() / 3; ++t) sum += std::fabs(TriangleArea(m, t));
    return sum;
}

Tessellator Hard() {
    Tessellator t;
    t.SetFeatherPixels(0);
    return t;
}

// A level's ground: a bumpy top with a cliff, a pit and flat runs, closed underneath.
std::vector<Vector2> GroundOutline() {
    // The top runs from x 0 to 70 in steps of 0.5, left to right, and the base comes back right to
    // left, so with y up the outline is clockwise.
    std::vector<Vector2> p;
    for (int i = 0; i <= 140; ++i) {
        const float x = static_cast<float>(i) * 0.5f;
        float y = 2.0f + std::sin(x * 0.7f) * 0.8f + std::sin(x * 2.3f) * 0.2f;
        if (i > 40 && i < 50) y = 0.5f;   // a pit with vertical walls
        if (i > 90 && i < 110) y = 3.0f;  // a flat run of collinear points
        p.push_back({x, y});
        // At i 40 the extra point lies straight below the one just pushed, at x 20, which makes a
        // truly vertical wall.
        if (i == 40 || i == 49) p.push_back({x, 0.5f});
    }
    p.push_back({70.0f, -5.0f});
    p.push_back({35.0f, -5.0f});  // collinear with both bottom corners
    p.push_back({0.0f, -5.0f});
    return p;
}

// A base one unit high with teeth up to y 5, built counterclockwise from right to left, with 2 + 4
// * teeth points. Both corners at the floor of each gap are reflex, so many corners cannot be
// clipped as ears at first.
std::vector<Vector2> Comb(int teeth) {
    std::vector<Vector2> p{{0, 0}, {static_cast<float>(teeth) * 2.0f, 0}};
    for (int i = teeth - 1; i >= 0; --i) {
        const float x = static_cast<float>(i) * 2.0f;
        p.push_back({x + 2.0f, 5.0f});
        p.push_back({x + 1.0f, 5.0f});
        p.push_back({x + 1.0f, 1.0f});
        p.push_back({x, 1.0f});
    }
    // The loop ends on (0, 1), in the middle of the left side. Raising that point to (0, 5) gives
    // a last pointed tooth with a slanted edge from (1, 1).
    p.back() = {0.0f, 5.0f};
    return p;
}

// Even points lie on the outer radius and odd ones on the inner, half an arm's angle apart; 7 arms
// give 14 points.
std::vector<Vector2> Star(int arms, float outer, float inner) {
    std::vector<Vector2> p;
    for (int i = 0; i < arms * 2; ++i) {
        const float a = Mathf::PI * static_cast<float>(i) / static_cast<float>(arms);
        const float r = i % 2 == 0 ? outer : inner;
        p.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return p;
}

// Flips the winding and keeps the shape. The parameter is taken by value so that both iterators
// belong to the same vector.
std::vector<Vector2> Reversed(std::vector<Vector2> p) { return {p.rbegin(), p.rend()}; }

}  // namespace

TEST(Tessellator, EarClippingCoversExactlyTheShoelaceArea) {
    const struct {
        std::string name;
        std::vector<Vector2> points;
    } cases[] = {
        {"triangle", {{0, 0}, {2, 0}, {0, 3}}},
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"L shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"clockwise L", Reversed({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}})},
        {"star", Star(7, 2.0f, 0.6f)},
        {"comb", Comb(12)},
        {"ground outline", GroundOutline()},
        {"clockwise ground", Reversed(GroundOutline())},
        {"repeated points", {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tessellator t = Hard();
        Mesh mesh;
        EXPECT_TRUE(t.FillPolygon(mesh, c.points, 0xFF0000FFu));
        // The tolerance scales with the shape: the L has area 5, so its triangles may be off by
        // 0.0005 in total.
        const float shoelace = std::fabs(Tessellator::SignedArea(c.points));
        EXPECT_NEAR(CoveredArea(mesh), shoelace, shoelace * 1e-4f);
        // Every ear turns the same way as the outline, so none is folded over.
        const float sign = Tessellator::SignedArea(c.points) > 0 ? 1.0f : -1.0f;
        // Zero is allowed, because collinear or repeated points may leave a flat triangle.
        for (size_t i = 0; i < mesh.indices.size() / 3; ++i) EXPECT_GE(TriangleArea(mesh, i) * sign, 0.0f);
        // A simple polygon of n corners splits into n - 2 triangles, 4 for the six-cornered L.
        // Fewer are accepted, since repeated or collinear points need no triangle of their own.
        EXPECT_LE(mesh.triangleCount(), static_cast<int>(c.points.size()) - 2);
    }
}

TEST(Tessellator, BadOutlinesAreReportedNotHung) {
    Tessellator t = Hard();
    Mesh mesh;
    const std::vector<Vector2> line{{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    // All points are collinear, so there is no area to fill: the call must return false and leave
    // the mesh without triangles.
    EXPECT_FALSE(t.FillPolygon(mesh, line, 0xFFFFFFFFu));
    EXPECT_EQ(mesh.triangleCount(), 0);

    const std::vector<Vector2> twoPoints{{0, 0}, {1, 0}};
    EXPECT_FALSE(t.FillPolygon(mesh, twoPoints, 0xFFFFFFFFu));

    // An outline that crosses itself; something is still drawn.
    const std::vector<Vector2> bowTie{{0, 0}, {3, 0}, {3, 2}, {1, -1}, {0, 2}};
    Mesh crossed;
    // The edges into and out of (1, -1) cross the bottom edge near x 1.67 and 0.67. A false result
    // therefore does not mean that the mesh is unchanged. The fresh mesh makes the count below
    // belong to this call alone.
    EXPECT_FALSE(t.FillPolygon(crossed, bowTie, 0xFFFFFFFFu));
    EXPECT_GT(crossed.triangleCount(), 0);
}

TEST(Tessellator, RoundShapesMatchTheirAreaAndStayOnTheCurve) {
    Tessellator t = Hard();
    const float r = 0.35f;

    Shape circle;
    circle.type = ShapeType::Circle;
    circle.radius = r;
    circle.center = {1, 2};
    Mesh mesh;
    t.AddShape(mesh, circle);
    const int segments = t.SegmentsFor(r);
    // A polygon cut with no centre vertex has two triangles fewer than it has corners. The shape
    // keeps its default style, which therefore has to fill.
    EXPECT_EQ(mesh.triangleCount(), segments - 2);
    // With its corners on the circle, the polygon is always a little smaller than the circle. At
    // 32 segments it loses about 0.6 percent, inside the 1 percent allowed.
    EXPECT_NEAR(CoveredArea(mesh), Mathf::PI * r * r, Mathf::PI * r * r * 0.01f);
    for (const Vertex& v : mesh.vertices) EXPECT_NEAR(std::hypot(v.x - 1.0f, v.y - 2.0f), r, 1e-5f);
    // A quarter pixel of chord error at most: the wheel of a bike needs a few dozen.
    EXPECT_LE(r * (1.0f - std::cos(Mathf::PI / static_cast<float>(segments))), 0.25f * t.pixelSize() + 1e-6f);
    // For the same chord error a larger radius needs at least as many segments.
    EXPECT_GE(t.SegmentsFor(4.0f), t.SegmentsFor(0.1f));

    const struct {
        std::string name;
        Shape shape;
        float area;
        float tolerance = 0.01f;  // of the area; tiny shapes are cut coarser
    } cases[] = {
        {"ellipse",
         [] {
             Shape s;
             s.type = ShapeType::Ellipse;
             s.radii = {0.4f, 0.1f};
             s.rotation = 30;
             return s;
         }(),
         Mathf::PI * 0.4f * 0.1f},
        {"capsule",
         [] {
             // From (0, 0) to (0.3, 0.4) is a length of 0.5, so the expected area is a full circle
             // of radius 0.06 for the two caps plus a 0.5 by 0.12 rectangle.
             Shape s;
             s.type = ShapeType::Capsule;
             s.a = {0, 0};
             s.b = {0.3f, 0.4f};
             s.radius = 0.06f;
             return s;
         }(),
         Mathf::PI * 0.06f * 0.06f + 2 * 0.06f * 0.5f},
        {"capsule with one end",
         [] {
             // With both ends equal the capsule has no direction. It must still come out as a
             // whole circle of radius 0.1, not as nothing or as NaN corners.
             Shape s;
             s.type = ShapeType::Capsule;
             s.a = s.b = {1, 1};
             s.radius = 0.1f;
             return s;
         }(),
         Mathf::PI * 0.01f, 0.03f},
        {"rounded rect",
         [] {
             // Each corner swaps a square of side 0.25 for a quarter circle. All four together
             // lose (4 - pi) * 0.0625, about 0.054, from the area of 2; the rotation changes
             // nothing.
             Shape s;
             s.type = ShapeType::RoundedRect;
             s.size = {2.0f, 1.0f};
             s.radius = 0.25f;
             s.rotation = 15;
             return s;
         }(),
         2.0f - (4.0f - Mathf::PI) * 0.0625f},
        {"sharp rect",
         [] {
             // The radius is left unset, so the default must mean square corners.
             Shape s;
             s.type = ShapeType::RoundedRect;
             s.size = {2.0f, 1.0f};
             return s;
         }(),
         2.0f},
        {"pill rect",
         [] {
             // A radius of 0.5 leaves a 1 by 1 middle and two half circles, 1 + pi * 0.25 or about
             // 1.785 in all.
             Shape s;
             s.type = ShapeType::RoundedRect;
             s.size = {2.0f, 1.0f};
             s.radius = 9.0f;  // clamped to half the height
             return s;
         }(),
         1.0f + Mathf::PI * 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m;
        t.AddShape(m, c.shape);
        EXPECT_NEAR(CoveredArea(m), c.area, c.area * c.tolerance);
    }
}

TEST(Tessellator, StrokesCoverWidthTimesLength) {
    Tessellator t = Hard();
    const std::vector<Vector2> straight{{0, 0}, {2, 0}};
    const std::vector<Vector2> elbow{{0, 0}, {2, 0}, {2, 1}};
    const std::vector<Vector2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const float w = 0.1f;
    // Round caps add two half discs of radius w / 2, which is pi * w * w / 4. At the mitred elbow
    // the outer corner gains just what the overlap inside it loses, so the area stays length times
    // width, 3 * 0.1. The closed square also counts the edge from its last point back to its
    // first.
    const struct {
        std::string name;
        std::vector<Vector2> points;
        LineCap cap;
        bool closed;
        float area;
    } cases[] = {
        {"butt line", straight, LineCap::Butt, false, 2.0f * w},
        {"round line", straight, LineCap::Round, false, 2.0f * w + Mathf::PI * w * w / 4},
        {"mitred elbow", elbow, LineCap::Butt, false, 3.0f * w},
        {"closed square", square, LineCap::Butt, true, 4.0f * w},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m;
        StrokeStyle style(w, Color::White(), c.cap);
        style.closed = c.closed;
        t.Stroke(m, c.points, style);
        EXPECT_NEAR(CoveredArea(m), c.area, c.area * 0.01f);
    }

    // A tapering, fading stroke (a trail) carries both ends' widths and colours.
    Mesh trail;
    StrokeStyle fading(0.2f, Color::White(), LineCap::Butt);
    fading.endWidth = 0.0f;
    fading.endColor = Color::White().WithAlpha(0.0f);
    t.Stroke(trail, straight, fading);
    // The width falls evenly from 0.2 to 0 over a length of 2, so it averages 0.1 and the area is
    // 0.2.
    EXPECT_NEAR(CoveredArea(trail), 0.2f, 0.002f);
    bool haveOpaque = false;
    bool haveClear = false;
    for (const Vertex& v : trail.vertices) {
        // The low byte is alpha. Butt caps add nothing beyond the ends of this horizontal line, so
        // its end vertices have x at exactly 0 and 2 and can be compared without a tolerance.
        haveOpaque |= (v.rgba & 0xFFu) == 0xFFu && v.x == 0.0f;
        haveClear |= (v.rgba & 0xFFu) == 0x00u && v.x == 2.0f;
    }
    EXPECT_TRUE(haveOpaque);
    EXPECT_TRUE(haveClear);
}

TEST(Tessellator, OutlinesStraddleTheEdgeAndSharpCornersAreBevelled) {
    Tessellator t = Hard();
    Shape square;
    square.type = ShapeType::Polygon;
    square.points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    square.style = ShapeStyle::OutlineOnly(Color::Black(), 0.1f);
    Mesh band;
    t.AddShape(band, square);
    // Half the width lies on each side of the edge, so the band is a square of side 1.1 with a
    // hole of side 0.9: 1.21 - 0.81 = 0.4.
    EXPECT_NEAR(CoveredArea(band), 1.1f * 1.1f - 0.9f * 0.9f, 1e-4f);

    // A needle-thin spike: a mitre would poke out many widths past the tip.
    Shape spike;
    spike.type = ShapeType::Polygon;
    spike.points = {{0, 0}, {1, 0}, {10, 0.3f}};
    spike.style = ShapeStyle::Outlined(Color::White(), Color::Black(), 0.1f);
    Mesh m;
    t.AddShape(m, spike);
    for (const Vertex& v : m.vertices) {
        // The two edges at the tip are only about 0.19 degrees apart, so a full mitre would run
        // some 30 units past it. The limit is 2.5 half widths, 0.125, plus a little for rounding.
        EXPECT_LE(v.x, 10.0f + 0.05f * 2.5f + 1e-4f);
        EXPECT_GE(v.x, -0.05f * 2.5f - 1e-4f);
    }
}

TEST(Tessellator, FeatherFadesOutsideTheShape) {
    Tessellator t;
    t.SetFeatherPixels(1.0f);
    Shape c;
    c.type = ShapeType::Circle;
    c.radius = 0.5f;
    c.style = ShapeStyle::Filled(Color::Red());
    Mesh m;
    t.AddShape(m, c);
    int clear = 0;
    for (const Vertex& v : m.vertices) {
        const float d = std::hypot(v.x, v.y);
        if ((v.rgba & 0xFFu) == 0) {
            ++clear;
            EXPECT_NEAR(d, 0.5f + t.featherWidth(), 1e-4f);
            // A clear vertex keeps the shape's red, since blending towards transparent black would
            // darken the rim.
            EXPECT_EQ(v.rgba & 0xFFFFFF00u, 0xFF000000u);  // red fading, not black
        } else {
            EXPECT_LE(d, 0.5f + 1e-4f);
        }
    }
    // The fading rim needs at least one clear vertex for each segment of the circle.
    EXPECT_GE(clear, t.SegmentsFor(0.5f));
}

TEST(SpriteBuilder, PaintsInOrderAndBoundsEverything) {
    const Sprite sprite =
        SpriteBuilder()
            .FeatherPixels(0)
            .Polygon({{-1, -1}, {1, -1}, {0, 1}}, ShapeStyle::Filled(Color::Red()))
            .Circle({0, 2}, 0.5f, ShapeStyle::Outlined(Color::White(), Color::Black(), 0.2f))
            .Build();
    ASSERT_EQ(sprite.shapes().size(), 2u);
    // Vertices are stored in paint order: the first belongs to the red polygon, and the last to
    // the circle's outline, which is painted over its white fill.
    EXPECT_EQ(sprite.mesh().vertices.front().rgba, Color::Red().ToRGBA8());
    EXPECT_EQ(sprite.mesh().vertices.back().rgba, Color::Black().ToRGBA8());
    EXPECT_NEAR(sprite.bounds().min.x, -1.0f, 1e-5f);
    // The circle reaches 2 + 0.5, and half of the 0.2 outline adds 0.1. Feathering is off in this
    // sprite, so no rim widens the bounds.
    EXPECT_NEAR(sprite.bounds().max.y, 2.6f, 1e-3f);  // radius plus half the outline
    EXPECT_NEAR(sprite.bounds().min.y, -1.0f, 1e-5f);
    EXPECT_FALSE(sprite.isEmpty());
}

namespace {
// Equality compares floats exactly. That works here because both sides of a comparison are
// expected to get their positions from the same vertices and the same placement.
struct Corner {
    float x, y;
    uint32_t rgba;
    bool operator==(const Corner&) const = default;
};
using Triangle = std::array<Corner, 3>;

// The triangles of `mesh` in paint order, corners as drawn.
std::vector<Triangle> TrianglesOf(const Mesh& mesh, const Affine2& m = Affine2{}) {
    std::vector<Triangle> out;
    // Writing the test as i + 2 < size avoids subtracting from an unsigned size, which would wrap
    // round on an empty mesh.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Triangle t;
        for (size_t k = 0; k < 3; ++k) {
            const Vertex& v = mesh.vertices[static_cast<size_t>(mesh.indices[i + k])];
            const Vector2 p = m.Apply({v.x, v.y});
            t[k] = {p.x, p.y, v.rgba};
        }
        out.push_back(t);
    }
    return out;
}

// Tests the triangle's bounding box, not the triangle, so a slanted one may count as touching
// while it only passes near a corner of the view. This can only make the test below stricter.
bool Touches(const Triangle& t, const Bounds2& view) {
    Bounds2 box;
    for (const Corner& c : t) box.Encapsulate({c.x, c.y});
    return box.Intersects(view);
}
}  // namespace

// A long sprite (a round's ground) is cut into pieces and a frame copies only those in
// view: every triangle that reaches into the view is still drawn, in its order.
TEST(SpriteBuilder, ALongSpriteDrawsEveryTriangleInViewAndLittleElse) {
    std::vector<Vector2> line;
    for (int i = 0; i <= 800; ++i) {
        const float x = static_cast<float>(i) * 0.25f;
        line.push_back({x, std::sin(x * 0.8f)});
    }
    const Sprite sprite = SpriteBuilder()
                              .Polyline(line, 0.3f, LineCap::Round, false, ShapeStyle::Filled(Color::White()))
                              .Build();
    // Without pieces there would be nothing to leave out, and the checks on the view would not
    // exercise the cutting.
    ASSERT_FALSE(sprite.pieces().empty());
    const Affine2 placement = Affine2::TRS({-30.0f, 2.0f}, 0.0f, {1.0f, 1.0f});
    // The placement is applied here by hand, while the draw list's mesh is read further down with
    // the identity, because its vertices are already placed.
    const std::vector<Triangle> all = TrianglesOf(sprite.mesh(), placement);

    DrawList list;
    const Bounds2 view = Bounds2::FromMinMax({40.0f, -4.0f}, {52.0f, 6.0f});
    list.SetView(&view);
    list.AddSprite(sprite, placement);
    const std::vector<Triangle> drawn = TrianglesOf(list.mesh());
    // The line spans 200 units and the view 12 of them, about 6 percent, so a third leaves ample
    // room for pieces that stick out of the view.
    EXPECT_LT(drawn.size(), all.size() / 3);

    // What is drawn is the sprite's own triangles in their order, and it holds every
    // one that reaches into the view.
    size_t at = 0;
    // Walks both lists at once, with at pointing to the next drawn triangle to be found. If the
    // sprite has A, B, C and A, C were drawn, A matches, B is checked to lie out of view, C
    // matches, and at ends on 2. A foreign or misplaced triangle would never match and would hold
    // at short of the end.
    for (const Triangle& t : all) {
        if (at < drawn.size() && drawn[at] == t) {
            ++at;
        } else {
            EXPECT_FALSE(Touches(t, view)) << "a triangle in view was left out";
        }
    }
    EXPECT_EQ(at, drawn.size()) << "drew a triangle the sprite does not have, or out of order";

    // Without a view box (the canvas), the sprite is drawn whole.
    DrawList whole;
    whole.AddSprite(sprite, placement);
    EXPECT_EQ(TrianglesOf(whole.mesh()), all);
}

namespace {
// A wavy top of count points, 0.1 apart, closed by two points at y -8. The top never drops below 2
// - 1 - 0.3 = 0.7, so it cannot meet the base.
std::vector<Vector2> Hills(int count) {
    std::vector<Vector2> p;
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(i) * 0.1f;
        p.push_back({x, 2.0f + std::sin(x * 0.7f) + 0.3f * std::sin(x * 2.9f)});
    }
    p.push_back({p.back().x, -8.0f});
    p.push_back({0.0f, -8.0f});
    return p;
}

// Every pair of non-neighbouring edges, as plainly as it can be written.
bool IsSimpleByEveryPair(const std::vector<Vector2>& p) {
    const size_t n = p.size();
    // Tells on which side of the line from a to b the point c lies: 1 for left, -1 for right, 0
    // for on it.
    auto side = [](Vector2 a, Vector2 b, Vector2 c) {
        const float v = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0);
    };
    // Only a box test, so it proves that q lies on the edge just when side has already returned 0.
    auto within = [](Vector2 a, Vector2 b, Vector2 q) {
        return q.x >= std::min(a.x, b.x) && q.x <= std::max(a.x, b.x) && q.y >= std::min(a.y, b.y) &&
               q.y <= std::max(a.y, b.y);
    };
    for (size_t i = 0; i < n; ++i) {
        // Neighbouring edges share a corner and would always seem to touch, so j starts two
        // further on and the line below skips the last edge against the first. Three points leave
        // no pair at all, so any triangle passes.
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            const Vector2 a = p[i], b = p[(i + 1) % n], c = p[j], d = p[(j + 1) % n];
            const int d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
            // Two edges truly cross when each has its ends strictly on opposite sides of the
            // other. In the figure eight, (0,0)-(1,1) and (1,0)-(0,1) give both products as -1.
            // The other four terms catch an end of one edge lying on the other, so mere touching
            // also makes an outline not simple.
            if ((d1 * d2 < 0 && d3 * d4 < 0) || (d1 == 0 && within(c, d, a)) ||
                (d2 == 0 && within(c, d, b)) || (d3 == 0 && within(a, b, c)) || (d4 == 0 && within(a, b, d)))
                return false;
        }
    }
    return true;
}
}  // namespace

TEST(Tessellator, SimplicityCheckAgreesWithEveryPairAndNamesTheUsualCrossings) {
    struct Case {
        const char* label;
        std::vector<Vector2> points;
        bool isSimple;
    };
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"figure eight", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, false},
        {"touching itself at a corner", {{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}}, false},
        {"a spike back along an edge", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {3, 1}, {0, 2}}, false},
        {"hills closed underneath", Hills(400), true},
        {"a comb", Comb(20), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Tessellator::IsSimple(c.points), c.isSimple);
        // Holds the slow check to the same known answers, since the random trials below take its
        // word as the truth.
        EXPECT_EQ(IsSimpleByEveryPair(c.points), c.isSimple);
    }
    // Random outlines on a small grid, where collinear and shared points are common.
    uint32_t seed = 12345;
    // A small generator with a fixed start, so each run sees the same outlines. Unsigned overflow
    // wraps by definition. The upper bits are used because the low bits of such a generator repeat
    // quickly, and % 5 gives whole coordinates from 0 to 4, for which the float products are
    // exact.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((seed >> 16) % 5);
    };
    int simple = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        // Outlines have 3 to 9 points.
        std::vector<Vector2> p(static_cast<size_t>(3 + trial % 7));
        for (Vector2& q : p) q = {next(), next()};
        const bool expected = IsSimpleByEveryPair(p);
        simple += expected ? 1 : 0;
        ASSERT_EQ(Tessellator::IsSimple(p), expected) << "trial " << trial;
    }
    // Guards against a run where nearly every outline crosses itself and a check that just says no
    // would pass.
    EXPECT_GT(simple, 100);
}

TEST(Tessellator, LongOutlinesAreCutIntoTrianglesThatCoverThemExactlyOnce) {
    std::vector<Vector2> bowl;
    // The top is a shallow parabola with ripples, up to about 11 at its ends and well above the
    // base at -20.
    for (int i = 0; i <= 3000; ++i) {
        const float x = static_cast<float>(i) * 0.05f - 75.0f;
        bowl.push_back({x, 0.002f * x * x + 0.2f * std::sin(x * 3.0f)});
    }
    bowl.push_back({75.0f, -20.0f});
    bowl.push_back({-75.0f, -20.0f});
    std::vector<Vector2> spiral;
    // Goes out along one wall of the band and back along the other, 0.6 further from the centre.
    // The radius grows by about 6.28 per turn, so neighbouring turns stay apart.
    for (int i = 0; i < 1500; ++i) {
        const float t = static_cast<float>(i) * 0.01f;
        spiral.push_back({(2.0f + t) * std::cos(t), (2.0f + t) * std::sin(t)});
    }
    for (int i = 1499; i >= 0; --i) {
        const float t = static_cast<float>(i) * 0.01f;
        spiral.push_back({(2.6f + t) * std::cos(t), (2.6f + t) * std::sin(t)});
    }
    struct Case {
        const char* label;
        std::vector<Vector2> points;
    };
    const Case cases[] = {
        {"hills", Hills(4000)}, {"a bowl", bowl}, {"a comb", Comb(300)}, {"a spiral", spiral}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Keeps the cases long if someone trims them; the shortest now is Comb(300), with 1202
        // points.
        ASSERT_GT(c.points.size(), 256u);
        Tessellator t = Hard();
        Mesh mesh;
        EXPECT_TRUE(t.FillPolygon(mesh, c.points, 0xFFFFFFFFu));
        // The absolute value is needed because the hills run clockwise and the comb
        // counterclockwise.
        const float area = std::fabs(Tessellator::SignedArea(c.points));
        // Looser than for the short outlines, to leave room for rounding over thousands of
        // triangles, yet still telling: the long comb has area 1802, so it may be off by about
        // 1.8, less than one missing tooth of area 4.
        EXPECT_NEAR(CoveredArea(mesh), area, area * 1e-3f);
    }
}
