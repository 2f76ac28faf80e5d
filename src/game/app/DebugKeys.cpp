#include "game/app/DebugKeys.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/Input.hpp"
#include "game/combat/WeaponManager.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/PlayerController.hpp"

namespace game {

void DebugKeys::Start() {
    input_ = scene().GetSystem<engine::Input>();
    if (input_ == nullptr) return;
    engine::InputActions& actions = input_->actions();
    actions.LoadDefaults({{"DebugNitro", "Key:N"},
                          {"DebugKillBot", "Key:K"},
                          {"DebugKillPlayer", "Key:J"},
                          {"DebugGiveWeapon", "Key:G"},
                          {"DebugDropWeapons", "Key:V"}});
    nitro_ = actions.Find("DebugNitro");
    killBot_ = actions.Find("DebugKillBot");
    killPlayer_ = actions.Find("DebugKillPlayer");
    giveWeapon_ = actions.Find("DebugGiveWeapon");
    dropWeapons_ = actions.Find("DebugDropWeapons");
}

void DebugKeys::Update() {
    PlayerController* player = PlayerController::Instance;
    if (input_ == nullptr || !player->isActive) return;
    if (input_->GetActionDown(nitro_)) player->UseBooster(5);
    if (input_->GetActionDown(killPlayer_)) player->Dead();
    if (input_->GetActionDown(giveWeapon_) && WeaponManager::Instance != nullptr) {
        const int kind = nextWeapon_;
        nextWeapon_ = (nextWeapon_ + 1) % kWeaponKindCount;
        engine::Log::Info("debug: the player takes the " +
                          std::string(WeaponName(static_cast<Weapon>(kind))));
        player->AttachWeapon(WeaponManager::Instance->Get(kind));
    }
    if (input_->GetActionDown(dropWeapons_)) {
        player->Dispose(0);
        player->Dispose(1);
    }
    if (!input_->GetActionDown(killBot_)) return;
    auto* arena = dynamic_cast<ArenaLevelMap*>(GameController::Instance->levelManager->selectedLevelMap);
    if (arena == nullptr) return;
    BotController* nearest = nullptr;
    float best = 1e9f;
    for (BotController* bot : arena->bots) {
        if (bot->isDead || !bot->gameObject()->activeSelf()) continue;
        const float d = std::fabs(bot->Distance(bot->BodyPosition(), player->BodyPosition()));
        if (d < best) {
            best = d;
            nearest = bot;
        }
    }
    if (nearest != nullptr) {
        engine::Log::Info("debug: " + nearest->info.name + " is taken out");
        nearest->Dead();
    }
}

}  // namespace game
