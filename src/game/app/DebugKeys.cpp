/*
 * Turns key presses into hits, statuses and boosters on the player and the nearest bot. Start
 * binds the keys and keeps their action ids; Update asks for each id every frame and calls the
 * riders' own methods. The bot is looked up anew at each press, so no pointer to one is kept
 * between frames.
 */
#include "game/app/DebugKeys.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/Input.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/PlayerController.hpp"

namespace game {

namespace {

// The damage a debug burn and poison deal per tick.
constexpr float kBurnDamage = 3.0f;
constexpr float kPoisonDamage = 4.0f;

}  // namespace

void DebugKeys::Start() {
    // Without an input system the ids stay unset, and Update returns before it uses them.
    input_ = scene().GetSystem<engine::Input>();
    if (input_ == nullptr) return;
    engine::InputActions& actions = input_->actions();
    actions.LoadDefaults({{"DebugNitro", "Key:N"},
                          {"DebugKillBot", "Key:K"},
                          {"DebugKillPlayer", "Key:J"},
                          {"DebugHeadShotBot", "Key:H"},
                          {"DebugBurn", "Key:B"},
                          {"DebugPoison", "Key:V"},
                          {"DebugMud", "Key:M"},
                          {"DebugFreeze", "Key:I"},
                          {"DebugShield", "Key:U"},
                          {"DebugKnockBack", "Key:G"}});
    // The names are looked up once, after LoadDefaults has introduced them; Update then works with
    // ids instead of strings.
    nitro_ = actions.Find("DebugNitro");
    killBot_ = actions.Find("DebugKillBot");
    killPlayer_ = actions.Find("DebugKillPlayer");
    headShotBot_ = actions.Find("DebugHeadShotBot");
    burn_ = actions.Find("DebugBurn");
    poison_ = actions.Find("DebugPoison");
    mud_ = actions.Find("DebugMud");
    freeze_ = actions.Find("DebugFreeze");
    shield_ = actions.Find("DebugShield");
    knockBack_ = actions.Find("DebugKnockBack");
}

// Gives nullptr when the selected map is not an arena or has no living, active bot.
BotController* DebugKeys::NearestBot() const {
    auto* arena = dynamic_cast<ArenaLevelMap*>(GameController::Instance->levelManager->selectedLevelMap);
    if (arena == nullptr) return nullptr;
    const PlayerController* player = PlayerController::Instance;
    BotController* nearest = nullptr;
    float best = 1e9f;
    for (BotController* bot : arena->bots) {
        if (bot->isDead || !bot->gameObject()->activeSelf()) continue;
        const float d = std::fabs(bot->Distance(bot->BodyPosition(), player->BodyPosition()));
        // The strict comparison keeps the earlier of two bots at the same distance.
        if (d < best) {
            best = d;
            nearest = bot;
        }
    }
    return nearest;
}

void DebugKeys::Update() {
    PlayerController* player = PlayerController::Instance;
    if (input_ == nullptr || !player->isActive) return;
    auto pressed = [&](engine::ActionId action) { return input_->GetActionDown(action); };
    // The order counts when keys go down in the same frame: the shield is used before the
    // knock-back and the killing hit.
    if (pressed(nitro_)) player->UseBooster(5);
    if (pressed(burn_)) player->Burn(kBurnDamage);
    if (pressed(poison_)) player->Poison(kPoisonDamage);
    if (pressed(mud_)) player->Mud();
    if (pressed(freeze_)) player->Freeze();
    if (pressed(shield_)) player->UseBooster(1);
    if (pressed(knockBack_)) player->OnKnockBack(false);
    if (pressed(killPlayer_)) player->OnDamaged(nullptr, nullptr, player->currentHealth, false, false, false);
    const bool killBot = pressed(killBot_);
    const bool headShotBot = pressed(headShotBot_);
    if (!killBot && !headShotBot) return;
    BotController* bot = NearestBot();
    if (bot == nullptr) return;
    // K wins when both keys go down in one frame, so the bot takes a single hit.
    if (killBot) {
        // Logged before the hit, while currentHealth is still the damage about to be dealt.
        engine::Log::Info("debug: " + bot->info.name + " is hit for " + std::to_string(bot->currentHealth));
        bot->OnDamaged(nullptr, nullptr, bot->currentHealth, false, false, false);
    } else {
        // The last flag marks the head shot; the killing hit above leaves it false.
        bot->OnDamaged(nullptr, nullptr, 10.0f, false, false, true);
    }
}

}  // namespace game
