/*
 * Checks the polygon helpers on small outlines whose answers can be worked out by hand. The
 * splitting tests judge the pieces by their properties, namely size, convexity and total area, and
 * do not fix which cuts are made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/ShapeGeometry.hpp"

using engine::ShapeGeometry;
using Outline = ShapeGeometry::Outline;

namespace {

// Areas keep their sign, so a piece wound the wrong way lowers the sum and a gap or overlap shows
// as a difference from the outline's area.
float TotalArea(const std::vector<Outline>& pieces) {
    float sum = 0.0f;
    for (const Outline& p : pieces) sum += ShapeGeometry::SignedArea(p);
    return sum;
}

}  // namespace

TEST(ShapeGeometry, SignedAreaFollowsWinding) {
    const Outline ccw = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    const Outline cw = {{0, 1}, {2, 1}, {2, 0}, {0, 0}};
    EXPECT_FLOAT_EQ(ShapeGeometry::SignedArea(ccw), 2.0f);
    EXPECT_FLOAT_EQ(ShapeGeometry::SignedArea(cw), -2.0f);
    // Two points enclose nothing and must give exactly zero.
    EXPECT_EQ(ShapeGeometry::SignedArea({{0, 0}, {1, 1}}), 0.0f);
}

TEST(ShapeGeometry, WeldAndCollinearCleanUp) {
    Outline open = {{0, 0}, {0.001f, 0}, {1, 0}, {1, 0}, {2, 0}};
    ShapeGeometry::Weld(open, 0.005f, false);
    EXPECT_EQ(open, (Outline{{0, 0}, {1, 0}, {2, 0}}));
    // With the closed flag set the last point is also compared with the first. It lies 0.001 away,
    // within the 0.005 limit, and is dropped.
    Outline closed = {{0, 0}, {1, 0}, {1, 1}, {0.001f, 0.0f}};
    ShapeGeometry::Weld(closed, 0.005f, true);
    EXPECT_EQ(closed.size(), 3u);
    // (0, 1) lies on the edge from the last corner back to the first, so the check has to wrap
    // around.
    Outline square = {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}};
    ShapeGeometry::RemoveCollinear(square);
    EXPECT_EQ(square, (Outline{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
}

TEST(ShapeGeometry, ConvexAndSimpleChecks) {
    EXPECT_TRUE(ShapeGeometry::IsConvex({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_FALSE(ShapeGeometry::IsConvex({{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}));
    EXPECT_TRUE(ShapeGeometry::IsSimple({{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}));
    EXPECT_FALSE(ShapeGeometry::IsSimple({{0, 0}, {2, 2}, {2, 0}, {0, 2}}));
}

TEST(ShapeGeometry, SplitConvexMakesFansOfBoundedSize) {
    // Sizes around the limits: two pieces of 8 sharing a cut cover 14 points, while 15 need a
    // third piece, which must still have three corners.
    for (const int n : {8, 9, 14, 15, 30}) {
        SCOPED_TRACE(n);
        Outline circle;
        for (int i = 0; i < n; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
            circle.push_back({std::cos(a), std::sin(a)});
        }
        std::vector<Outline> pieces;
        ShapeGeometry::SplitConvex(circle, 8, pieces);
        for (const Outline& p : pieces) {
            EXPECT_LE(p.size(), 8u);
            EXPECT_GE(p.size(), 3u);
            EXPECT_TRUE(ShapeGeometry::IsConvex(p));
        }
        EXPECT_NEAR(TotalArea(pieces), ShapeGeometry::SignedArea(circle), 1e-4f);
    }
}

TEST(ShapeGeometry, DecomposeCoversConcaveOutlinesWithConvexPieces) {
    const std::vector<Outline> outlines = {
        {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}},                  // L
        {{0, 0}, {4, 0}, {4, 3}, {3, 3}, {3, 1}, {1, 1}, {1, 3}, {0, 3}},  // U
        {{0, 0}, {2, 1}, {4, 0}, {3, 2}, {4, 4}, {2, 3}, {0, 4}, {1, 2}},  // star-ish
    };
    for (const Outline& o : outlines) {
        std::vector<Outline> pieces;
        ASSERT_TRUE(ShapeGeometry::Decompose(o, 8, pieces));
        for (const Outline& p : pieces) {
            EXPECT_LE(p.size(), 8u);
            EXPECT_TRUE(ShapeGeometry::IsConvex(p));
            EXPECT_GT(ShapeGeometry::SignedArea(p), 0.0f);
        }
        EXPECT_NEAR(TotalArea(pieces), ShapeGeometry::SignedArea(o), 1e-4f);
        // Cutting n points into triangles gives n - 2 of them, so the L with 6 points must need
        // fewer than 4 pieces.
        EXPECT_LT(pieces.size(), o.size() - 2);  // merging beat plain triangles
    }
    std::vector<Outline> none;
    // A self-crossing outline is refused.
    EXPECT_FALSE(ShapeGeometry::Decompose({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 8, none));
}
