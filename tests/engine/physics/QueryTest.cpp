/*
 * Checks the ray and overlap queries of PhysicsWorld against shapes whose edges can be worked out
 * by hand. The ray tests cover order, masks, triggers and buffer capacity; the overlap tests add
 * exact shapes against bounding boxes. A further group moves, disables or edits objects between
 * queries, with and without a step, to pin down when a change becomes visible. Many tests never
 * step the world, so the query itself has to bring new objects in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsScene.hpp"

using namespace physics_test;

namespace {

// Boxes along the x axis at 2, 5 and 8; the middle one a trigger on layer 3.
struct RowScene : PhysicsScene {
    BoxCollider2D* near;
    BoxCollider2D* middle;
    BoxCollider2D* far;
    RowScene() {
        // Unit boxes, so their left faces are at x = 1.5, 4.5 and 7.5. This one keeps the default
        // layer, bit 0 of a mask, while the other two get layers of their own.
        near = StaticBox("near", {2, 0}, {1, 1});
        middle = StaticBox("middle", {5, 0}, {1, 1});
        middle->isTrigger = true;
        middle->gameObject()->layer = 3;
        far = StaticBox("far", {8, 0}, {1, 1});
        far->gameObject()->layer = 4;
    }
};

}  // namespace

TEST(Raycast, FindsTheNearestHit) {
    RowScene s;
    RaycastHit2D hit = s.world->Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, s.near);
    // Box2D casts against the polygon itself, not its skin.
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    EXPECT_EQ(hit.normal, Vector2(-1, 0));
    EXPECT_EQ(hit.transform, s.near->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    // From the other side, with an unnormalised direction.
    hit = s.world->Raycast({20, 0}, {-3, 0}, 100.0f);
    EXPECT_EQ(hit.collider, s.far);
    // The far box ends at 8.5, and 20 - 8.5 = 11.5. Distance is in world units although the
    // direction is 3 long, and the fraction is of the 100 allowed, here 0.115.
    EXPECT_NEAR(hit.distance, 11.5f, 1e-4f);
    EXPECT_NEAR(hit.fraction, hit.distance / 100.0f, 1e-6f);
}

namespace {

struct RayCase {
    const char* name;
    Vector2 origin;
    Vector2 direction;
    float distance;
    uint32_t mask;
    bool hitTriggers;
    const char* expected;  // object name, or "" for no hit
};

class RaycastCaseTest : public ::testing::TestWithParam<RayCase> {};

}  // namespace

TEST_P(RaycastCaseTest, MaskDistanceAndTriggers) {
    const RayCase& c = GetParam();
    RowScene s;
    const RaycastHit2D hit = s.world->Raycast(c.origin, c.direction, c.distance, c.mask, c.hitTriggers);
    // A miss becomes an empty string, which keeps the null collider from being read and matches
    // the "" in the table.
    EXPECT_EQ(hit ? hit.collider->name() : std::string(), c.expected);
}

// Mask bit n admits layer n. Clearing bit 0 with ~1u drops the near box, so the middle one on
// layer 3 comes first; refusing triggers as well leaves the far one. TooShort stops at x = 1, half
// a unit before the near box, and Misses passes at y = 2, above tops at 0.5.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastCaseTest,
    ::testing::Values(
        RayCase{"Nearest", {0, 0}, {1, 0}, 100, PhysicsWorld::kAllLayers, true, "near"},
        RayCase{"TooShort", {0, 0}, {1, 0}, 1.0f, PhysicsWorld::kAllLayers, true, ""},
        RayCase{"MaskSkipsDefault", {0, 0}, {1, 0}, 100, ~1u, true, "middle"},
        RayCase{"TriggersSkipped", {0, 0}, {1, 0}, 100, ~1u, false, "far"},
        RayCase{"OnlyLayerFour", {0, 0}, {1, 0}, 100, 1u << 4, true, "far"},
        RayCase{"NoLayer", {0, 0}, {1, 0}, 100, 0u, true, ""},
        RayCase{"StartsInsideSkipsThatShape", {2, 0}, {1, 0}, 100, PhysicsWorld::kAllLayers, true, "middle"},
        RayCase{"Misses", {0, 2}, {1, 0}, 100, PhysicsWorld::kAllLayers, true, ""},
        RayCase{"ZeroDirection", {0, 0}, {0, 0}, 100, PhysicsWorld::kAllLayers, true, ""},
        RayCase{
            "Infinite", {-1000, 0}, {1, 0}, PhysicsWorld::kInfinity, PhysicsWorld::kAllLayers, true, "near"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Raycast, AllHitsSortedIntoTheBufferUpToItsCapacity) {
    RowScene s;
    // A body too, so a hit carries it.
    Rigidbody2D* ball = s.Ball("ball", {11, 0}, 0.5f);
    ball->gravityScale = 0.0f;
    RaycastHit2D hits[8];
    int n = s.world->RaycastAll({0, 0}, {1, 0}, 100.0f, hits, 8);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(hits[0].collider, s.near);
    EXPECT_EQ(hits[1].collider, s.middle);
    EXPECT_EQ(hits[2].collider, s.far);
    EXPECT_EQ(hits[3].rigidbody, ball);
    for (int i = 1; i < n; ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    // Capacity keeps the nearest.
    RaycastHit2D two[2];
    // Box2D does not report shapes in order of distance, so a full buffer must give up a farther
    // hit for a nearer one and not just keep the first two reported.
    n = s.world->RaycastAll({0, 0}, {1, 0}, 100.0f, two, 2);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(two[0].collider, s.near);
    EXPECT_EQ(two[1].collider, s.middle);
    // From the far end, without triggers.
    n = s.world->RaycastAll({20, 0}, {-1, 0}, 100.0f, hits, 8, PhysicsWorld::kAllLayers, false);
    // Seen from x = 20 the ball is 8.5 away, the far box 11.5 and the near box 17.5; the middle
    // trigger is left out.
    ASSERT_EQ(n, 3);
    EXPECT_EQ(hits[0].rigidbody, ball);
    EXPECT_EQ(hits[1].collider, s.far);
    EXPECT_EQ(hits[2].collider, s.near);
    EXPECT_EQ(s.world->RaycastAll({0, 0}, {1, 0}, 100.0f, hits, 0), 0);
}

TEST(Raycast, ChainReportsOneHitAndIsHitFromBothSides) {
    PhysicsScene s;
    auto* zigzag = s.Object("zigzag", {0, 0})->AddComponent<EdgeCollider2D>();
    zigzag->points = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}};
    RaycastHit2D hits[4];
    // At y = 0.5 the ray crosses all four segments, at x = 0.5, 1.5, 2.5 and 3.5, but they belong
    // to one collider, so the nearest crossing is the single hit.
    EXPECT_EQ(s.world->RaycastAll({-1, 0.5f}, {1, 0}, 10.0f, hits, 4), 1);
    EXPECT_NEAR(hits[0].point.x, 0.5f, 1e-4f);
    EXPECT_EQ(s.world->Raycast({2, 5}, {0, -1}).collider, zigzag);
    EXPECT_EQ(s.world->Raycast({2, -5}, {0, 1}).collider, zigzag);
}

TEST(Raycast, SeesABodyMovedThisFrame) {
    PhysicsScene s;
    BoxCollider2D* box = s.StaticBox("box", {0, 0}, {1, 1});
    box->transform()->SetPosition({0, 5, 0});
    // No step has run since the move, so the query must apply it: the top face is at 5 + 0.5.
    const RaycastHit2D hit = s.world->Raycast({0, 10}, {0, -1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-4f);
}

// Queries sync only what was queued since the step: each kind of move must queue itself.
TEST(Raycast, SeesEveryKindOfMoveMadeAfterASettledStep) {
    PhysicsScene s;
    s.world->SetGravity({0, 0});
    BoxCollider2D* wall = s.StaticBox("wall", {0, 0}, {1, 1});
    Rigidbody2D* body = s.BoxBody("body", {10, 0});
    GameObject* arm = s.Object("arm", {0, 0}, body->gameObject());
    arm->AddComponent<CircleCollider2D>()->radius = 0.25f;
    Rigidbody2D* sleeper = s.BoxBody("sleeper", {20, 0});
    sleeper->gameObject()->SetActive(false);
    // Lets the world take in everything queued by building the scene. Without this a move could be
    // seen merely because its object was still waiting as new.
    s.Steps(2);

    wall->transform()->SetPosition({0, 5, 0});
    body->transform()->SetPosition({10, 5, 0});
    // Local to the body, which has just gone to (10, 5), so the arm ends up at (10, 8) with its
    // top at 8.25.
    arm->transform().SetLocalPosition({0, 3});
    // A body moved while out of the simulation is found where it was put once it returns.
    sleeper->transform()->SetPosition({20, 5, 0});
    sleeper->gameObject()->SetActive(true);

    struct Probe {
        Vector2 origin;
        const char* expected;
        float y;
    };
    // The body's probe starts at y = 7, under the arm's lower edge at 7.75, or the arm would be
    // hit first.
    for (const Probe& p : {Probe{{0, 10}, "wall", 5.5f}, Probe{{10, 10}, "arm", 8.25f},
                           Probe{{10, 7}, "body", 5.5f}, Probe{{20, 10}, "sleeper", 5.5f}}) {
        const RaycastHit2D hit = s.world->Raycast(p.origin, {0, -1});
        ASSERT_TRUE(hit) << p.expected;
        EXPECT_EQ(hit.collider->name(), p.expected);
        EXPECT_NEAR(hit.point.y, p.y, 1e-4f) << p.expected;
    }
}

TEST(Raycast, AFieldChangedOnANewColliderReachesEveryQueryBeforeTheStep) {
    PhysicsScene s;
    BoxCollider2D* box = s.StaticBox("box", {0, 0}, {1, 1});
    EXPECT_TRUE(s.world->Raycast({0, 5}, {0, -1}));
    // A plain field write that announces nothing. It is still seen because the collider has not
    // been through a step yet, so queries read its fields afresh.
    box->isTrigger = true;
    EXPECT_FALSE(s.world->Raycast({0, 5}, {0, -1}, 10.0f, PhysicsWorld::kAllLayers, false));
    box->gameObject()->layer = 5;
    EXPECT_FALSE(s.world->Raycast({0, 5}, {0, -1}, 10.0f, ~(1u << 5)));
    // Settled by a step, a field change is seen after the next step or an explicit sync.
    s.Steps(1);
    box->isTrigger = false;
    s.world->SyncTransforms();
    EXPECT_TRUE(s.world->Raycast({0, 5}, {0, -1}, 10.0f, PhysicsWorld::kAllLayers, false));
}

namespace {

struct OverlapCase {
    const char* name;
    bool isBox;
    Vector2 center;
    float radius;  // circle radius or box half-size
    float angle;
    bool expected;
};

class OverlapExactTest : public ::testing::TestWithParam<OverlapCase> {};

}  // namespace

// Against a unit circle at the origin and a unit box rotated 45 degrees at (5, 0): tests
// that pass the bounding boxes but not the shapes must miss.
TEST_P(OverlapExactTest, ShapesNotBoundingBoxes) {
    const OverlapCase& c = GetParam();
    PhysicsScene s;
    s.Object("circle", {0, 0})->AddComponent<CircleCollider2D>()->radius = 1.0f;
    BoxCollider2D* diamond = s.StaticBox("diamond", {5, 0}, {1, 1});
    diamond->transform()->SetRotation(45.0f);
    // OverlapBox takes full side lengths, while the case holds half of one.
    Collider2D* found = c.isBox ? s.world->OverlapBox(c.center, {2 * c.radius, 2 * c.radius}, c.angle)
                                : s.world->OverlapCircle(c.center, c.radius);
    EXPECT_EQ(found != nullptr, c.expected);
}

// The misses come from real distances. A circle at (0.95, 0.95) is 1.34 from the origin, more than
// 1 + 0.1. The upright box at 1.12 starts at x = 1.02, just clear of the unit circle, but turned
// by 45 degrees its corner reaches 1.12 - 0.141 = 0.979 and touches. The diamond's tip is at x =
// 5.707, and the circle at 5.75 reaches back to 5.65.
INSTANTIATE_TEST_SUITE_P(Shapes, OverlapExactTest,
                         ::testing::Values(
                             // The circle's bounding box corner at (0.9, 0.9) is outside the circle itself.
                             OverlapCase{"CircleNearCircleCorner", false, {0.95f, 0.95f}, 0.1f, 0, false},
                             OverlapCase{"CircleTouchingCircle", false, {1.05f, 0}, 0.1f, 0, true},
                             OverlapCase{"BoxNearCircleCorner", true, {0.95f, 0.95f}, 0.1f, 0, false},
                             OverlapCase{"BoxBesideCircle", true, {1.12f, 0}, 0.1f, 0, false},
                             OverlapCase{"TurnedBoxReachesIn", true, {1.12f, 0}, 0.1f, 45, true},
                             // The diamond's bounding box reaches 0.707 out; its corners region is empty.
                             OverlapCase{"CircleInDiamondCorner", false, {5.6f, 0.6f}, 0.1f, 0, false},
                             OverlapCase{"CircleOnDiamondTip", false, {5.75f, 0}, 0.1f, 0, true},
                             OverlapCase{"BoxInDiamondCorner", true, {5.6f, 0.6f}, 0.1f, 0, false},
                             OverlapCase{"PointInside", false, {5, 0}, 0.0f, 0, true},
                             OverlapCase{"ZeroSizeBoxInside", true, {0, 0}, 0.0f, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Overlap, AllFormsFillTheBufferOncePerColliderWithMasks) {
    PhysicsScene s;
    auto* ground = s.Ground();
    ground->gameObject()->layer = 8;
    auto* a = s.StaticBox("a", {0, 0.5f}, {1, 1});
    auto* b = s.StaticBox("b", {1.5f, 0.5f}, {1, 1});
    b->isTrigger = true;
    auto* poly = s.Object("poly", {-2, 0.5f})->AddComponent<BoxCollider2D>();
    Collider2D* found[8];
    int n = s.world->OverlapCircleAll({0, 0}, 3.0f, found, 8);
    EXPECT_EQ(n, 4);
    // The return value counts what was stored, not what was found, so a result equal to the
    // capacity may be incomplete.
    n = s.world->OverlapCircleAll({0, 0}, 3.0f, found, 2);
    EXPECT_EQ(n, 2);
    n = s.world->OverlapCircleAll({0, 0}, 3.0f, found, 8, 1u << 8);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(found[0], ground);
    // The mask drops the ground and the flag drops the trigger b. The two left may come in either
    // order, hence the loose comparison.
    n = s.world->OverlapCircleAll({0, 0}, 3.0f, found, 8, ~(1u << 8), false);
    EXPECT_EQ(n, 2);
    for (int i = 0; i < n; ++i) EXPECT_TRUE(found[i] == a || found[i] == poly);
    // The gap runs from x = 0.5 to 1. A box 0.2 wide covers 0.65 to 0.85 and touches neither side;
    // the next one, 0.6 wide, covers 0.45 to 1.05 and reaches both.
    n = s.world->OverlapBoxAll({0.75f, 0.5f}, {0.2f, 0.2f}, 0.0f, found, 8);
    EXPECT_EQ(n, 0);  // in the gap between a and b
    n = s.world->OverlapBoxAll({0.75f, 0.5f}, {0.6f, 0.2f}, 0.0f, found, 8);
    EXPECT_EQ(n, 2);
    n = s.world->OverlapBoxAll({0.75f, 0.5f}, {0.6f, 0.2f}, 0.0f, found, 8, PhysicsWorld::kAllLayers, false);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(s.world->OverlapBox({0, 5}, {1, 1}, 0.0f), nullptr);
    EXPECT_EQ(s.world->OverlapCircle({1.5f, 0.5f}, 0.1f, PhysicsWorld::kAllLayers, false), nullptr);
    EXPECT_EQ(s.world->OverlapCircle({1.5f, 0.5f}, 0.1f), b);
    EXPECT_EQ(s.world->OverlapPoint({0, 0.5f}, 1u << 8), nullptr);
    EXPECT_EQ(s.world->OverlapPoint({0, 0.5f}), a);
    // A null buffer yields 0 whatever capacity is claimed, even with shapes in range.
    EXPECT_EQ(s.world->OverlapCircleAll({0, 0}, 1.0f, nullptr, 8), 0);
}

TEST(Overlap, DisabledAndInactiveCollidersAreNotFound) {
    PhysicsScene s;
    Rigidbody2D* ball = s.Ball("ball", {0, 0});
    ball->gravityScale = 0.0f;
    EXPECT_NE(s.world->OverlapCircle({0, 0}, 0.1f), nullptr);
    ball->SetSimulated(false);
    EXPECT_EQ(s.world->OverlapCircle({0, 0}, 0.1f), nullptr);
    // Back in the simulation first, so that the next miss comes from the disabled collider alone.
    ball->SetSimulated(true);
    ball->GetComponent<CircleCollider2D>()->SetEnabled(false);
    EXPECT_EQ(s.world->OverlapCircle({0, 0}, 0.1f), nullptr);
}

// Queries on layers that hold only static shapes search those alone; whatever moves onto
// such a layer, or off it, or whatever static shape moves or goes, is seen at once.
TEST(Query, LayersOfStaticShapesAloneFollowEveryChange) {
    PhysicsScene s;
    s.world->SetGravity({0, 0});
    BoxCollider2D* wall = s.StaticBox("wall", {0, 0}, {4, 1});
    wall->gameObject()->layer = 3;
    Rigidbody2D* ball = s.Ball("ball", {0, 3}, 0.5f);
    ball->gameObject()->layer = 4;
    s.Steps(1);
    const uint32_t mask = 1u << 3;
    // The ray runs from y = 10 to -10 through the ball at y = 3, so whether it stops there or at
    // the wall depends on the ball's layer alone. Gravity is off to keep the ball in place.
    auto down = [&] { return s.world->Raycast({0, 10}, {0, -1}, 20.0f, mask); };
    ASSERT_TRUE(down());
    EXPECT_EQ(down().collider, wall);
    EXPECT_NEAR(down().point.y, 0.5f, 0.02f);
    EXPECT_EQ(s.world->OverlapPoint({1.5f, 0}, mask), wall);
    Collider2D* found[4];
    // The circle spans y = 0 to 2: it reaches the wall's top at 0.5 but stays below the ball,
    // which begins at 2.5.
    EXPECT_EQ(s.world->OverlapCircleAll({0, 1}, 1.0f, found, 4, mask), 1);

    ball->gameObject()->layer = 3;  // a moving collider joins the layer
    // The ball has already been through a step, so its new layer is a field change that needs
    // another step or a sync to be seen.
    s.Steps(1);
    EXPECT_EQ(down().collider->gameObject(), ball->gameObject());
    EXPECT_EQ(s.world->OverlapCircleAll({0, 1.5f}, 1.5f, found, 4, mask), 2);
    ball->gameObject()->layer = 4;  // and leaves it again
    s.Steps(1);
    EXPECT_EQ(down().collider, wall);

    // No step follows from here on: moving, disabling and enabling must each reach the very next
    // query.
    wall->transform()->SetPosition({0, -3, 0});  // the static shape moves
    EXPECT_NEAR(down().point.y, -2.5f, 0.02f);
    EXPECT_EQ(s.world->OverlapPoint({1.5f, 0}, mask), nullptr);
    wall->SetEnabled(false);  // and goes
    EXPECT_FALSE(down());
    wall->SetEnabled(true);
    EXPECT_EQ(down().collider, wall);
    RaycastHit2D hits[4];
    // The ball is back on layer 4, so the wall at its new place is the one hit left.
    EXPECT_EQ(s.world->RaycastAll({0, 10}, {0, -1}, 20.0f, hits, 4, mask), 1);
}
