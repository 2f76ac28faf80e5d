/*
 * Checks what using a booster costs and does: coins, stock, health, the logged event and the tags
 * on the button. Shop starts a level and writes known amounts into the coin and booster managers;
 * the tests then tap or press keys as a player would and read the same managers back. The health
 * booster is spent by the press itself, while the weapon booster first opens a panel and is spent
 * by a choice made there.
 */
#include <gtest/gtest.h>

#include "HudFixture.hpp"
#include "engine/ui/Label.hpp"
#include "game/profile/BoosterManager.hpp"
#include "game/profile/CoinManager.hpp"

namespace {

using game::BoosterManager;
using game::CoinManager;
using hud_testing::HudFixture;

// Level 2 under way with `coins` and the health booster's stock, the player hurt.
struct Shop {
    HudFixture h;
    // The amounts are written after the level is under way, and UpdateBooster follows them so that
    // the buttons start from the new values.
    Shop(int coins, int healthStock, int weaponStock = 0) {
        h.Start(2);
        CoinManager::Instance->UpdateCoin(coins);
        BoosterManager::Instance->Set(0, healthStock);
        BoosterManager::Instance->Set(2, weaponStock);
        h.hud().UpdateBooster();
        // The mark the tests compare against: anything above 50 counts as healed.
        h.player().currentHealth = 50.0f;
        h.fx.Step(1);
    }
    void TapBooster(int id) { h.Tap(h.Center(h.hud().boosterButtons[static_cast<size_t>(id)])); }
    // The weapon choice's button with this label.
    void TapChoice(const std::string& label) {
        // Looks only at the panel's direct children and skips those without a Button of their own,
        // such as plain texts.
        for (engine::Transform* child : h.hud().weaponBoosterPanel->transform().children()) {
            const auto* text = child->gameObject()->GetComponentInChildren<engine::Label>();
            auto* button = child->gameObject()->GetComponent<engine::Button>();
            if (button != nullptr && text != nullptr && text->text() == label) {
                h.Tap(h.Center(button));
                // Leaves the loop right after the tap, which runs two frames in which the choice
                // closes the panel being walked.
                return;
            }
        }
        // Records a failure but does not end the test, so the caller's checks still run after it.
        ADD_FAILURE() << "no " << label << " button";
    }
};

}  // namespace

TEST(HudBoosters, AHealthBoosterIsBoughtOnTheSpotOnlyWithTheCoinsForIt) {
    struct Case {
        int coins;
        int stock;
        int coinsAfter;
        int stockAfter;
        bool isHealed;
        bool isLogged;
    };
    // 199 and 200 coins sit on either side of the price. In the second row 200 - 200 leaves 0
    // coins, and the stock reads 0 again because the one bought is used by the same press.
    const Case cases[] = {
        {199, 0, 199, 0, false, false},  // short of the price: nothing at all
        {200, 0, 0, 0, true, true},      // bought and spent at once
        {50, 2, 50, 1, true, true},      // from the stock, no coins taken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, " << c.stock << " in stock");
        Shop shop(c.coins, c.stock);
        shop.TapBooster(0);
        EXPECT_EQ(CoinManager::Instance->GetCoin(), c.coinsAfter);
        EXPECT_EQ(BoosterManager::Instance->Get(0), c.stockAfter);
        EXPECT_EQ(shop.h.player().currentHealth > 50.0f, c.isHealed);
        EXPECT_EQ(shop.h.fx.HasEvent("Use_Booster_0"), c.isLogged);
        // The button tells what the next press costs.
        const bool isPriced = c.stockAfter == 0;
        EXPECT_EQ(shop.h.hud().priceTagObjs[0]->activeSelf(), isPriced);
        EXPECT_EQ(shop.h.hud().amountTagObjs[0]->activeSelf(), !isPriced);
        // Only the third row gets here, where 2 in stock less 1 used leaves "x1".
        if (!isPriced) EXPECT_EQ(shop.h.hud().boosterTexts[0]->text(), "x1");
    }
}

TEST(HudBoosters, TheWeaponBoosterAsksWhichWeaponAndTakesTheStockOnlyOnAChoice) {
    // No coins at all, so only the stock of 2 can pay for the weapon.
    Shop shop(0, 0, 2);
    shop.TapBooster(2);
    ASSERT_TRUE(shop.h.hud().weaponBoosterPanel->activeSelf());
    EXPECT_EQ(BoosterManager::Instance->Get(2), 2) << "not taken before a choice";
    EXPECT_TRUE(shop.h.Shows("CHOOSE A WEAPON"));
    // The choice is a panel over the race: no banner shows through it.
    shop.h.hud().ShowMessage("FINAL LAP");
    shop.h.fx.Step(1);
    EXPECT_FALSE(shop.h.Shows("FINAL LAP"));
    shop.TapChoice("FLAMES");
    EXPECT_FALSE(shop.h.hud().weaponBoosterPanel->activeSelf());
    EXPECT_EQ(BoosterManager::Instance->Get(2), 1);
    // The event carries the weapon's own name, not the "FLAMES" written on the button.
    EXPECT_TRUE(shop.h.fx.HasEvent("Use_Booster_2_FlameThrower"));
    EXPECT_TRUE(shop.h.Shows("FINAL LAP")) << "the note is back once the panel is gone";
}

TEST(HudBoosters, CancellingTheWeaponChoiceKeepsTheStock) {
    Shop shop(0, 0, 1);
    shop.TapBooster(2);
    ASSERT_TRUE(shop.h.hud().weaponBoosterPanel->activeSelf());
    // Goes through the same search as a weapon would, since the cancel button is a child of the
    // panel too.
    shop.TapChoice("CANCEL");
    EXPECT_FALSE(shop.h.hud().weaponBoosterPanel->activeSelf());
    EXPECT_EQ(BoosterManager::Instance->Get(2), 1);
}

TEST(HudBoosters, KeysUseTheBoostersAsTheButtonsDo) {
    Shop shop(200, 0);
    // Down for one frame and up for one, like a tap. Digit1 stands for booster 0 and Digit3 for
    // booster 2.
    shop.h.input().InjectKey(engine::Key::Digit1, true);
    shop.h.fx.Step(1);
    shop.h.input().InjectKey(engine::Key::Digit1, false);
    shop.h.fx.Step(1);
    // With nothing in stock the key has to buy as well as use, so all 200 coins go.
    EXPECT_EQ(CoinManager::Instance->GetCoin(), 0);
    EXPECT_GT(shop.h.player().currentHealth, 50.0f);
    // The coins are gone by now, so the weapon booster needs stock of its own.
    BoosterManager::Instance->Set(2, 1);
    shop.h.input().InjectKey(engine::Key::Digit3, true);
    shop.h.fx.Step(1);
    shop.h.input().InjectKey(engine::Key::Digit3, false);
    shop.h.fx.Step(1);
    EXPECT_TRUE(shop.h.hud().weaponBoosterPanel->activeSelf());
}
