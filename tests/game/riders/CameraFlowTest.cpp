/*
 * Rides the bike through a race and checks what the camera shows of it. The first test lets the
 * autopilot take three tracks; after each frame in which the ride is being followed, it turns the
 * camera's position into a rectangle, casts rays down through it to find ground and compares it
 * with the bike's position. Misses are counted and judged after the ride. The second test checks
 * the camera's size and height on flat ground. Both reach the game through its Instance pointers,
 * so the fixture has to be built first.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/app/GameContent.hpp"
#include "game/app/GameLayers.hpp"
#include "game/app/RaceRunner.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/riders/CameraFlow.hpp"
#include "game/riders/PlayerController.hpp"
#include "support/GameFixture.hpp"

using namespace game;
using testing_support::GameFixture;

namespace {

struct View {
    float left, right, bottom, top;
};

// The camera's position is the middle of the view and HalfExtents reaches from there to an edge: x
// 10 with a half width of 8 gives left 2 and right 18.
View ViewOf(const CameraFlow& flow) {
    const engine::Vector3 c = flow.cam->transform()->position();
    const engine::Vector2 half = flow.cam->HalfExtents();
    return {c.x - half.x, c.x + half.x, c.y - half.y, c.y + half.y};
}

// Some track shows in the view: a column of the view, looked down from its top,
// meets ground before it reaches a sliver above the bottom edge.
bool GroundInView(engine::PhysicsWorld& physics, const View& v) {
    // Seventeen columns, both side edges included; ground under a single one is enough.
    for (int i = 0; i <= 16; ++i) {
        const float x = v.left + (v.right - v.left) * static_cast<float>(i) / 16.0f;
        if (physics.Raycast(engine::Vector2{x, v.top}, engine::Vector2{0.0f, -1.0f}, v.top - v.bottom - 0.2f,
                            GameLayers::GroundMask()))
            return true;
    }
    return false;
}

}  // namespace

TEST(CameraFraming, EveryJumpOfATrackKeepsTheRiderAndTheGroundInView) {
    // The autopilot rides each track alone; levels with kickers over pits and drops.
    for (int level : {2, 10, 23}) {
        SCOPED_TRACE(level);
        GameFixture::Options o;
        o.seed = 7;
        o.startLevel = level;
        o.autoplay = true;
        // With the upgrades a player has by then: late traps are made for them.
        const std::shared_ptr<const GameContent> content = GameFixture::Content();
        // The lambda holds content by reference, so content is declared before the fixture and
        // outlives it.
        o.prepareProfile = [&content, level](engine::SettingsStore& store) {
            content->upgrades.StoreReachedBy(store, level, static_cast<int>(content->levels.levels.size()));
        };
        GameFixture fx(o);
        for (LevelMap* map : GameController::Instance->levelManager->maps[0]) {
            auto* arena = dynamic_cast<ArenaLevelMap*>(map);
            arena->totalBot = arena->totalFirstBot = 0;
            arena->haveBoss = false;
        }
        RaceRunner runner(fx.world(), level, 7);
        engine::PhysicsWorld& physics = *fx.scene().GetSystem<engine::PhysicsWorld>();
        const CameraFlow& flow = *CameraFlow::Instance;
        const PlayerController& p = *PlayerController::Instance;
        int followed = 0;
        int noGround = 0;
        int riderOut = 0;
        float highest = 0.0f;
        while (!runner.isDone() && runner.frames() < 60 * 60 * 5) {
            runner.Frame();
            // Frames before the start and after the finish are not judged.
            if (!flow.isActive || !p.isActive || p.isFinished) continue;
            ++followed;
            const View v = ViewOf(flow);
            const engine::Vector2 bike = p.GetRB()->position();
            if (!GroundInView(physics, v)) ++noGround;
            // The 1.9 leaves room for the rider above the bike's position: with the view's top at
            // 10, a bike at 8.2 already counts as out.
            if (bike.y + 1.9f > v.top || bike.y < v.bottom) ++riderOut;
            // The ray starts half a unit up so that it begins above the ground the bike stands on.
            // Over a pit with nothing within 30 units the height is not measured.
            const engine::RaycastHit2D below = physics.Raycast(
                bike + engine::Vector2{0.0f, 0.5f}, {0.0f, -1.0f}, 30.0f, GameLayers::GroundMask());
            if (below) highest = std::max(highest, bike.y - below.point.y);
        }
        EXPECT_EQ(runner.Report().outcome, "win");
        EXPECT_GT(highest, 6.0f);  // the track does have high jumps
        // Guards the two zero counts below, which would also hold if no frame had been judged.
        EXPECT_GT(followed, 1000);
        EXPECT_EQ(noGround, 0);
        EXPECT_EQ(riderOut, 0);
    }
}

TEST(CameraFraming, OnTheGroundTheViewIsThePlainFollow) {
    GameFixture fx;
    GameController::Instance->SetUp(1, false, false);
    ASSERT_TRUE(fx.StepUntil([] { return PlayerController::Instance->isActive; }, 60 * 8));
    fx.StepSeconds(3.0);  // on the flat start of level 1
    const CameraFlow& flow = *CameraFlow::Instance;
    const PlayerController& p = *PlayerController::Instance;
    EXPECT_FLOAT_EQ(flow.cam->orthographicSize, flow.defaultCamSize);
    EXPECT_NEAR(flow.transform()->position().y, p.GetRB()->position().y + flow.offset.y, 0.05f);
}
