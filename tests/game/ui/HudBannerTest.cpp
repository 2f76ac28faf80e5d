/*
 * Checks how long each banner stays up, which of two banners wins, and that a panel over the race
 * hides them and the name tags. The tests call GameUI to raise a banner and then judge by the
 * texts drawn on the canvas, not by the HUD's fields. Table rows each start a level of their own,
 * so no banner carries over. ShowsWithin steps the game while it looks, so the time it spends
 * counts towards the lifetime under test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "HudFixture.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FocusScope.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/UIFactory.hpp"
#include "game/riders/BotController.hpp"

namespace {

using game::GameUI;
using hud_testing::HudFixture;

// Whether `text` shows in any frame of the next `seconds`.
bool ShowsWithin(HudFixture& h, const std::string& text, double seconds) {
    // Steps before it looks, and stops at the first hit: a banner already up costs one frame,
    // while a check for absence runs the whole span, 120 frames for 2 s.
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
        h.fx.Step(1);
        if (h.Shows(text)) return true;
    }
    return false;
}

}  // namespace

TEST(HudBanners, EachBannerLastsItsLifetime) {
    struct Case {
        const char* what;
        std::function<void(GameUI&)> show;
        const char* text;
        double lifetime;  // < 0: until the level ends
    };
    const Case cases[] = {
        {"a note", [](GameUI& ui) { ui.ShowMessage("FINAL LAP"); }, "FINAL LAP", GameUI::kNoteSeconds},
        {"the boss warning", [](GameUI& ui) { ui.ShowBossWarning(); }, "BOSS INCOMING!",
         GameUI::kWarningSeconds},
        {"the race's end", [](GameUI& ui) { ui.ShowEndMessage("GAME OVER"); }, "GAME OVER", -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HudFixture h;
        h.Start(2);
        c.show(h.hud());
        EXPECT_TRUE(ShowsWithin(h, c.text, 0.5));
        // There is no end to wait for, so still being up six seconds later stands for lasting.
        if (c.lifetime < 0.0) {
            h.fx.StepSeconds(6.0);
            EXPECT_TRUE(ShowsWithin(h, c.text, 0.5));
            continue;
        }
        // If both checks hit at once they cost a frame each, so the steps add up to the lifetime
        // plus two frames by the time the banner has to be gone.
        h.fx.StepSeconds(c.lifetime - 1.0);
        EXPECT_TRUE(ShowsWithin(h, c.text, 0.5)) << "still up near its end";
        h.fx.StepSeconds(1.0);
        EXPECT_FALSE(ShowsWithin(h, c.text, 2.0)) << "gone after its lifetime";
    }
}

TEST(HudBanners, TheNewerBannerReplacesTheOlderUnlessTheRaceHasEnded) {
    struct Case {
        const char* first;
        const char* second;
        const char* shown;
        const char* hidden;
    };
    // The second and third rows swap the same two texts: between a note and the warning only the
    // order counts. The last two show that an end banner turns away both kinds.
    const Case cases[] = {
        {"TUTORIAL", "FINAL LAP", "FINAL LAP", "TUTORIAL"},
        {"FINAL LAP", "BOSS INCOMING!", "BOSS INCOMING!", "FINAL LAP"},
        {"BOSS INCOMING!", "FINAL LAP", "FINAL LAP", "BOSS INCOMING!"},
        {"YOU WON", "FINAL LAP", "YOU WON", "FINAL LAP"},
        {"YOU WON", "BOSS INCOMING!", "YOU WON", "BOSS INCOMING!"},
    };
    // The text picks the call, so one string serves both to raise a banner and to look for it.
    const auto show = [](GameUI& ui, const std::string& text) {
        if (text == "BOSS INCOMING!") {
            ui.ShowBossWarning();
        } else if (text == "YOU WON") {
            ui.ShowEndMessage(text);
        } else {
            ui.ShowMessage(text);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        HudFixture h;
        h.Start(2);
        show(h.hud(), c.first);
        h.fx.Step(20);
        show(h.hud(), c.second);
        EXPECT_TRUE(ShowsWithin(h, c.shown, 0.5));
        // Watched for 60 more frames, so the losing banner may not return after the winner either.
        EXPECT_FALSE(ShowsWithin(h, c.hidden, 1.0));
    }
}

TEST(HudBanners, NothingFloatsThroughAPanelOverTheRace) {
    HudFixture h;
    game::ArenaLevelMap& m = h.Start(3);
    const engine::Vector3 p = h.player().BodyPosition();
    m.bots[0]->SetPosition({p.x + 2.0f, p.y, 0.0f});  // its name tag in view
    h.fx.Step(2);
    const std::string tag = m.bots[0]->info.name;
    // These asserts matter for what follows: if the texts were not up beforehand, their absence
    // under the panel would prove nothing.
    ASSERT_TRUE(h.Shows(tag));
    h.hud().ShowMessage("FINAL LAP");
    h.hud().SetKill();  // the first blood badge
    h.fx.Step(1);
    ASSERT_TRUE(h.Shows("FINAL LAP"));
    ASSERT_TRUE(h.Shows("FIRST BLOOD!"));

    // Any modal panel over the HUD, as the panels of the game are.
    engine::UIFactory f(h.fx.scene());
    engine::Canvas* canvas = f.MakeCanvas("SomePanel", 50);
    engine::Image* card = f.MakePanel(canvas->gameObject(), "Card", true);
    f.MakeScope(card->gameObject(), true);
    f.MakeButton(card->gameObject(), "Ok", "OK", [] {});
    h.fx.Step(2);
    for (int i = 0; i < 30; ++i) {
        h.fx.Step(1);
        for (const char* text : {"FINAL LAP", "FIRST BLOOD!"})
            ASSERT_FALSE(h.Shows(text)) << text << " frame " << i;
        ASSERT_FALSE(h.Shows(tag)) << "the name tag, frame " << i;
    }
    EXPECT_TRUE(h.Shows("OK"));
    // About 35 frames have passed since ShowMessage, so the note has time left; it was only
    // hidden, not ended.
    canvas->gameObject()->SetActive(false);
    h.fx.Step(2);
    EXPECT_TRUE(h.Shows("FINAL LAP")) << "the note is back while its lifetime lasts";
    EXPECT_TRUE(h.Shows(tag));
}
