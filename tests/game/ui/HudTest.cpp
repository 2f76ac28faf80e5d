/*
 * Follows the HUD through whole stretches of a race: the boss warning, the end banners, the result
 * panel, the health bar and the bots' name tags. HudTest brings a level to its running state, and
 * the tests then force events such as a boss, a death or a last goal, step the game and read back
 * the render system's draw list. What counts is what was painted in a frame, so several tests
 * check frame after frame to catch a text that flashes up only briefly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/RenderSystem.hpp"
#include "game/app/GameWorld.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/Controller.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/Goal.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/ui/GameUI.hpp"
#include "game/ui/HudPainter.hpp"
#include "game/ui/MessagePanel.hpp"
#include "support/GameFixture.hpp"

namespace {

using namespace game;
using testing_support::GameFixture;

// Owns a copy of the text, so a list of these can be kept while further frames are drawn. The size
// is needed to work out where a tag's upper edge lies.
struct Painted {
    std::string text;
    engine::Vector2 at;
    float size;
};

// What the HUD painted on the canvas in a frame drawn now, in paint order.
std::vector<Painted> CanvasTexts(GameFixture& fx) {
    // Builds a frame without stepping the game, so repeated calls look at the same moment of the
    // race.
    engine::RenderSystem& render = fx.world().render();
    render.BuildFrame();
    std::vector<Painted> out;
    const engine::DrawList& list = render.drawList();
    for (const engine::DrawList::Command& c : list.commands()) {
        if (c.kind == engine::DrawList::Command::Kind::Text && c.space == engine::RenderSpace::Canvas)
            out.push_back({std::string(list.TextOf(c)), c.position, c.style.size});
    }
    return out;
}

// Compares whole texts. The ending test needs this: the banner "YOU WON" must be absent while the
// panel's title "YOU WON!" is present.
bool Shows(const std::vector<Painted>& texts, const std::string& text) {
    for (const Painted& t : texts) {
        if (t.text == text) return true;
    }
    return false;
}

const char* const kBanners[] = {"YOU WON", "GAME OVER", "BOSS INCOMING!", "FINAL LAP", "TUTORIAL"};

// A level under way, its countdown over.
class HudTest : public testing::Test {
public:
    // Levels count from 1 but the maps from 0. The level has to be an ArenaLevelMap, as the cast
    // is dereferenced unchecked. Waiting for the home screen first lets a test call this again
    // after closing a race.
    ArenaLevelMap& Start(int level) {
        auto& m = *dynamic_cast<ArenaLevelMap*>(
            GameController::Instance->levelManager->maps[0][static_cast<size_t>(level - 1)]);
        m.canGen = false;
        EXPECT_TRUE(fx.StepUntil([] { return Controller::Instance->isHome; }, 60 * 5));
        Controller::Instance->PlayChallenge(level - 1);  // as the home screen starts it
        EXPECT_TRUE(fx.StepUntil([] { return PlayerController::Instance->isActive; }, 60 * 8));
        fx.StepSeconds(3.0);  // past the "TUTORIAL" note of a first play
        return m;
    }
    // Puts the player and the map on the last round, index 2 of three for example, then reports
    // the last goal to the map, so that the race ends without being ridden.
    void CrossTheLastGoal(ArenaLevelMap& m) {
        PlayerController::Instance->currentRound = m.GetTotalRound() - 1;
        m.currentRound = m.GetTotalRound() - 1;
        m.Check(m.goal.back()->gameObject()->GetComponent<Goal>(), m.goal.back()->gameObject());
    }
    PlayerController& player() { return *PlayerController::Instance; }
    HudPainter& hud() { return *fx.world().hud(); }

    GameFixture fx;
};

}  // namespace

TEST_F(HudTest, TheBossWarningLastsAFewSecondsWhileTheBossRidesOn) {
    ArenaLevelMap& m = Start(4);
    player().SetPosition({30.0f, 3.0f, 0.0f});
    fx.Step(5);
    m.GenBoss();
    fx.Step(3);
    EXPECT_TRUE(Shows(CanvasTexts(fx), "BOSS INCOMING!"));
    fx.StepSeconds(GameUI::kWarningSeconds + 0.2);
    // The warning must have gone by its own time, not because the boss died.
    ASSERT_FALSE(m.boss->isDead);
    for (int i = 0; i < 90; ++i) {  // not even in a flash
        fx.Step(1);
        ASSERT_FALSE(Shows(CanvasTexts(fx), "BOSS INCOMING!")) << "frame " << i;
    }
}

TEST_F(HudTest, TheRaceEndOutranksEveryOtherBanner) {
    ArenaLevelMap& m = Start(4);
    player().SetPosition({30.0f, 3.0f, 0.0f});
    fx.Step(5);
    m.GenBoss();
    fx.Step(3);
    // The race ends while the warning is only a few frames old, so the end banner must push out
    // one already showing as well as refuse the two calls that follow.
    CrossTheLastGoal(m);
    GameUI::Instance->ShowMessage("FINAL LAP");  // a note that comes late
    GameUI::Instance->ShowBossWarning();
    for (int i = 0; i < 40; ++i) {
        fx.Step(1);
        const std::vector<Painted> texts = CanvasTexts(fx);
        ASSERT_TRUE(Shows(texts, "YOU WON")) << "frame " << i;
        ASSERT_FALSE(Shows(texts, "BOSS INCOMING!") || Shows(texts, "FINAL LAP")) << "frame " << i;
    }
}

TEST_F(HudTest, AnEndingsBannerIsSeenAndThenNothingShowsThroughTheResultPanel) {
    // The banner is the text over the race and the title is what the result panel shows
    // afterwards. The callback gets the fixture so that it can reach the player and the goal
    // helper.
    struct Case {
        const char* what;
        std::function<void(HudTest&, ArenaLevelMap&)> end;
        const char* banner;
        const char* title;
    };
    const Case cases[] = {
        {"the last goal", [](HudTest& t, ArenaLevelMap& m) { t.CrossTheLastGoal(m); }, "YOU WON", "YOU WON!"},
        {"the player's death", [](HudTest& t, ArenaLevelMap&) { t.player().Dead(); }, "GAME OVER",
         "YOU LOST"},
        {"a bot's arrival",
         [](HudTest&, ArenaLevelMap& m) {
             // Only the bot's own round is moved to the last one; the player's stays, so this is
             // the bot finishing first.
             BotController* bot = m.bots[0];
             bot->currentRound = m.GetTotalRound() - 1;
             m.Check(bot, bot->gameObject());
         },
         "GAME OVER", "YOU LOST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArenaLevelMap& m = Start(4);
        player().SetPosition({30.0f, 3.0f, 0.0f});
        fx.Step(5);
        m.GenBoss();  // its warning is up too
        fx.Step(3);
        c.end(*this, m);
        // Each ending must show its banner at some point within three seconds, before any panel
        // takes over.
        ASSERT_TRUE(fx.StepUntil([&] { return Shows(CanvasTexts(fx), c.banner); }, 60 * 3));
        // A bot's win waits for the OK of its notice.
        engine::Input& input = fx.world().input();
        // Runs inside the wait's condition for its side effects and returns false on both paths,
        // so only the Result screen ends the wait. While the notice is open it checks that the
        // banner is hidden, then holds Enter for one frame. That step comes on top of those the
        // wait makes.
        const auto confirmNotice = [&] {
            if (!MessagePanel::Instance->isOpen()) return false;
            EXPECT_FALSE(Shows(CanvasTexts(fx), c.banner)) << "the banner shows through the notice";
            input.InjectKey(engine::Key::Enter, true);
            fx.Step(1);
            input.InjectKey(engine::Key::Enter, false);
            return false;
        };
        ASSERT_TRUE(fx.StepUntil(
            [&] { return confirmNotice() || hud().screen() == HudPainter::Screen::Result; }, 60 * 8));
        // Here i counts frames, not samples: three seconds are looked at every tenth frame, 18
        // times in all.
        for (int i = 0; i < 60 * 3; i += 10) {
            const std::vector<Painted> texts = CanvasTexts(fx);
            ASSERT_TRUE(Shows(texts, c.title));
            for (const char* banner : kBanners)
                ASSERT_FALSE(Shows(texts, banner)) << banner << " at frame " << i;
            for (const BotController* bot : m.bots) ASSERT_FALSE(Shows(texts, bot->info.name)) << "its tag";
            fx.Step(10);
        }
        // All cases share one fixture, so the race is closed here for the next Start to find the
        // home screen.
        GameController::Instance->Close();
        fx.StepSeconds(0.5);
    }
}

TEST_F(HudTest, ThePlayersHealthBarIsEmptyOnceItIsDead) {
    Start(2);
    player().Dead();  // a death with no damage taken (a fall, a trap)
    fx.Step(2);
    // The race screen must still be up, or the missing fill could simply mean that the bar is no
    // longer drawn.
    ASSERT_EQ(hud().screen(), HudPainter::Screen::Race);
    engine::RenderSystem& render = fx.world().render();
    // Called only to build the frame; the texts are dropped and the draw list is read directly
    // below.
    CanvasTexts(fx);
    // The bar's fill is green or red; none of its colour lies along the bar.
    int filled = 0;
    const engine::DrawList& list = render.drawList();
    for (const engine::DrawList::Command& c : list.commands()) {
        if (c.kind != engine::DrawList::Command::Kind::Triangles || c.space != engine::RenderSpace::Canvas)
            continue;
        for (int v = c.vertexStart; v < c.vertexStart + c.vertexCount; ++v) {
            const engine::Vertex& x = list.mesh().vertices[static_cast<size_t>(v)];
            // Red sits in the top byte and green in the one below it; the lower two bytes are not
            // looked at.
            const int r = static_cast<int>(x.rgba >> 24u), g = static_cast<int>((x.rgba >> 16u) & 0xFFu);
            // Green means g over 150 with r under 120, red means r over 200 with g under 80. A
            // grey of 180, 180, 180 is neither, so it is not taken for fill.
            const bool fill = (g > 150 && r < 120) || (r > 200 && g < 80);
            // Only vertices strictly inside this box count, 368 by 24 canvas units along the bar,
            // so green or red elsewhere on the HUD does not disturb the test.
            if (fill && x.x > 90.0f && x.x < 458.0f && x.y > 84.0f && x.y < 108.0f) ++filled;
        }
    }
    EXPECT_EQ(filled, 0);
}

TEST_F(HudTest, NameTagsStayUnderTheHudClearOfEachOtherAndGoWithTheirBot) {
    ArenaLevelMap& m = Start(3);  // two bots
    ASSERT_EQ(m.bots.size(), 2u);
    const engine::Vector3 p = player().BodyPosition();
    // One bot high over the player (its tag would reach into the HUD's top bar), the
    // other on the same spot.
    for (BotController* bot : m.bots) bot->SetPosition({p.x + 1.0f, p.y + 4.5f, 0.0f});
    fx.Step(1);
    std::vector<Painted> tags;
    for (const Painted& t : CanvasTexts(fx)) {
        for (const BotController* bot : m.bots) {
            if (t.text == bot->info.name) tags.push_back(t);
        }
    }
    // Guards the indexing below: exactly one tag for each of the two bots.
    ASSERT_EQ(tags.size(), 2u);
    // Canvas y grows downwards and the position is taken as the text's middle, so this is its
    // upper edge: size 30 at y 240 gives 225, which is below 215.
    for (const Painted& t : tags) EXPECT_GT(t.at.y - t.size / 2.0f, 215.0f) << t.text;
    EXPECT_GE(std::fabs(tags[0].at.y - tags[1].at.y), 50.0f);

    // Copied before the bot dies, so the check does not lean on what its info holds afterwards.
    const std::string gone = m.bots[0]->info.name;
    m.bots[0]->Dead();
    fx.Step(2);
    EXPECT_FALSE(Shows(CanvasTexts(fx), gone));
    // The other bot is still alive, so one death must not clear all the tags.
    EXPECT_TRUE(Shows(CanvasTexts(fx), m.bots[1]->info.name));
}
