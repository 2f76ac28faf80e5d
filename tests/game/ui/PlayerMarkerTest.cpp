/*
 * Checks the rider markers of the race HUD: the mark on the progress bar, the distance text, and
 * the indicator at the screen's edge for riders out of view. Two tests feed UpdatePosition
 * directly with tables of positions, which pins down the limits exactly. The others move real
 * riders in a started level and step the game, so that the HUD hands out, updates and orders the
 * markers itself. Anything read as drawn needs the layout brought up to date first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "HudFixture.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "game/riders/BotController.hpp"
#include "game/ui/PlayerMarker.hpp"

namespace {

using game::BotController;
using game::PlayerMarker;
using hud_testing::HudFixture;

// The indicator of `marker` as drawn now, in canvas units.
engine::RectF Indicator(HudFixture& h, const PlayerMarker& marker) {
    // The rectangle is a result of layout, so reading it without this call could give the place
    // from before the last update.
    h.ui().EnsureLayout();
    return engine::RectTransform::Of(marker.belowObj)->drawnRect();
}

bool InsideTheScreen(const engine::RectF& r) {
    return r.x >= 0.0f && r.y >= 0.0f && r.x + r.w <= 1920.0f && r.y + r.h <= 1080.0f;
}

}  // namespace

TEST(PlayerMarker, TheEdgeIndicatorFollowsTheViewAndTheRound) {
    HudFixture h;
    h.Start(3);
    h.fx.Step(1);
    PlayerMarker& marker = *h.hud().marks[1];  // a bot's
    const float half = 8.5f;                   // exact in floats, as the edge case is
    const engine::Vector3 camera{100.0f, 3.0f, 0.0f};
    struct Case {
        const char* what;
        float x;
        int round;
        int side;
    };
    const Case cases[] = {
        {"in view", 100.0f, 0, 0},
        {"behind by exactly the half-width", 100.0f - half, 0, 0},
        {"a unit more behind", 100.0f - half - 1.0f, 0, -1},
        {"far behind", 20.0f, 0, -1},
        {"far ahead", 180.0f, 0, 1},
        {"behind, in another round", 20.0f, 1, 0},
        {"ahead, in another round", 180.0f, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        marker.UpdatePosition(camera, half, {c.x, 3.0f, 0.0f}, 400.0f, c.round, 30.0f, 0);
        EXPECT_EQ(marker.belowObj->activeSelf(), c.side != 0);
        EXPECT_EQ(marker.indicatorSide(), c.side);
        if (c.side == 0) continue;
        const engine::RectF r = Indicator(h, marker);
        EXPECT_TRUE(InsideTheScreen(r)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
        // The indicator must hug the edge on its side: it starts within 40 units of the left edge,
        // or ends within 40 units of the right one, as 1920 - 40 = 1880.
        if (c.side < 0) EXPECT_LT(r.x, 40.0f);
        if (c.side > 0) EXPECT_GT(r.x + r.w, 1880.0f);
    }
}

// The bar position is the rider's share of the track: at 100 of 400 it is a quarter of the bar,
// 362.5. Positions before the start or past the goal are held at the bar's ends. The distance is
// cut to whole metres, not rounded, so 12.9 shows as 12m and 99.99 as 99m.
TEST(PlayerMarker, BarPositionAndDistanceText) {
    HudFixture h;
    h.Start(3);
    PlayerMarker& marker = *h.hud().marks[1];
    const engine::Vector3 camera{0.0f, 0.0f, 0.0f};
    struct Case {
        float x;
        float dist;
        float barX;
        const char* text;
    };
    const Case cases[] = {
        {-3.0f, 12.9f, 0.0f, "12m"},  // before the start line: at the bar's start
        {100.0f, 0.4f, 362.5f, "0m"},
        {400.0f, 7.0f, PlayerMarker::kBarWidth, "7m"},
        {480.0f, 99.99f, PlayerMarker::kBarWidth, "99m"},  // past the goal: at the bar's end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        marker.UpdatePosition(camera, 8.3f, {c.x, 0.0f, 0.0f}, 400.0f, 0, c.dist, 0);
        EXPECT_FLOAT_EQ(marker.pos.x, c.barX);
        EXPECT_FLOAT_EQ(marker.topTransform->anchoredPosition().x, c.barX);
        EXPECT_EQ(marker.distanceText->text(), c.text);
    }
}

TEST(PlayerMarker, RidersOutOfViewShowAtTheEdgesWithoutCoveringOneAnother) {
    HudFixture h;
    game::ArenaLevelMap& m = h.Start(4);
    ASSERT_GE(m.bots.size(), 2u);
    m.GenBoss();
    h.fx.Step(3);
    ASSERT_NE(m.boss, nullptr);
    const engine::Vector3 p = h.player().BodyPosition();
    // Two bots far behind at the same height, the boss far ahead.
    m.bots[0]->SetPosition({p.x - 40.0f, p.y, 0.0f});
    m.bots[1]->SetPosition({p.x - 45.0f, p.y, 0.0f});
    m.boss->SetPosition({p.x + 60.0f, p.y, 0.0f});
    h.fx.Step(2);
    const PlayerMarker* a = m.bots[0]->marker;
    const PlayerMarker* b = m.bots[1]->marker;
    const PlayerMarker* c = m.boss->marker;
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->indicatorSide(), -1);
    EXPECT_EQ(b->indicatorSide(), -1);
    EXPECT_EQ(c->indicatorSide(), 1);
    const engine::RectF ra = Indicator(h, *a);
    const engine::RectF rb = Indicator(h, *b);
    for (const engine::RectF& r : {ra, rb, Indicator(h, *c)}) EXPECT_TRUE(InsideTheScreen(r));
    // Both bots are behind at the same height, so their indicators would want the same spot. One
    // must end at or above the place where the other begins, whichever of them was moved.
    EXPECT_TRUE(ra.y + ra.h <= rb.y || rb.y + rb.h <= ra.y) << "the two behind overlap";
    // The name and the distance show on the indicator, not a name tag over the bike.
    const std::vector<HudFixture::Painted> texts = h.Texts();
    int names = 0;
    // Counts the painted texts that equal the bot's name. Exactly one is expected: zero would mean
    // the indicator lacks it, two that a tag over the bike is drawn as well.
    for (const HudFixture::Painted& t : texts) names += t.text == m.bots[0]->info.name ? 1 : 0;
    EXPECT_EQ(names, 1);

    // A bot in a later round than the player: no marker at all.
    m.boss->currentRound = 1;
    h.fx.Step(2);
    EXPECT_FALSE(c->IsActive());
    EXPECT_FALSE(c->belowObj->activeSelf());
}

// All riders are put on one spot of the bar, where the paint order decides which mark is visible.
// Going from level 4 to level 3 in one fixture checks that the order still holds when the HUD is
// set up a second time.
TEST(PlayerMarker, ThePlayersMarkIsDrawnOverEveryBotsLevelAfterLevel) {
    HudFixture h;
    for (int level : {4, 3}) {
        SCOPED_TRACE(level);
        game::ArenaLevelMap& m = h.Start(level);
        const engine::Vector3 p = h.player().BodyPosition();
        for (BotController* bot : m.bots) bot->SetPosition(p);  // all on one spot of the bar
        h.fx.Step(2);
        const PlayerMarker* mine = h.player().marker;
        ASSERT_NE(mine, nullptr);
        EXPECT_TRUE(mine->isPlayer());
        h.ui().EnsureLayout();
        const auto painted = [](const PlayerMarker* marker) {
            return engine::RectTransform::Of(marker->topMarkImg->gameObject())->paintIndex();
        };
        for (const BotController* bot : m.bots) {
            ASSERT_NE(bot->marker, nullptr);
            EXPECT_FALSE(bot->marker->isPlayer());
            EXPECT_GT(painted(mine), painted(bot->marker)) << bot->info.name;
            // Shows that the marks really do lie on top of each other; otherwise the paint order
            // above would not matter. The tolerance leaves room for the two steps ridden since the
            // bots were placed.
            EXPECT_NEAR(mine->pos.x, bot->marker->pos.x, 1.0f);
        }
        // The level is closed and given half a second to go away before the next Start.
        game::GameController::Instance->Close();
        h.fx.StepSeconds(0.5);
    }
}

TEST(PlayerMarker, AKilledRidersMarkerGoesToTheNextRider) {
    HudFixture h;
    game::ArenaLevelMap& m = h.Start(4);
    BotController* first = m.bots[0];
    // Kept in a variable of its own because the rider's pointer is cleared when it dies. The same
    // object must then turn up on the boss, which shows that markers are reused and belong to no
    // single rider.
    PlayerMarker* marker = first->marker;
    ASSERT_NE(marker, nullptr);
    first->Dead();
    h.fx.Step(1);
    EXPECT_FALSE(marker->IsActive());
    EXPECT_EQ(first->marker, nullptr);
    m.GenBoss();
    h.fx.Step(2);
    ASSERT_NE(m.boss, nullptr);
    EXPECT_EQ(m.boss->marker, marker);
    EXPECT_TRUE(marker->IsActive());
}
