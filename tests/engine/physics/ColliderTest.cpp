/*
 * Checks how colliders become Box2D fixtures: which body they join, how fields and transforms
 * shape them, which side of an edge is solid and which shapes are refused. Tests build objects
 * through PhysicsScene, assign fields directly and read the outcome from world queries, bounds,
 * mass or the log. An assigned field reaches Box2D later, at a query, a step or SyncTransforms, so
 * tests that edit fields and then look straight at fixtures or fixture counts call SyncTransforms
 * first. Polygon outlines go through one parameterised test fed by a table of cases.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "PhysicsScene.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/PolygonCollider2D.hpp"

using namespace physics_test;

namespace {

// Captures log lines for the duration of a test.
class LogCapture {
public:
    // The sink holds a pointer to this object, so it must outlive whatever logs. Tests declare it
    // before the scene, which is therefore destroyed first. The line is copied into a string
    // because a string_view does not own its text.
    LogCapture() {
        Log::SetSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    // Replaces the sink that points at this object; left in place, the next log line would write
    // to a destroyed vector.
    ~LogCapture() { Log::SetSink({}); }
    // Matches a part of a line, so tests can look for a key phrase or an object name without
    // fixing the whole wording.
    bool Contains(const std::string& part) const {
        for (const auto& l : lines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines;
};

}  // namespace

TEST(Collider2D, ChildColliderJoinsTheParentBody) {
    PhysicsScene s;
    s.world->SetGravity({0, 0});
    Rigidbody2D* rb = s.BoxBody("body", {0, 0});
    GameObject* arm = s.Object("arm", {2, 0}, rb->gameObject());
    GameObject* hand = s.Object("hand", {1, 0}, arm);
    auto* handBox = hand->AddComponent<BoxCollider2D>();
    // The body is two levels up, past arm, which has none of its own.
    EXPECT_EQ(handBox->attachedRigidbody(), rb);
    ASSERT_TRUE(handBox->isInSimulation());
    EXPECT_EQ(rb->body()->GetFixtureList()->GetBody(), rb->body());
    // Two boxes of mass 1, one at x = 0 and one at x = 2 + 1 = 3, give mass 2 and a centre of mass
    // at 1.5.
    EXPECT_NEAR(rb->mass(), 2.0f, 1e-5f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 1.5f, 1e-5f);
    // The shape turns with the body.
    rb->SetRotation(90.0f);
    const Bounds2D b = handBox->bounds();
    EXPECT_NEAR(b.center().x, 0.0f, 1e-4f);
    // A quarter turn takes the hand from (3, 0) to (0, 3).
    EXPECT_NEAR(b.center().y, 3.0f, 1e-4f);
}

TEST(Collider2D, BodyAddedAfterItsCollidersTakesThemOver) {
    PhysicsScene s;
    GameObject* go = s.Object("late", {0, 5});
    auto* circle = go->AddComponent<CircleCollider2D>();
    auto* childBox = s.Object("child", {0, 1}, go)->AddComponent<BoxCollider2D>();
    // No body above it: until one is added, the collider is static.
    EXPECT_EQ(circle->attachedRigidbody(), nullptr);
    auto* rb = go->AddComponent<Rigidbody2D>();
    EXPECT_EQ(circle->attachedRigidbody(), rb);
    EXPECT_EQ(childBox->attachedRigidbody(), rb);
    s.Steps(10);
    EXPECT_LT(circle->bounds().center().y, 5.0f);  // both fall with the body
    // The child keeps its offset of 1 above the circle, which shows that both hang on one body.
    EXPECT_NEAR(childBox->bounds().center().y - circle->bounds().center().y, 1.0f, 1e-4f);
}

TEST(Collider2D, ReparentedColliderMovesToTheNewBody) {
    PhysicsScene s;
    s.world->SetGravity({0, 0});
    BoxCollider2D* plate = s.StaticBox("plate", {5, 0}, {0.5f, 0.5f});
    Rigidbody2D* carrier = s.Ball("carrier", {0, 0}, 0.25f);
    // Passing true keeps the world placement, so the plate stays at x = 5 instead of jumping to
    // the carrier.
    plate->transform()->SetParent(carrier->transform(), true);
    carrier->SetVelocity({0, 2});
    // 50 steps of 0.02 s are one second, so a speed of 2 lifts carrier and plate by 2.
    s.Steps(50);
    EXPECT_EQ(plate->attachedRigidbody(), carrier);
    EXPECT_NEAR(plate->bounds().center().x, 5.0f, 1e-3f);
    EXPECT_NEAR(plate->bounds().center().y, 2.0f, 1e-3f);
    // With no body above it the plate turns static again where it stands, while the carrier moves
    // on.
    plate->transform()->SetParent(nullptr, true);
    s.Steps(10);
    EXPECT_EQ(plate->attachedRigidbody(), nullptr);
    EXPECT_NEAR(plate->bounds().center().y, 2.0f, 1e-3f);  // left behind, static
}

TEST(Collider2D, StaticColliderFollowsItsTransform) {
    PhysicsScene s;
    BoxCollider2D* wall = s.StaticBox("wall", {0, 0}, {1, 1});
    EXPECT_EQ(s.world->OverlapPoint({0, 0}), wall);
    wall->transform()->SetPosition({10, 0, 0});
    EXPECT_EQ(s.world->OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(s.world->OverlapPoint({10, 0}), wall);
    wall->transform()->SetLocalScale({4, 1});
    // Four times as wide around x = 10, the box covers 8 to 12, so 11.5 is a hit. Its height is
    // still 1, so it ends at y = 0.5 and 0.7 is a miss.
    EXPECT_EQ(s.world->OverlapPoint({11.5f, 0}), wall);
    EXPECT_EQ(s.world->OverlapPoint({10, 0.7f}), nullptr);
}

TEST(Collider2D, ScaleAndRotationOfTheObjectShapeTheFixture) {
    PhysicsScene s;
    GameObject* go = s.Object("box", {0, 0});
    go->transform().SetLocalScale({2, 0.5f});
    go->transform().SetRotation(90.0f);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->offset = {0.5f, 0};
    // Takes the new offset over before bounds are read.
    s.world->SyncTransforms();
    const Bounds2D b = box->bounds();
    // Offset 0.5 scaled by 2 along local x, which points up after the turn.
    EXPECT_NEAR(b.center().x, 0.0f, 1e-3f);
    EXPECT_NEAR(b.center().y, 1.0f, 1e-3f);
    // The turn swaps the sides, 2 by 0.5 becoming 0.5 by 2. Box2D adds a skin of b2_polygonRadius
    // around polygons, which counts once on each side.
    EXPECT_NEAR(b.size().x, 0.5f + 2 * b2_polygonRadius, 1e-3f);
    EXPECT_NEAR(b.size().y, 2.0f + 2 * b2_polygonRadius, 1e-3f);
}

TEST(Collider2D, DisablingTheComponentRemovesTheFixture) {
    PhysicsScene s;
    BoxCollider2D* box = s.StaticBox("box", {0, 0}, {1, 1});
    box->SetEnabled(false);
    EXPECT_FALSE(box->isInSimulation());
    EXPECT_EQ(s.world->OverlapPoint({0, 0}), nullptr);
    box->SetEnabled(true);
    EXPECT_EQ(s.world->OverlapPoint({0, 0}), box);
}

TEST(Collider2D, FieldEditsApplyBeforeTheNextQuery) {
    PhysicsScene s;
    auto* circle = s.Object("c", {0, 0})->AddComponent<CircleCollider2D>();
    circle->radius = 2.0f;
    // No SyncTransforms here: the query itself has to take over the new radius, since 1.5 is a hit
    // only with it.
    EXPECT_EQ(s.world->OverlapPoint({1.5f, 0}), circle);
    circle->offset = {10, 0};
    EXPECT_EQ(s.world->OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(s.world->OverlapPoint({11.5f, 0}), circle);
    circle->isTrigger = true;
    // The last argument leaves triggers out; the next query uses the default, which includes them.
    EXPECT_EQ(s.world->OverlapPoint({10, 0}, PhysicsWorld::kAllLayers, false), nullptr);
    EXPECT_EQ(s.world->OverlapPoint({10, 0}), circle);
}

TEST(Collider2D, MaterialsReachTheFixtures) {
    PhysicsScene s;
    Rigidbody2D* rb = s.Ball("ball", {0, 0});
    auto* circle = rb->GetComponent<CircleCollider2D>();
    circle->friction = 0.9f;
    circle->bounciness = 0.5f;
    circle->density = 2.0f;
    s.world->SyncTransforms();
    // The ball has a single collider, so the first fixture in the list is the one to check.
    const b2Fixture* f = rb->body()->GetFixtureList();
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.9f);
    EXPECT_FLOAT_EQ(f->GetRestitution(), 0.5f);
    // Density times area, 2 * pi * 0.5^2, or about 1.57: changing the density also has to refresh
    // the body's mass.
    EXPECT_NEAR(rb->mass(), 2.0f * Mathf::PI * 0.25f, 1e-4f);
}

TEST(Collider2D, EdgeGroundStopsAFallingCircle) {
    PhysicsScene s;
    s.Ground(0.0f);
    Rigidbody2D* ball = s.Ball("ball", {0, 5}, 0.5f);
    s.Steps(150);
    // At rest, the centre lies one radius above the ground line.
    EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball->velocity().y, 0.0f, 0.05f);
}

TEST(Collider2D, OpenEdgeIsSolidOnTheLeftOfItsDirection) {
    // Listed right to left, the ground is solid from below: a ball from above drops through.
    PhysicsScene s;
    EdgeCollider2D* edge = s.Ground(0.0f);
    edge->points = {{50, 0}, {-50, 0}};
    Rigidbody2D* ball = s.Ball("ball", {0, 3}, 0.5f);
    s.Steps(100);
    EXPECT_LT(ball->position().y, -5.0f);
}

TEST(Collider2D, MirroredEdgeKeepsItsSolidSide) {
    PhysicsScene s;
    EdgeCollider2D* edge = s.Ground(0.0f);
    // Mirroring in x reverses the world order of the points, which by itself would turn the solid
    // side downwards. The ball resting on top shows that the order is put right.
    edge->transform()->SetLocalScale({-1, 1});
    Rigidbody2D* ball = s.Ball("ball", {0, 3}, 0.5f);
    s.Steps(150);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
}

// Unlike an open edge, a closed loop has an outside that does not depend on the order of its
// points, so both windings must hold the ball.
TEST(Collider2D, LoopIsSolidFromOutsideInEitherWinding) {
    for (const bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        PhysicsScene s;
        auto* loop = s.Object("island", {0, 0})->AddComponent<EdgeCollider2D>();
        loop->isLoop = true;
        loop->points = {{-5, -1}, {5, -1}, {5, 1}, {-5, 1}};
        if (clockwise) loop->points = {{-5, 1}, {5, 1}, {5, -1}, {-5, -1}};
        Rigidbody2D* ball = s.Ball("ball", {0, 4}, 0.5f);
        s.Steps(150);
        // The island's top at 1 plus the ball's radius of 0.5.
        EXPECT_NEAR(ball->position().y, 1.5f, 0.02f);
        EXPECT_EQ(s.world->OverlapPoint({0, 0}), nullptr);  // a chain has no inside
    }
}

namespace {

// One outline with what it must produce. The fixture count is a range, since the same area can be
// cut up in more than one way; the inside and outside points pin down the covered area.
struct PolygonCase {
    const char* name;
    std::vector<Vector2> points;
    int minFixtures;
    int maxFixtures;
    std::vector<Vector2> inside;
    std::vector<Vector2> outside;
};

class PolygonTest : public ::testing::TestWithParam<PolygonCase> {};

// Walks the circle from angle 0. For clockwise order the index runs down from n, so the first
// point has angle 2 pi, the same place as 0.
std::vector<Vector2> RegularPolygon(int n, float radius, bool clockwise) {
    std::vector<Vector2> points;
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(clockwise ? n - i : i) / static_cast<float>(n);
        points.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return points;
}

}  // namespace

TEST_P(PolygonTest, OutlineBecomesConvexFixturesCoveringIt) {
    const PolygonCase& c = GetParam();
    PhysicsScene s;
    auto* polygon = s.Object("poly", {0, 0})->AddComponent<PolygonCollider2D>();
    polygon->points = c.points;
    s.world->SyncTransforms();
    EXPECT_GE(polygon->fixtureCount(), c.minFixtures);
    EXPECT_LE(polygon->fixtureCount(), c.maxFixtures);
    // Points inside must be covered by some piece. The outside points catch pieces that bridge a
    // notch, such as (1.5, 1.5) in the L shape.
    for (Vector2 p : c.inside) EXPECT_TRUE(polygon->OverlapPoint(p)) << p.x << "," << p.y;
    for (Vector2 p : c.outside) EXPECT_FALSE(polygon->OverlapPoint(p)) << p.x << "," << p.y;
}

// Box2D polygons hold at most 8 vertices, so larger outlines need several. An outline of n points
// is n - 2 triangles and one 8-vertex piece covers 6 of them: 20 points need at least 18 / 6 = 3
// pieces, and 12 points need 2, as 10 / 6 is rounded up. The lambda at the end names each test
// after its case.
INSTANTIATE_TEST_SUITE_P(
    Outlines, PolygonTest,
    ::testing::Values(
        PolygonCase{"Triangle", {{0, 0}, {2, 0}, {0, 2}}, 1, 1, {{0.5f, 0.5f}}, {{1.5f, 1.5f}}},
        PolygonCase{
            "ClockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1, {{0.5f, 0.5f}}, {{1.5f, 0.5f}}},
        PolygonCase{"TwentyGonIsFanned",
                    RegularPolygon(20, 2.0f, false),
                    3,
                    4,
                    {{0, 0}, {1.8f, 0.2f}, {-1.8f, -0.3f}, {0.1f, -1.85f}},
                    {{2.1f, 0}, {0, -2.1f}}},
        PolygonCase{
            "ClockwiseTwelveGon", RegularPolygon(12, 1.0f, true), 2, 2, {{0, 0}, {0.9f, 0}}, {{1.1f, 0}}},
        PolygonCase{"LShapeIsDecomposed",
                    {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}},
                    2,
                    4,
                    {{0.5f, 2.5f}, {2.5f, 0.5f}, {0.5f, 0.5f}},
                    {{2, 2}, {1.5f, 1.5f}}},
        PolygonCase{
            "Comb",
            {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
            3,
            10,
            {{0.5f, 1.5f}, {2.5f, 1.5f}, {4.5f, 1.5f}, {2.5f, 0.5f}},
            {{1.5f, 1.5f}, {3.5f, 1.5f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PolygonCollider2D, SelfCrossingOutlineIsRejectedWithALogLine) {
    LogCapture log;
    PhysicsScene s;
    auto* polygon = s.Object("bowtie", {0, 0})->AddComponent<PolygonCollider2D>();
    // The edge from (0, 0) to (3, 3) meets the one from (3, 0) to (0, 2) at (1.2, 1.2).
    polygon->points = {{0, 0}, {3, 3}, {3, 0}, {0, 2}};
    s.world->SyncTransforms();
    EXPECT_EQ(polygon->fixtureCount(), 0);
    EXPECT_TRUE(log.Contains("crosses itself")) << (log.lines.empty() ? "" : log.lines.back());
    EXPECT_TRUE(log.Contains("bowtie"));
}

// A box without height, a circle without radius and three points on one line have no area to build
// from. Each must leave the world without a fixture and be named in the log.
TEST(Collider2D, DegenerateShapesBuildNothingAndSaySo) {
    LogCapture log;
    PhysicsScene s;
    auto* flat = s.StaticBox("flat", {0, 0}, {1, 0});
    auto* dot = s.Object("dot", {0, 0})->AddComponent<CircleCollider2D>();
    dot->radius = 0.0f;
    auto* line = s.Object("line", {0, 0})->AddComponent<PolygonCollider2D>();
    line->points = {{0, 0}, {1, 1}, {2, 2}};
    s.world->SyncTransforms();
    EXPECT_EQ(flat->fixtureCount(), 0);
    EXPECT_EQ(dot->fixtureCount(), 0);
    EXPECT_EQ(line->fixtureCount(), 0);
    EXPECT_TRUE(log.Contains("'flat'"));
    EXPECT_TRUE(log.Contains("'dot'"));
    EXPECT_TRUE(log.Contains("'line'"));
    // Fixing the field brings the shape in.
    flat->size = {1, 1};
    // The component stays in place after the refusal, so a corrected size is picked up by the next
    // query.
    EXPECT_EQ(s.world->OverlapPoint({0, 0}), flat);
}

TEST(Collider2D, WithoutAPhysicsWorldComponentsStayInert) {
    LogCapture log;
    Scene scene;
    GameObject* go = scene.CreateObject("orphan");
    auto* rb = go->AddComponent<Rigidbody2D>();
    go->AddComponent<BoxCollider2D>();
    // With no Box2D body behind it, the call must be harmless, and so must the steps that follow.
    rb->AddForce({1, 0});
    scene.Step(5, 0.02f);
    EXPECT_EQ(rb->body(), nullptr);
    EXPECT_TRUE(log.Contains("no PhysicsWorld"));
}

TEST(PhysicsWorld, OutlinesCoverEveryFixture) {
    PhysicsScene s;
    s.Ground();
    s.Ball("ball", {0, 3});
    s.StaticBox("box", {4, 1}, {1, 1})->isTrigger = true;
    std::vector<PhysicsOutline> outlines;
    s.world->SyncTransforms();
    s.world->CollectOutlines(outlines);
    // Three fixtures, three outlines, in the order ground, ball, box. The test stops here on a
    // mismatch because the checks below index into the list.
    ASSERT_EQ(outlines.size(), 3u);
    EXPECT_FALSE(outlines[0].isClosed);
    EXPECT_EQ(outlines[0].points.size(), 2u);
    // A circle has no corners, so it is drawn as 16 points.
    EXPECT_EQ(outlines[1].points.size(), 16u);
    EXPECT_FALSE(outlines[1].isStatic);
    EXPECT_TRUE(outlines[2].isTrigger);
    EXPECT_EQ(outlines[2].points.size(), 4u);
}
