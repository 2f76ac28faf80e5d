/*
 * Checks the ribbon a moving object leaves behind, both the points it records and the triangles
 * drawn from them. Points are gathered as the trail is drawn, so the tests advance the clock, draw
 * and then inspect the point list and the mesh. The fixture does this by hand through Sample, one
 * frame per call. The last test runs a whole scene through the render system instead, tying the
 * trail to the interpolated pose and to the frame statistics.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/NullRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/TrailRenderer.hpp"

using namespace engine;

namespace {

// A power of two, so sums of frames are exact in binary and a limit of 0.25 seconds falls on
// exactly 16 frames.
constexpr float kDt = 1.0f / 64.0f;

// Drives a trail by hand: each Sample moves the clock on by one frame and draws the trail
// with its object at `position`, the way the render system would.
class TrailRendererTest : public testing::Test {
protected:
    void SetUp() override {
        trail = scene.CreateObject("Rider")->AddComponent<TrailRenderer>();
        trail->time = 10.0f;
        trail->minVertexDistance = 0.01f;
    }
    void Sample(Vector2 position) {
        scene.time.time += kDt;
        // Clearing first leaves only the newest frame's mesh in `list`; the points themselves stay
        // in the trail from one call to the next.
        list.Clear();
        trail->Draw(list, Affine2::TRS(position, 0.0f, {1.0f, 1.0f}));
    }

    Scene scene{3};
    TrailRenderer* trail = nullptr;
    DrawList list;
};

// Twice the signed area of the triangle a, b, p: the sign tells on which side of the line from a
// to b the point lies, and zero means on the line.
float Cross(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// A point is inside a triangle when the three signs do not conflict, so either winding works and
// points on an edge count as covered. Indices are relative to the mesh's indexBase, which has to
// be added before looking up a vertex.
bool IsCovered(const Mesh& mesh, Vector2 p) {
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        auto at = [&](size_t k) {
            const Vertex& v =
                mesh.vertices[static_cast<size_t>(mesh.indices[t + k]) + static_cast<size_t>(mesh.indexBase)];
            return Vector2{v.x, v.y};
        };
        const float d0 = Cross(at(0), at(1), p);
        const float d1 = Cross(at(1), at(2), p);
        const float d2 = Cross(at(2), at(0), p);
        const bool hasNegative = d0 < 0 || d1 < 0 || d2 < 0;
        const bool hasPositive = d0 > 0 || d1 > 0 || d2 > 0;
        if (!(hasNegative && hasPositive)) return true;
    }
    return false;
}

TEST_F(TrailRendererTest, PointsAreAddedOnceTheObjectHasMovedFarEnough) {
    trail->minVertexDistance = 0.5f;
    // Steps of 0.125 reach 2.0, and every fourth one is 0.5 from the last kept point: 0, 0.5, 1,
    // 1.5 and 2. The later sample at 2.25 is only 0.25 further on, so it adds nothing.
    for (int i = 0; i <= 16; ++i) Sample({0.125f * static_cast<float>(i), 0.0f});
    ASSERT_EQ(trail->pointCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(trail->GetPoint(i).x, 0.5f * static_cast<float>(i));
    Sample({2.25f, 0.0f});
    EXPECT_EQ(trail->pointCount(), 5);
}

TEST_F(TrailRendererTest, PointsExpireAfterTheirTime) {
    trail->time = 0.25f;
    // At the last sample, point 48 is 15 frames old and stays, while point 47 is 16 frames old,
    // exactly 0.25 seconds, and is gone. A point lives only while its age is below `time`.
    for (int i = 0; i < 64; ++i) Sample({0.125f * static_cast<float>(i), 0.0f});
    EXPECT_EQ(trail->pointCount(), 16);  // a quarter second of one point per frame
    EXPECT_FLOAT_EQ(trail->GetPoint(0).x, 0.125f * 48.0f);
}

TEST_F(TrailRendererTest, NotEmittingAddsNothingAndTheTrailFadesAway) {
    trail->time = 0.25f;
    for (int i = 0; i < 8; ++i) Sample({0.25f * static_cast<float>(i), 0.0f});
    ASSERT_EQ(trail->pointCount(), 8);
    trail->emitting = false;
    Sample({3.0f, 0.0f});
    EXPECT_EQ(trail->pointCount(), 8);
    EXPECT_EQ(list.triangleCount(), 7 * 6);  // no ribbon out to the object
    // After 16 more frames even the last emitted point is 17 frames old, past the limit of 16.
    for (int i = 0; i < 16; ++i) Sample({3.0f + 0.25f * static_cast<float>(i), 0.0f});
    EXPECT_EQ(trail->pointCount(), 0);
    EXPECT_EQ(list.triangleCount(), 0);
}

TEST_F(TrailRendererTest, ClearBeforeATeleportLeavesNoStreakAcrossTheJump) {
    for (int i = 0; i < 10; ++i) Sample({0.2f * static_cast<float>(i), 0.0f});
    trail->Clear();
    EXPECT_EQ(trail->pointCount(), 0);
    Sample({100.0f, 5.0f});
    EXPECT_EQ(trail->pointCount(), 1);
    EXPECT_EQ(list.triangleCount(), 0);
    Sample({100.5f, 5.0f});
    for (const Vertex& v : list.mesh().vertices) EXPECT_GT(v.x, 99.0f);
}

TEST_F(TrailRendererTest, FullRingDropsTheOldestPoints) {
    trail->maxPoints = 8;
    // Of the points 0 to 19 the last eight remain, and index 0 is the oldest of them, 12.
    for (int i = 0; i < 20; ++i) Sample({static_cast<float>(i), 0.0f});
    EXPECT_EQ(trail->pointCount(), 8);
    EXPECT_FLOAT_EQ(trail->GetPoint(0).x, 12.0f);
    EXPECT_FLOAT_EQ(trail->GetPoint(7).x, 19.0f);
}

TEST_F(TrailRendererTest, WidthAndColourTaperFromTheObjectToTheTail) {
    trail->time = 1.0f;
    trail->startWidth = 0.4f;
    trail->endWidth = 0.0f;
    trail->startColor = Color::White();
    trail->endColor = Color{1.0f, 1.0f, 1.0f, 0.0f};
    // The 33 samples give point 32 an age of zero and point 16 an age of 16/64, a quarter of
    // `time`. A linear taper then gives a width of 0.4 * 0.75 = 0.3 and an alpha of 255 * 0.75,
    // about 191.
    for (int i = 0; i <= 32; ++i) Sample({0.1f * static_cast<float>(i), 0.0f});
    // Four vertices per point across the ribbon: clear, opaque, opaque, clear.
    const std::vector<Vertex>& v = list.mesh().vertices;
    ASSERT_EQ(v.size(), 33u * 4u);
    // The opaque inner edges lie one feather width closer together than the nominal width, so the
    // checks below subtract it.
    auto innerWidth = [&](size_t point) { return std::fabs(v[point * 4 + 1].y - v[point * 4 + 2].y); };
    auto alpha = [&](size_t point) { return static_cast<int>(v[point * 4 + 1].rgba & 0xFFu); };
    const size_t head = 32;
    const size_t middle = 16;  // a quarter of its time old
    EXPECT_NEAR(innerWidth(head), 0.4f - list.tessellator().featherWidth(), 1e-4f);
    EXPECT_NEAR(innerWidth(middle), 0.3f - list.tessellator().featherWidth(), 1e-3f);
    EXPECT_LT(innerWidth(0), innerWidth(middle));
    EXPECT_EQ(alpha(head), 255);
    EXPECT_NEAR(alpha(middle), 191, 2);
    EXPECT_LT(alpha(0), alpha(middle));
    EXPECT_EQ(v[head * 4].rgba & 0xFFu, 0u);  // the soft edge
}

struct TurnCase {
    const char* name;
    std::vector<Vector2> path;
};

class TrailTurnTest : public TrailRendererTest, public testing::WithParamInterface<TurnCase> {};

TEST_P(TrailTurnTest, BendsLeaveNoCracks) {
    trail->startWidth = trail->endWidth = 0.2f;
    for (const Vector2 p : GetParam().path) Sample(p);
    const Mesh& mesh = list.mesh();
    const std::vector<Vector2>& path = GetParam().path;
    for (size_t s = 0; s + 1 < path.size(); ++s) {
        const Vector2 a = path[s];
        const Vector2 b = path[s + 1];
        const Vector2 along = (b - a).Normalized();
        const Vector2 side{-along.y, along.x};
        for (float u = 0.025f; u < 1.0f; u += 0.05f) {
            for (const float offset : {-0.08f, 0.0f, 0.08f}) {
                const Vector2 p = Vector2::Lerp(a, b, u) + side * offset;
                EXPECT_TRUE(IsCovered(mesh, p)) << "gap at (" << p.x << ", " << p.y << ") on segment " << s;
            }
        }
    }
    // Mitres stay near the ribbon even when it folds back on itself.
    for (const Vertex& v : mesh.vertices) {
        // No vertex may be farther than 0.27 from its closest path point: two and a half
        // half-widths plus a small margin.
        float nearest = 1e9f;
        for (const Vector2 p : path) nearest = std::min(nearest, Vector2::Distance(p, {v.x, v.y}));
        EXPECT_LT(nearest, 0.1f * 2.5f + 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, TrailTurnTest,
                         testing::Values(TurnCase{"Straight", {{0, 0}, {1, 0}, {2, 0}}},
                                         TurnCase{"RightAngle", {{0, 0}, {1, 0}, {1, 1}}},
                                         TurnCase{"Zigzag", {{0, 0}, {1, 0.6f}, {2, 0}, {3, 0.6f}}},
                                         TurnCase{"Hairpin", {{0, 0}, {1, 0}, {0, 0.3f}}}),
                         [](const testing::TestParamInfo<TurnCase>& info) {
                             // Google Test builds the test name from this, so it has to be unique
                             // and without spaces.
                             return std::string(info.param.name);
                         });

// Through the render system: the drawn pose of an interpolated body feeds the trail, and
// the frame counts its triangles.
class StepMover : public Component {
public:
    // Moves 0.2 per fixed step, not per frame, so the drawn position can differ from the simulated
    // one.
    void FixedUpdate() override {
        const Vector3 p = transform()->position();
        transform()->SetPosition({p.x + 0.2f, p.y});
    }
};

TEST(TrailRenderSystemTest, FollowsTheDrawnPoseAndDrawsSixTrianglesPerSegment) {
    Scene scene(5);
    auto* render = scene.AddSystem<RenderSystem>(scene);
    scene.CreateObject("Camera")->AddComponent<Camera>();
    GameObject* rider = scene.CreateObject("Rider");
    rider->AddComponent<StepMover>();
    rider->transform().SetInterpolated(true);
    auto* trail = rider->AddComponent<TrailRenderer>();
    trail->minVertexDistance = 0.001f;
    trail->time = 10.0f;

    NullRenderer renderer;
    for (int frame = 0; frame < 12; ++frame) {
        scene.Frame(1.0f / 60.0f);
        render->Render(renderer);
        renderer.Present();
        const Vector2 drawn = rider->transform().RenderPosition();
        const Vector2 newest = trail->GetPoint(trail->pointCount() - 1);
        EXPECT_NEAR(newest.x, drawn.x, 1e-5f) << "frame " << frame;
    }
    EXPECT_EQ(render->stats().culled, 0);
    // Four vertices across make three strips of two triangles each, so six per segment, and there
    // is one segment fewer than there are points.
    EXPECT_EQ(render->stats().triangles, (trail->pointCount() - 1) * 6);
    EXPECT_EQ(renderer.lastFrame().triangles, render->stats().triangles);

    rider->SetActive(false);
    rider->SetActive(true);
    EXPECT_EQ(trail->pointCount(), 0);  // re-enabled somewhere else: no old ribbon
}

}  // namespace
