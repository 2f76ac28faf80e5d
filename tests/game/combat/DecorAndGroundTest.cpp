/*
 * Runs small scenes by hand and checks the scenery pieces in them: timed removal, steady turning,
 * random pumpkin looks, and ground shapes built from colliders. Each test sets its components'
 * fields first and then steps the scene, because the components do their work during the steps.
 * Steps are sixtieths of a second, so the frame counts stand for exact times. Most checks bracket
 * a moment or allow about one frame of slack.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/EdgeCollider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/combat/DestroyTimer.hpp"
#include "game/combat/PumpkinDecor.hpp"
#include "game/combat/RotateMyself.hpp"
#include "game/flow/Ground.hpp"

using namespace game;

TEST(DestroyTimer, EndsItsObjectAfterTwoSecondsOfRealTimeWhateverTheGameClock) {
    struct Case {
        DestroyTimer::Ending ending;
        const char* what;
    };
    for (const Case c : {Case{DestroyTimer::Ending::Destroy, "destroyed"},
                         Case{DestroyTimer::Ending::Deactivate, "switched off"}}) {
        SCOPED_TRACE(c.what);
        engine::Scene scene;
        engine::GameObject* go = scene.CreateObject("Piece");
        go->AddComponent<DestroyTimer>()->ending = c.ending;
        // The scale is what tells the clocks apart. The 125 frames below make 2.08 s of real time
        // but only 0.52 s of game time, so a timer on the game clock would leave the piece in
        // place.
        scene.time.timeScale = 0.25f;  // bullet time: game seconds pass four times slower
        scene.Step(115);               // 1.92 s of real time
        ASSERT_EQ(scene.Find("Piece"), go);
        EXPECT_TRUE(go->activeSelf());
        scene.Step(10);
        // A destroyed object must not be touched through go, so it is looked up by name. A
        // deactivated one still exists and can be asked directly.
        if (c.ending == DestroyTimer::Ending::Destroy) {
            EXPECT_EQ(scene.Find("Piece"), nullptr);
        } else {
            EXPECT_FALSE(go->activeSelf());
        }
    }
}

TEST(DestroyTimer, AParkedPieceStaysOnButLeavesTheSimulationAndTheScreen) {
    engine::Scene scene;
    scene.AddSystem<engine::PhysicsWorld>();
    engine::GameObject* go = scene.CreateObject("Board");
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    go->AddComponent<engine::BoxCollider2D>();
    auto* look = go->AddComponent<engine::SpriteRenderer>();
    auto* timer = go->AddComponent<DestroyTimer>();
    timer->ending = DestroyTimer::Ending::Park;
    // 125 frames are 2.08 s, just past the two seconds.
    scene.Step(125);
    EXPECT_TRUE(go->activeSelf());
    // Parking leaves the object active and turns off its parts: the body stops simulating and the
    // renderer stops drawing. The timer has stopped as well, so Restart() below starts it from
    // rest.
    EXPECT_FALSE(body->isSimulating());
    EXPECT_FALSE(look->enabled());
    EXPECT_FALSE(timer->isRunning());
    timer->Restart();
    EXPECT_TRUE(timer->isRunning());
}

TEST(RotateMyself, TurnsAtItsSpeedInGameTime) {
    engine::Scene scene;
    engine::GameObject* go = scene.CreateObject("Sails");
    go->AddComponent<RotateMyself>()->speed = {0.0f, 0.0f, 90.0f};
    scene.Step(61);  // the first frame starts it
    // Sixty turning frames at 90 degrees a second give 90 degrees. One frame turns 1.5 degrees, so
    // the tolerance of 1.6 allows for one frame more or less.
    EXPECT_NEAR(go->transform().rotation(), 90.0f, 1.6f);
}

TEST(PumpkinDecor, EveryPumpkinIsAsTallAsItIsWideAndPicksOneOfItsLooks) {
    engine::Scene scene(11);
    // The three sprites have the same content and are told apart by address, which is why the
    // check below compares pointers.
    const engine::Sprite looks[3];
    for (int i = 0; i < 40; ++i) {
        engine::GameObject* go = scene.CreateObject("Pumpkin");
        auto* pumpkin = go->AddComponent<PumpkinDecor>();
        pumpkin->sr = go->AddComponent<engine::SpriteRenderer>();
        pumpkin->sprites = {&looks[0], &looks[1], &looks[2]};
        // The renderer and the sprite list must be set before this step, in which the pumpkin
        // picks its size and look.
        scene.Step(1);
        const engine::Vector2 s = go->transform().localScale();
        EXPECT_FLOAT_EQ(s.x, s.y);
        EXPECT_GE(s.x, 0.6f);
        EXPECT_LE(s.x, 1.2f);
        EXPECT_TRUE(pumpkin->sr->sprite == &looks[0] || pumpkin->sr->sprite == &looks[1] ||
                    pumpkin->sr->sprite == &looks[2]);
    }
}

TEST(Ground, ItsLookIsMadeFromItsColliderUnlessItAlreadyHasADrawing) {
    engine::Scene scene;
    scene.AddSystem<engine::PhysicsWorld>();
    // An open surface is filled down to its bottom; a box is its own outline.
    engine::GameObject* track = scene.CreateObject("Track");
    auto* edge = track->AddComponent<engine::EdgeCollider2D>();
    // Three points along the top. The fill adds two corners at the bottom, under the last point
    // and then under the first, making the five corners expected below.
    edge->points = {{-4.0f, 0.0f}, {0.0f, 1.0f}, {6.0f, 1.0f}};
    auto* surface = track->AddComponent<Ground>();
    surface->bottom = -5.0f;
    engine::GameObject* slab = scene.CreateObject("Slab");
    auto* box = slab->AddComponent<engine::BoxCollider2D>();
    box->size = {2.0f, 0.5f};
    auto* body = slab->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* moving = slab->AddComponent<Ground>();
    moving->material.fill = {0.2f, 0.2f, 0.2f};
    moving->moveMaterial.fill = {0.9f, 0.6f, 0.3f};
    engine::GameObject* drawn = scene.CreateObject("Drawn");
    drawn->AddComponent<engine::BoxCollider2D>();
    auto* own = drawn->AddComponent<engine::SpriteRenderer>();
    auto* tinted = drawn->AddComponent<Ground>();
    tinted->material.tint = {0.5f, 1.0f, 0.5f};
    // The looks are made in this step, so colliders, bodies, materials and the existing renderer
    // all have to be in place before it.
    scene.Step(1);

    const std::vector<engine::Vector2> filled = {
        {-4.0f, 0.0f}, {0.0f, 1.0f}, {6.0f, 1.0f}, {6.0f, -5.0f}, {-4.0f, -5.0f}};
    EXPECT_EQ(surface->polygon, filled);
    // A simple polygon of n corners splits into n - 2 triangles: five corners give three, with
    // three indices each, so nine entries.
    EXPECT_EQ(surface->triangulation.size(), 3u * 3u) << "five corners, three triangles";
    ASSERT_NE(surface->lookRenderer(), nullptr);
    EXPECT_EQ(surface->lookRenderer()->sprite, &surface->look());
    EXPECT_FALSE(surface->look().isEmpty());
    EXPECT_EQ(moving->rb, body);
    EXPECT_EQ(moving->polygon.size(), 4u);
    EXPECT_EQ(moving->look().shapes().front().style.fill, moving->moveMaterial.fill)
        << "a piece on a body of its own wears the moving material";
    // The object already had a sprite renderer, so no second one is made; the material's tint goes
    // into the existing renderer's colour instead.
    EXPECT_EQ(tinted->lookRenderer(), nullptr);
    EXPECT_EQ(own->color, tinted->material.tint);
}
