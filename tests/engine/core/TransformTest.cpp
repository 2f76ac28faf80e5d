/*
 * Checks the transform tree: composing world poses from parents, moving objects between parents,
 * finding children by path, the poses used for drawing, and the version number that tells of
 * changes below a node. Tests build small trees in a scene, set poses through either local or
 * world values and read the other kind back. The drawing tests need fixed steps to run first and
 * then BeginRender, which prepares the poses that RenderPosition returns.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Scene.hpp"

using namespace engine;

namespace {
// Compares x and y; z is left out.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}
}  // namespace

TEST(Transform, WorldPoseComposesParents) {
    Scene scene;
    GameObject* root = scene.CreateObject("root");
    GameObject* arm = scene.CreateObject("arm", root);
    GameObject* hand = scene.CreateObject("hand", arm);
    root->transform().SetLocalPosition({10, 0});
    root->transform().SetLocalRotation(90);
    arm->transform().SetLocalPosition({2, 0});
    hand->transform().SetLocalPosition({1, 0});
    // The root's quarter turn points the arm's local x along world y, so 2 becomes (10, 0 + 2) and
    // the hand's further 1 gives (10, 3).
    ExpectNear(arm->transform().position(), {10, 2});
    ExpectNear(hand->transform().position(), {10, 3});
    EXPECT_NEAR(hand->transform().rotation(), 90, 1e-4f);

    hand->transform().SetPosition({0, 0});
    ExpectNear(hand->transform().position(), {0, 0});
    // From the arm at (10, 2) to the origin is (-10, -2); turning that back by 90 degrees gives
    // (-2, 10).
    ExpectNear(hand->transform().localPosition(), {-2, 10});  // in the arm's turned frame
    hand->transform().SetRotation(45);
    EXPECT_NEAR(hand->transform().localRotation(), -45, 1e-4f);
}

TEST(Transform, ReparentKeepsLocalOrWorld) {
    Scene scene;
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b");
    GameObject* c = scene.CreateObject("c");
    b->transform().SetLocalPosition({5, 5});
    c->transform().SetLocalPosition({1, 0});
    // With true the world position is kept and the local one is worked out anew: (1, 0) - (5, 5) =
    // (-4, -5).
    c->transform().SetParent(&b->transform(), true);
    ExpectNear(c->transform().position(), {1, 0});
    ExpectNear(c->transform().localPosition(), {-4, -5});
    // With false the local (-4, -5) is kept, and as the new parent is at the origin it is also the
    // world position. The roots left are a and b.
    c->transform().SetParent(&a->transform(), false);
    ExpectNear(c->transform().position(), {-4, -5});
    EXPECT_EQ(scene.roots().size(), 2u);
    a->transform().SetParent(&c->transform());  // a cycle is refused
    EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST(Transform, ChildrenKeepOrderAndAreFoundByName) {
    Scene scene;
    GameObject* root = scene.CreateObject("root");
    for (const char* n : {"Figure", "Bike", "Wheel", "Handle"}) scene.CreateObject(n, root);
    EXPECT_EQ(root->GetChild(1)->name, "Bike");
    EXPECT_EQ(root->FindChild("Handle")->transform().GetSiblingIndex(), 3);
    GameObject* goal = scene.CreateObject("Goal", root->FindChild("Bike"));
    EXPECT_EQ(root->FindChild("Bike/Goal"), goal);
    EXPECT_EQ(scene.Find("root/Bike/Goal"), goal);
    EXPECT_EQ(root->FindChild("Nope"), nullptr);
    root->FindChild("Handle")->transform().SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0)->name, "Handle");
}

TEST(Transform, InterpolatesBetweenStepsAndSnapsTeleports) {
    Scene scene;
    GameObject* body = scene.CreateObject("body");
    GameObject* sprite = scene.CreateObject("sprite", body);
    sprite->transform().SetLocalPosition({0, 1});
    body->transform().SetInterpolated(true);
    struct Mover : Component {
        void FixedUpdate() override {
            Vector3 p = transform()->position();
            transform()->SetPosition({p.x + 1.0f, p.y});
        }
    };
    body->AddComponent<Mover>();
    scene.Frame(0.02f);  // one step: x 0 -> 1
    scene.Frame(0.01f);  // half way to the next step
    scene.BeginRender();
    // The second frame leaves 0.01 s of a 0.02 s step, so alpha is 0.5 and the body is drawn
    // midway between x 0 and x 1.
    EXPECT_NEAR(scene.interpolationAlpha(), 0.5f, 1e-3f);
    EXPECT_NEAR(body->transform().RenderPosition().x, 0.5f, 1e-3f);
    EXPECT_NEAR(sprite->transform().RenderPosition().y, 1.0f, 1e-4f);
    // The sprite is not interpolated itself, but it is drawn relative to its parent's interpolated
    // pose.
    EXPECT_NEAR(sprite->transform().RenderPosition().x, 0.5f, 1e-3f);
    body->transform().SetPosition({100, 0});  // a teleport between steps is drawn as is
    scene.BeginRender();
    EXPECT_NEAR(body->transform().RenderPosition().x, 100.0f, 1e-4f);
}

TEST(Transform, SubtreeVersionMovesWhenChildrenChangeAnywhereBelow) {
    Scene scene;
    GameObject* root = scene.CreateObject("root");
    GameObject* panel = scene.CreateObject("panel", root);
    GameObject* a = scene.CreateObject("a", panel);
    GameObject* b = scene.CreateObject("b", panel);
    GameObject* other = scene.CreateObject("other");
    struct Step {
        const char* what;
        std::function<void()> change;
        bool isRootChanged;
    };
    // The steps share one scene and their order matters: a has to be moved out before it can be
    // moved in, and b is reordered before it is destroyed.
    const Step steps[] = {
        {"a child created deep below", [&] { scene.CreateObject("c", a); }, true},
        {"siblings reordered", [&] { b->transform().SetSiblingIndex(0); }, true},
        {"a child moved out", [&] { a->transform().SetParent(&other->transform()); }, true},
        {"a child moved in", [&] { a->transform().SetParent(&panel->transform()); }, true},
        {"a child destroyed", [&] { scene.Destroy(b); }, true},
        {"a pose changed",
         [&] {
             a->transform().SetLocalPosition({3, 4});
         },
         false},
        {"another tree changed", [&] { scene.CreateObject("d", other); }, false},
    };
    for (const Step& s : steps) {
        // Taken anew for each step, so that an earlier change can't count for a later one.
        const uint32_t before = root->transform().subtreeVersion();
        s.change();
        EXPECT_EQ(root->transform().subtreeVersion() != before, s.isRootChanged) << s.what;
    }
}

// A scene that is never drawn keeps no poses, and one drawn anyway shows where things are.
TEST(Transform, WithoutInterpolationABodyIsDrawnWhereItIs) {
    Scene scene;
    scene.isInterpolating = false;
    GameObject* body = scene.CreateObject("body");
    body->transform().SetInterpolated(true);
    struct Mover : Component {
        void FixedUpdate() override { transform()->SetPosition(transform()->position() + Vector3{1, 0, 0}); }
    };
    body->AddComponent<Mover>();
    scene.Frame(0.02f);
    scene.Frame(0.01f);
    scene.BeginRender();
    // The time matches the half-way case, where interpolation would draw x at 0.5; here the result
    // of the one step taken is drawn in full.
    EXPECT_NEAR(body->transform().RenderPosition().x, 1.0f, 1e-4f);
}
