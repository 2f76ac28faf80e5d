#include <gtest/gtest.h>

#include "HudFixture.hpp"
#include "engine/render/RenderSystem.hpp"
#include "game/ui/TouchControls.hpp"
#include "support/allocation/AllocationCounter.hpp"

namespace {

using hud_testing::HudFixture;

}  // namespace

// The HUD of a race in full swing (the bars and counters changing, markers and name
// tags moving, a touch control held) is updated and drawn every frame without a heap
// allocation once warm.
TEST(HudAllocation, ARaceFrameOfTheHudAllocatesNothingOnceWarm) {
    HudFixture h;
    h.Start(4);
    h.Tap({960, 520});
    h.Press(1, h.Center(h.hud().touchControls->buttons[game::TouchControls::Boost]));
    engine::RenderSystem& render = h.fx.world().render();
    game::GameUI& ui = h.hud();
    for (int i = 0; i < 300; ++i) {
        h.fx.Step(1);
        render.BuildFrame();
    }
    long hud = 0;
    for (int i = 0; i < 120; ++i) {
        h.fx.Step(1);
        // The HUD's own work of that frame once more, counted on its own (the race's
        // sounds and effects have budgets of their own).
        const testing_support::AllocationCounter mine;
        ui.UpdateMark();
        ui.Update();
        ui.LateUpdate();
        ui.touchControls->Update();
        render.BuildFrame();
        hud += mine.count();
    }
    EXPECT_EQ(hud, 0);
}
