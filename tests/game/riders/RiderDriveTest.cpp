/*
 * Runs the game inside a test fixture and checks how riders jump, boost, duck, brake, die and
 * land, and how the camera follows them. Most tests start from a live race with the player's bike
 * on the ground, call a control on the rider, advance time and compare its fields, its rigid body
 * or its drawn parts. Time moves in two ways: the fixture steps whole frames at 60 a second, while
 * direct DriveStep(0.02f) calls run a rider's drive logic without stepping the scene. The riders
 * and camera are reached through global Instance pointers that belong to the current fixture's
 * game. Set-up rules and the camera's countdown behaviour use plain tests, because they need a
 * state from before the race is running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Mathf.hpp"
#include "engine/physics/EdgeCollider2D.hpp"
#include "engine/physics/HingeJoint2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/app/GameLayers.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelBuilder.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/CameraFlow.hpp"
#include "game/riders/PlayerController.hpp"
#include "support/GameFixture.hpp"

using namespace game;
using engine::Mathf;
using testing_support::GameFixture;

namespace {

// A race on level 1, past its countdown, with the player's bike on the ground.
class RaceTest : public ::testing::Test {
protected:
    // The order matters: the rider becomes active first, and only then is ground contact awaited.
    // A failed ASSERT here is fatal, so googletest skips the test body instead of running it on a
    // half-started race.
    void SetUp() override {
        GameController::Instance->SetUp(1, false, false);
        ASSERT_TRUE(fx.StepUntil([] { return PlayerController::Instance->isActive; }, 60 * 8));
        ASSERT_TRUE(fx.StepUntil([] { return PlayerController::Instance->isGround; }, 60));
    }
    PlayerController& p() { return *PlayerController::Instance; }
    ArenaLevelMap& arena() {
        return *dynamic_cast<ArenaLevelMap*>(GameController::Instance->levelManager->selectedLevelMap);
    }
    // Turns a count of 0.02 s physics steps into 60 Hz frames: 50 steps a second against 60 frames
    // gives 6/5. Integer division rounds down and the extra frame makes up for it, so 1 step
    // becomes 1 + 1 = 2 frames and 5 steps become 7.
    void Physics(int steps) { fx.Step(steps * 6 / 5 + 1); }
    // A test track of its own, far above the level: ground through `points`, left to right.
    engine::GameObject* Ground(std::vector<engine::Vector2> points) {
        // The object stays in the scene after the call. A test that lays several tracks in the
        // same place has to destroy each one before the next, or they would overlap.
        engine::GameObject* g = fx.scene().CreateObject("TestGround");
        g->tag = "Ground";
        g->layer = GameLayers::Ground;
        g->AddComponent<engine::EdgeCollider2D>()->points = std::move(points);
        return g;
    }
    GameFixture fx;
};

}  // namespace

// Each case breaks one condition for a jump, calls Jump and expects no upward kick. No frame runs
// in between, so restoring the three fields by hand is enough to make the last, unhindered Jump
// work.
TEST_F(RaceTest, JumpIsRefusedWhenFrozenAirborneOrGated) {
    struct Case {
        const char* what;
        void (*prepare)(PlayerController&);
    };
    const Case cases[] = {
        {"frozen", [](PlayerController& r) { r.slowRatio = 0.0f; }},
        {"airborne", [](PlayerController& r) { r.isGround = false; }},
        {"gated", [](PlayerController& r) { r.canPress[0] = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerController& r = p();
        const float saved = r.slowRatio;
        const bool ground = r.isGround;
        c.prepare(r);
        const float vy = r.GetRB()->velocity().y;
        r.Jump();
        // An accepted jump sets the vertical speed to jumpPower and gravity to 0.6, as the end of
        // the test shows. A refused one must leave the speed about where it was and gravity at 1.
        EXPECT_LT(r.GetRB()->velocity().y, vy + 1.0f);
        EXPECT_EQ(r.GetRB()->gravityScale, 1.0f);
        r.slowRatio = saved;
        r.isGround = ground;
        r.canPress[0] = true;
    }
    p().Jump();
    EXPECT_FLOAT_EQ(p().GetRB()->velocity().y, p().jumpPower);
    EXPECT_FALSE(p().isGround);
    EXPECT_FLOAT_EQ(p().GetRB()->gravityScale, 0.6f);
}

TEST_F(RaceTest, AJumpRisesAboutThreeUnits) {
    const float start = p().BodyPosition().y;
    p().Jump();
    float top = start;
    // Runs for at most a second. Ground contact ends the loop only from i = 6 on, so a contact
    // reported just after take-off can't cut the measurement short.
    for (int i = 0; i < 60 && !(p().isGround && i > 5); ++i) {
        fx.Step(1);
        top = std::max(top, p().BodyPosition().y);
    }
    EXPECT_NEAR(top - start, 3.0f, 0.3f);
}

// Gas pressed in the air is stored in isThrottlingWhileJumping and doesn't start the boost.
// Touching down turns the stored press into a real boost, with no second SpeedUp call.
TEST_F(RaceTest, ThrottleInTheAirIsRememberedUntilLanding) {
    p().throttleValue = p().maxThrottleValue;
    p().Jump();
    fx.Step(1);
    p().SpeedUp();
    EXPECT_FALSE(p().isThrottling);
    EXPECT_TRUE(p().isThrottlingWhileJumping);
    ASSERT_TRUE(fx.StepUntil([&] { return p().isGround; }, 120));
    EXPECT_TRUE(p().isThrottling);
    EXPECT_FLOAT_EQ(p().speedRatio, p().maxThrottleRatio);
}

TEST_F(RaceTest, EmptyTankDoesNotBoost) {
    p().throttleValue = 0.0f;
    p().throttleDelayTime = 10.0f;  // no refill during the check
    p().SpeedUp();
    EXPECT_FALSE(p().isThrottling);
}

// Follows the tank through run dry, refill and boost again. The press outlives the empty tank:
// while it is held, a new portion restarts the boost by itself, and once it is let go the same
// portion just stays in the tank.
TEST_F(RaceTest, RefillPortionsRestartTheBoostWhileTheControlIsHeld) {
    PlayerController& r = p();
    r.throttleValue = 0.05f;
    r.SpeedUp();  // held, boosting
    ASSERT_TRUE(r.isThrottling);
    ASSERT_TRUE(fx.StepUntil([&] { return !r.isThrottling; }, 120));  // the tank ran dry
    const float empty = r.throttleValue;
    ASSERT_TRUE(
        fx.StepUntil([&] { return r.isThrottling; }, 60 * 4));  // a portion came and the boost restarted
    // One portion is a fifth of the tank. The tolerance leaves room for the little that is burnt
    // between the refill and the check.
    EXPECT_NEAR(r.throttleValue - empty, 0.2f * r.maxThrottleValue, 0.02f);

    // Let go: the boost burns the portion, and the next portion does not restart it.
    r.ReleaseThrottleButton();
    ASSERT_TRUE(fx.StepUntil([&] { return !r.isThrottling; }, 60 * 4));
    const float after = r.throttleValue;
    // Half a portion is enough of a rise to prove that a refill came, so the check that follows
    // isn't passed merely because the tank was still empty.
    ASSERT_TRUE(fx.StepUntil([&] { return r.throttleValue > after + 0.1f; }, 60 * 4));
    EXPECT_FALSE(r.isThrottling);
}

TEST_F(RaceTest, TankRefillsInPortionsOfTwentyPercent) {
    PlayerController& r = p();
    r.throttleValue = 0.0f;
    // With the delay already at zero the very next drive step adds a portion and starts the delay
    // again.
    r.throttleDelayTime = 0.0f;
    r.DriveStep(0.02f);
    EXPECT_FLOAT_EQ(r.throttleValue, 0.2f);
    EXPECT_FLOAT_EQ(r.throttleDelayTime, r.throttleRefillDelayTime);
    int steps = 0;
    // The limit sits just under two portions (0.4), so float rounding can't make the loop wait for
    // a third. The step cap stops it after 20 simulated seconds if no refill comes.
    while (r.throttleValue < 0.39f && steps < 1000) {
        r.DriveStep(0.02f);
        ++steps;
    }
    // The second portion is expected one 0.02 s step after the full delay, and the tolerance
    // allows one and a half steps of drift.
    EXPECT_NEAR(steps * 0.02f, r.throttleRefillDelayTime + 0.02f, 0.03f);
}

// The rotation field is the angle aimed for, not the bike's actual tilt, so it jumps between 60
// and 0 while isDodging stays true until the bike has eased upright. After a tap the hold is timed
// from the release: still 60 at 0.9 s, back to 0 at 1.1 s. After a long press the target drops at
// once on release.
TEST_F(RaceTest, DuckTapHoldsTheTiltForASecondAfterRelease) {
    PlayerController& r = p();
    r.Duck();
    EXPECT_TRUE(r.isDodging);
    EXPECT_FLOAT_EQ(r.rotation, 60.0f);
    fx.Step(6);  // 0.1 s: a tap
    r.ReleaseDuck();
    fx.StepSeconds(0.9);
    EXPECT_FLOAT_EQ(r.rotation, 60.0f);
    fx.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(r.rotation, 0.0f);
    EXPECT_TRUE(r.isDodging);  // easing back upright
    fx.StepSeconds(0.35);
    EXPECT_FALSE(r.isDodging);

    r.Duck();  // a hold lasts while held and eases back after release
    fx.StepSeconds(1.5);
    EXPECT_FLOAT_EQ(r.rotation, 60.0f);
    r.ReleaseDuck();
    EXPECT_FLOAT_EQ(r.rotation, 0.0f);
    fx.StepSeconds(0.35);
    EXPECT_FALSE(r.isDodging);
}

// Letting go of the brake on the ground zeroes the forward speed. In the air the brake carries on
// past zero into reverse: after 15 drive steps (0.3 s) the bike is moving backward, and after 45
// (0.9 s) it sits exactly at the limit of -maxBreakingSpeed.
TEST_F(RaceTest, BrakeReleaseStopsTheBikeAndTheAirBrakeRollsBack) {
    PlayerController& r = p();
    fx.StepSeconds(1.0);
    ASSERT_GT(r.velocity.x, 1.0f);
    r.Break();
    fx.Step(10);
    EXPECT_TRUE(r.isBreaking);
    r.DoneBreaking();
    EXPECT_FLOAT_EQ(r.velocity.x, 0.0f);

    r.Jump();
    fx.Step(2);
    r.Break();
    for (int i = 0; i < 15; ++i) r.DriveStep(0.02f);
    EXPECT_TRUE(r.isGoingBackward);
    EXPECT_LT(r.velocity.x, 0.0f);
    EXPECT_GE(r.velocity.x, -r.maxBreakingSpeed);
    for (int i = 0; i < 30; ++i) r.DriveStep(0.02f);
    EXPECT_FLOAT_EQ(r.velocity.x, -r.maxBreakingSpeed);
}

TEST_F(RaceTest, FullTankFlashOnlyForThePlayerAndTheBoss) {
    struct Case {
        const char* what;
        bool flashes;
    };
    PlayerController& r = p();
    r.throttleValue = r.maxThrottleValue;
    r.SpeedUp();
    EXPECT_TRUE(r.flashPS->isPlaying());
    r.ReleaseSpeedUp();

    BotController* bot = arena().bots.front();
    // Puts the bot in a state where SpeedUp starts a fresh boost: on the ground, tank full, not
    // already boosting. A press in the air could be held back until landing, and then a missing
    // flash would prove nothing.
    bot->isGround = true;
    bot->throttleValue = bot->maxThrottleValue;
    bot->isThrottling = false;
    // Clears particles left from earlier, so isPlaying reflects just the SpeedUp call that
    // follows.
    bot->flashPS->Stop(true, engine::ParticleSystem::StopMode::StopEmittingAndClear);
    bot->SpeedUp();
    EXPECT_FALSE(bot->flashPS->isPlaying());
    bot->ReleaseSpeedUp();
    bot->isBoss = true;
    // Filled again because the flash needs a completely full tank. Without this a missing flash
    // could be blamed on the fuel instead of the boss flag.
    bot->throttleValue = bot->maxThrottleValue;
    bot->SpeedUp();
    EXPECT_TRUE(bot->flashPS->isPlaying());
    bot->ReleaseSpeedUp();

    r.throttleValue = r.maxThrottleValue * 0.99f;  // not exactly full: no flash
    r.flashPS->Stop(true, engine::ParticleSystem::StopMode::StopEmittingAndClear);
    r.SpeedUp();
    EXPECT_FALSE(r.flashPS->isPlaying());
}

// Nitro starts the boost itself and sets slowRatio to 2, which multiplies the boosted top speed.
// ReleaseSpeedUp doesn't end it; when it runs out, slowRatio returns to 1 and the boost stops as
// well.
TEST_F(RaceTest, NitroDoublesTheBoostedTopSpeedAndIgnoresRelease) {
    PlayerController& r = p();
    r.UseBooster(5);
    EXPECT_TRUE(r.isNitroing);
    EXPECT_FLOAT_EQ(r.slowRatio, 2.0f);
    r.ReleaseSpeedUp();
    EXPECT_TRUE(r.isThrottling);
    // Three seconds of drive steps are enough to reach top speed. They don't use up the nitro,
    // while the 2.2 s of scene time below do.
    for (int i = 0; i < 150; ++i) r.DriveStep(0.02f);
    EXPECT_NEAR(r.velocity.x, r.maxSpeed * r.maxThrottleRatio * 2.0f, 0.01f);
    fx.StepSeconds(2.2);
    EXPECT_FALSE(r.isNitroing);
    EXPECT_FLOAT_EQ(r.slowRatio, 1.0f);
    EXPECT_FALSE(r.isThrottling);
}

TEST_F(RaceTest, AFinishedRiderCoastsAndIgnoresGasBrakeAndStatus) {
    PlayerController& r = p();
    fx.StepSeconds(1.0);
    const float v = r.velocity.x;
    // StopBike comes before the burn and the brake, so both reach a rider who has already
    // finished. Neither may change the coasting, the health or the burn count.
    r.StopBike();
    r.throttleValue = 0.0f;
    r.Burn(5.0f);
    r.Break();
    const float health = r.currentHealth;
    r.DriveStep(0.02f);
    // Coasting takes a small fixed amount off the speed each step. With an acceleration of 230
    // that is 0.02 * 0.02 * 230 / 5 = 0.0184, so a bike at 3 units per second needs about 163
    // steps to stop, well inside the loop's 2000.
    EXPECT_NEAR(r.velocity.x, v - 0.02f * 0.02f * r.accelerationVel / 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(r.throttleValue, 0.0f);
    for (int i = 0; i < 2000 && r.velocity.x > 0.0f; ++i) r.DriveStep(0.02f);
    EXPECT_FLOAT_EQ(r.velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(r.currentHealth, health);
    EXPECT_EQ(r.burnCount, 5);
}

TEST_F(RaceTest, TheFigureRidesInOnePieceWithTheBikeAndFallsLimpOnDeath) {
    PlayerController& r = p();
    ASSERT_TRUE(r.IsFigureHeld());
    // Where each part sits, seen from the bike.
    auto seated = [&] {
        std::vector<engine::Vector2> at;
        const engine::Transform& bike = *r.GetBody();
        for (engine::Transform* part : r.parts.figureParts) {
            at.push_back(bike.InverseTransformPoint(part->position()).xy());
        }
        return at;
    };
    const std::vector<engine::Vector2> pose = seated();
    auto expectPose = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::vector<engine::Vector2> now = seated();
        for (size_t i = 0; i < pose.size(); ++i)
            EXPECT_NEAR(engine::Vector2::Distance(now[i], pose[i]), 0.0f, 1e-3f) << i;
        // Compares the physics bodies with the drawn parts: the angle from bike to torso must be
        // the same in both. DeltaAngle wraps the difference, so whole turns don't count.
        EXPECT_NEAR(Mathf::DeltaAngle(r.GetRB()->rotation(), r.GetStickmanRB()->rotation()),
                    Mathf::DeltaAngle(r.GetBody()->rotation(), r.parts.Part(FigurePart::Body)->rotation()),
                    1e-2f);
    };
    fx.StepSeconds(0.5);
    expectPose("riding");
    r.Jump();
    fx.StepSeconds(0.3);
    expectPose("in the air");
    ASSERT_TRUE(fx.StepUntil([&] { return r.isGround; }, 150));
    r.Duck();
    fx.StepSeconds(0.4);
    EXPECT_GT(r.GetRB()->rotation(), 30.0f);
    expectPose("ducking");
    r.ReleaseDuck();
    fx.StepSeconds(0.5);
    r.OnKnockBack(true);
    fx.StepSeconds(0.3);
    expectPose("knocked back");

    // A limb is hit where it is drawn, as a hit on the rider's side, in life and in death.
    auto* physics = fx.scene().GetSystem<engine::PhysicsWorld>();
    auto forearm = [&] {
        const engine::Transform* hand = r.parts.Part(FigurePart::HandFront);
        // The offset is in the hand's local frame, so the probe point follows the limb through any
        // pose.
        return hand->TransformPoint({0.0f, -0.13f, 0.0f}).xy();
    };
    const uint32_t ragdoll = GameLayers::Bit(GameLayers::Ragdoll);
    engine::Collider2D* arm = physics->OverlapPoint(forearm(), ragdoll);
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->gameObject()->tag, "Player");

    r.Dead();
    EXPECT_TRUE(r.isDead);
    EXPECT_FALSE(r.IsFigureHeld());
    arm = physics->OverlapPoint(forearm(), ragdoll);
    ASSERT_NE(arm, nullptr);
    // A limb's own box again (the far hand lies just behind the near one).
    EXPECT_NE(std::find(r.parts.limbColliders.begin(), r.parts.limbColliders.end(), arm),
              r.parts.limbColliders.end());
    // A ragdoll now: every joint of the figure holds it together.
    for (engine::Transform* part : r.parts.figureParts) {
        // Parts without a hinge are skipped; those that have one must have it switched on.
        if (auto* joint = part->gameObject()->GetComponent<engine::HingeJoint2D>()) {
            EXPECT_TRUE(joint->isJointActive()) << part->gameObject()->name;
        }
    }
    // The height is kept from the moment of death, while the x used below is read after the fall.
    // The torso's distance is therefore measured from where the bike is along the track, at its
    // old height.
    const float bikeY = r.BodyPosition().y;
    fx.StepSeconds(1.5);
    // The thrown figure has come well away from the bike, and out of its riding pose.
    const engine::Vector2 torso = r.GetStickmanRB()->position();
    EXPECT_GT((torso - engine::Vector2{r.BodyPosition().x, bikeY}).Magnitude(), 1.5f);
    const engine::Vector2 head = r.parts.Part(FigurePart::Head)->position().xy();
    EXPECT_LT(engine::Vector2::Distance(head, torso), 1.0f);  // still in one piece
}

// Acceleration is 225 + 5 per speed level, capped at 270 from level 9. The boost ratio is 1.58 +
// 0.02 per level, capped at 1.9 from level 16. Level 12 lies between the two caps: acceleration
// stays at 270 while the ratio is 1.58 + 0.24 = 1.82.
TEST(PlayerSetUp, AccelerationAndBoostRatioFollowTheSpeedLevel) {
    struct Case {
        int speedLevel;
        float acceleration;
        float ratio;
    };
    const Case cases[] = {{1, 230.0f, 1.6f},  {2, 235.0f, 1.62f}, {9, 270.0f, 1.76f}, {12, 270.0f, 1.82f},
                          {16, 270.0f, 1.9f}, {20, 270.0f, 1.9f}, {0, 225.0f, 1.58f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speedLevel);
        GameFixture::Options o;
        o.prepareProfile = [&](engine::SettingsStore& s) {
            // The stored level stops at 15, so the higher levels are written straight to the
            // rider's property below. SetUp must run after that write, since it derives the values
            // from the property.
            s.SetInt("Level_Speed", std::min(c.speedLevel, 15));
        };
        GameFixture fx(o);
        PlayerController& p = *PlayerController::Instance;
        p.property.levelOfSpeed = c.speedLevel;
        p.SetUp({0, 0, 0}, "Enemy");
        EXPECT_FLOAT_EQ(p.accelerationVel, c.acceleration);
        EXPECT_NEAR(p.maxThrottleRatio, c.ratio, 1e-5f);
        EXPECT_FLOAT_EQ(p.throttleValue, 0.0f);
        EXPECT_FLOAT_EQ(p.currentHealth, static_cast<float>(p.property.healthTotal()));
    }
}

// Once the camera arrives it switches itself inactive and its x stays fixed, even though the race
// goes on for another half second.
TEST_F(RaceTest, CameraArrivesBeforeTheGoalAndThenOnlyFollowsHeight) {
    CameraFlow& cam = *CameraFlow::Instance;
    const float goal = arena().GetGoalDistance();
    // Put the player just short of the arrival line and let it ride across.
    const float x0 = goal - 10.0f;
    // The start height comes from the level's own surface at that x, plus a small gap, so the bike
    // is set down on the track and not inside it.
    const float ground = LevelBuilder::SurfaceY(GameFixture::Content()->levels.levels[0].rounds[0], x0);
    p().SetPosition({x0, ground + 0.1f, 0.0f});
    ASSERT_TRUE(fx.StepUntil([&] { return cam.didArrive; }, 60 * 10));
    EXPECT_FALSE(cam.isActive);
    EXPECT_GT(cam.transform()->localPosition().x, goal - 7.19f - 0.5f);
    const float x = cam.transform()->localPosition().x;
    fx.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(cam.transform()->localPosition().x, x);
}

TEST_F(RaceTest, ZoomOutThenResetReturnsExactlyToTheDefaultSize) {
    CameraFlow& cam = *CameraFlow::Instance;
    engine::Camera* camera = cam.cam;
    cam.ZoomOut();
    // The zoom is checked with a tolerance on the way out, but after the reset the size must equal
    // 4.2. The easing back therefore has to finish on the value itself, not merely near it.
    fx.StepSeconds(1.5);
    EXPECT_NEAR(camera->orthographicSize, cam.defaultCamSize + 0.8f, 0.06f);
    cam.ResetZoom();
    ASSERT_TRUE(fx.StepUntil([&] { return !cam.canZoom; }, 60 * 5));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 4.2f);
}

// Doesn't use the race fixture, because that waits until the countdown is over and the camera's
// waiting state would be gone.
TEST(CameraFollow, WaitsAtTheStartAndPlacesTheRigForTheRound) {
    GameFixture fx;
    CameraFlow& cam = *CameraFlow::Instance;
    GameController::Instance->SetUp(1, false, false);
    ASSERT_TRUE(fx.StepUntil([] { return PlayerController::Instance->gameObject()->activeSelf(); }, 200));
    fx.Step(10);
    // The player stands behind the start (x + offset.x <= 0 during the countdown): nothing moves.
    PlayerController::Instance->SetPosition({-3.0f, 0.2f, 0.0f});
    fx.Step(1);
    const engine::Vector3 before = cam.transform()->localPosition();
    fx.Step(20);
    EXPECT_EQ(cam.transform()->localPosition(), before);
    // Following for round 2 moves the rig at once, without a frame step: 40 units below the usual
    // offset, with the horizontal offset cleared.
    cam.Follow(PlayerController::Instance->GetRB(), nullptr, 2);
    EXPECT_FLOAT_EQ(cam.transform()->localPosition().y, cam.offset.y - 40.0f);
    EXPECT_FLOAT_EQ(cam.offset.x, 0.0f);
    // A shake whose first argument is zero must leave the camera's own transform untouched. That
    // transform is separate from the rig's, which Follow moves.
    cam.Shake(0.0f, 1.0f);
    const engine::Vector3 camBefore = cam.camTransform->localPosition();
    fx.Step(5);
    EXPECT_EQ(cam.camTransform->localPosition(), camBefore);
}

TEST_F(RaceTest, ADuckTiltsTheBikeItselfAndKeepsItsPace) {
    PlayerController& r = p();
    Ground({{-50, 100}, {400, 100}});
    fx.Step(1);
    r.SetPosition({0.0f, 100.05f, 0.0f});
    ASSERT_TRUE(fx.StepUntil([&] { return r.velocity.x > 2.9f; }, 120));
    fx.StepSeconds(0.5);
    const float x0 = r.BodyPosition().x;
    // Distance from the torso to the handle. A distance doesn't change when the whole bike turns,
    // so a difference means the rider slid on the bike.
    auto torsoToGrip = [&] {
        return (r.GetStickmanRB()->position() - r.parts.handle->position().xy()).Magnitude();
    };
    const float upright = torsoToGrip();
    r.Duck();
    float lowest = 90.0f;
    for (int frame = 0; frame < 90; ++frame) {  // held for 1.5 s
        fx.Step(1);
        // The first 30 frames are left out because the bike is still swinging up. After that the
        // smallest angle counts, so even a brief sag below the hold angle is caught.
        if (frame >= 30) lowest = std::min(lowest, r.GetRB()->rotation());
    }
    // Tilted nose-up for real, the rear wheel still on the road, and no ground lost to
    // riding upright for the same time (4.5 units at 3 units per second).
    EXPECT_GT(lowest, 55.0f);
    EXPECT_LT(r.GetRB()->rotation(), 61.0f);
    // The wheel's centre rides 0.28 above the road at y = 100. A higher reading would mean the
    // tilt had lifted the wheel off the ground.
    EXPECT_NEAR(r.wheelRB->position().y, 100.0f + 0.28f, 0.06f);
    EXPECT_GT(r.BodyPosition().x - x0, 4.2f);
    // The rider holds on: the torso keeps its place on the tilted bike.
    EXPECT_NEAR(torsoToGrip(), upright, 0.05f);
    r.ReleaseDuck();
    fx.StepSeconds(0.5);
    EXPECT_NEAR(r.GetRB()->rotation(), 0.0f, 1.0f);
    EXPECT_NEAR(r.BodyPosition().y, 100.05f, 0.05f);
}

TEST_F(RaceTest, LandingIsFoundOnEverySlopeATrackCanHave) {
    PlayerController& r = p();
    const float seated = Mathf::DeltaAngle(r.GetRB()->rotation(), r.GetStickmanRB()->rotation());
    for (float slope : {0.0f, 10.0f, 20.0f, 25.0f, 30.0f, 35.0f, 40.0f, 45.0f}) {
        for (float dir : {1.0f, -1.0f}) {
            SCOPED_TRACE(std::string(dir > 0 ? "climb " : "descent ") + std::to_string(slope));
            const float rise = dir * std::tan(slope * 3.14159265f / 180.0f);
            // Flat up to x = 0, then a straight slope to x = 60. For a 45 degree climb the rise is
            // 1 and the track ends at y = 160; for the descent it is -1 and ends at y = 40. The
            // rider starts at x = 6, 0.6 above the surface, which is 106.6 and 94.6.
            engine::GameObject* g = Ground({{-50, 100}, {0, 100}, {60, 100 + 60 * rise}});
            fx.Step(1);
            r.SetUp({6.0f, 100.0f + 6.0f * rise + 0.6f, 0.0f}, "Enemy");
            r.Ready();
            // Dropped onto the slope it finds its footing; it jumps and lands on the slope
            // ahead of it.
            EXPECT_TRUE(fx.StepUntil([&] { return r.isGround; }, 120));
            // The checks use EXPECT and this guard instead of ASSERT, so one bad slope doesn't end
            // the test: its track is still removed and the remaining slopes still run.
            if (r.isGround) {
                fx.StepSeconds(0.3);
                r.Jump();
                EXPECT_TRUE(fx.StepUntil([&] { return r.isGround; }, 150));
                EXPECT_FLOAT_EQ(r.GetRB()->gravityScale, 1.0f);
                const float x = r.BodyPosition().x;
                EXPECT_NEAR(r.BodyPosition().y, 100.0f + x * rise, 0.8f);  // on the slope, not above it
                // The bike rides on level and the rider stays seated, whatever the landing did.
                fx.StepSeconds(0.5);
                EXPECT_NEAR(r.GetRB()->rotation(), 0.0f, 1.0f);
                EXPECT_NEAR(Mathf::DeltaAngle(r.GetRB()->rotation(), r.GetStickmanRB()->rotation()), seated,
                            25.0f);
                r.Jump();
                EXPECT_FALSE(r.isGround);
                EXPECT_FLOAT_EQ(r.GetRB()->velocity().y, r.jumpPower);
            }
            fx.scene().DestroyImmediate(g);
        }
    }
}

// Adding 360 degrees leaves each part looking the same but puts its raw angle a full turn away
// from the bike's. A weld that compared raw angles would try to unwind that turn and throw the
// bike over.
TEST_F(RaceTest, PartsWeldedToTheBikeComeBackFromAWholeTurnWithoutWrenchingIt) {
    // A wreck spins its welded parts (handle, weapon holders) whole turns round with the
    // bike, and a new life's teleport keeps a body's winding: the bike must still ride
    // level, not stand on end while its welds fight a full turn.
    PlayerController& r = p();
    std::vector<engine::Rigidbody2D*> welded;
    for (engine::Transform* t : {r.parts.handle, r.parts.weaponHolders[0], r.parts.weaponHolders[1]}) {
        // A holder may be null or have no body of its own, so such parts are skipped. The check
        // below makes sure at least one welded body was found, otherwise the test would pass
        // without testing anything.
        if (t == nullptr) continue;
        if (auto* body = t->gameObject()->GetComponent<engine::Rigidbody2D>()) welded.push_back(body);
    }
    ASSERT_FALSE(welded.empty());
    for (engine::Rigidbody2D* body : welded) body->SetRotation(body->rotation() + 360.0f);
    const float y = r.BodyPosition().y;
    float worstTilt = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Physics(1);
        // The worst tilt over the whole run is kept, so a short wrench that settles again still
        // fails. Each pass is two frames, about two seconds in all.
        worstTilt = std::max(worstTilt, std::fabs(engine::Mathf::DeltaAngle(0.0f, r.GetRB()->rotation())));
    }
    EXPECT_LT(worstTilt, 5.0f);
    EXPECT_NEAR(r.BodyPosition().y, y, 0.5f);
    // Raw angles are compared here on purpose, without DeltaAngle: a body still a whole turn away
    // from the bike would be 360 off and fail.
    for (engine::Rigidbody2D* body : welded) EXPECT_NEAR(body->rotation(), r.GetRB()->rotation(), 5.0f);
}
