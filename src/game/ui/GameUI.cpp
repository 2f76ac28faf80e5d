#include "game/ui/GameUI.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Scene.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/combat/WeaponManager.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/Controller.hpp"
#include "game/riders/PlayerController.hpp"

namespace game {

void GameUI::Awake() { Publish(); }

void GameUI::Update() {
    if (comboTimer > 0.0f) comboTimer -= time().deltaTime;
}

void GameUI::Active() { gameObject()->SetActive(true); }

void GameUI::Deactive() {
    riders.clear();
    gameObject()->SetActive(false);
}

void GameUI::Close() {
    result = Result::None;
    Deactive();
}

void GameUI::SetUp(int levelNumber, int, int) {
    level = levelNumber;
    banner = {};
    resultShownAt = -1.0;
    startTimerVisible = false;
    redBorderAlpha = 0.0f;
    kills = 0;
    firstBlood = false;
    currentCombo = 0;
    comboBadge = -1;
    bossWarningShown = false;
    tutorialNoticeShown = false;
    result = Result::None;
    canBack = false;
    ClearWeaponSlot(0);
    ClearWeaponSlot(1);
}

void GameUI::SetEarnedCoin(int coin, bool) { earnedCoin = coin; }
void GameUI::AddEarnedCoin(int coin) { earnedCoin += coin; }

void GameUI::ShowResult(int levelNumber, int coin, int totalStars, const std::array<bool, 3>& stars) {
    level = levelNumber;
    result = Result::Won;
    resultShownAt = time().unscaledTime + kResultDelay;
    resultCoin = coin;
    resultStars = totalStars;
    resultStarFlags = stars;
}

void GameUI::ShowResultFail(int levelNumber, int coin) {
    level = levelNumber;
    result = Result::Lost;
    resultShownAt = time().unscaledTime + kResultDelay;
    resultCoin = coin;
    resultStars = 0;
    resultStarFlags = {};
}

void GameUI::UpdateTarget(LevelMap* levelMap, bool isFinish) {
    auto* arena = dynamic_cast<ArenaLevelMap*>(levelMap);
    if (arena == nullptr) return;
    if (isFinish) {
        roundLabel = "FINISH";
    } else {
        roundLabel =
            "ROUND " + std::to_string(arena->currentRound + 1) + "/" + std::to_string(arena->GetTotalRound());
    }
}

void GameUI::RegisterNewPlayer(BikeControllerAbstract* bike) {
    if (std::find(riders.begin(), riders.end(), bike) == riders.end()) riders.push_back(bike);
}

void GameUI::UnRegisterPlayer(BikeControllerAbstract* bike) { std::erase(riders, bike); }

void GameUI::SetTriggerMarker(const std::vector<float>& triggers) { triggerMarks = triggers; }

void GameUI::ShowMessage(const std::string& text) { ShowBanner(text, BannerKind::Note, kNoteSeconds); }

void GameUI::ShowEndMessage(const std::string& text) {
    ShowBanner(text, BannerKind::Ending, std::numeric_limits<double>::infinity());
}

void GameUI::ShowBanner(const std::string& text, BannerKind kind, double lifetime) {
    const double now = time().unscaledTime;
    if (kind != BannerKind::Ending && BannerAt(now) != nullptr && banner.kind == BannerKind::Ending) return;
    banner = {text, kind, now, lifetime};
}

const GameUI::Banner* GameUI::BannerAt(double now) const {
    if (banner.shownAt < 0.0 || now < banner.shownAt || now - banner.shownAt >= banner.lifetime)
        return nullptr;
    return &banner;
}

void GameUI::ActiveArenaStartTimer() {
    startTimerVisible = true;
    startTimerText = "3";
    redBorderAlpha = 1.0f;
}

void GameUI::UpdateArenaStartTimer(float t) {
    startTimerText = std::to_string(static_cast<int>(std::lround(t)));
}
void GameUI::SetRedBorderImgAlpha(float alpha) { redBorderAlpha = alpha; }

void GameUI::HideArenaStartTimer() {
    startTimerVisible = false;
    redBorderAlpha = 0.0f;
}

void GameUI::ShowTutNoti() { tutorialNoticeShown = true; }
void GameUI::ShowBossWarning() {
    if (SoundManager* sound = SoundManager::Instance) {
        sound->PlaySFX(SFX::warning, 1.0f, 0.0f);
        const bool eventTheme =
            Controller::Instance != nullptr && Controller::Instance->isPlayEventThemeMusic;
        sound->ChangeMusic(eventTheme ? SFX::eventBossTheme : SFX::bossTheme, 0.6f, false, false);
    }
    bossWarningShown = true;
    ShowBanner("BOSS INCOMING!", BannerKind::Warning, kWarningSeconds);
}

void GameUI::SetKill() {
    ++kills;
    if (comboTimer <= 0.0f || currentCombo >= kComboBadges - 1) currentCombo = 0;
    currentCombo += 1;
    comboTimer = comboTime;
    if (currentCombo > kComboBadges) {
        comboBadge = -1;
        return;
    }
    // A streak of one is news only for the level's first kill.
    if (currentCombo == 1 && firstBlood) return;
    if (SoundManager::Instance != nullptr) SoundManager::Instance->PlayKillClip(currentCombo - 1, 1.0f);
    firstBlood = true;
    comboBadge = currentCombo - 1;
    comboShownTime = time().unscaledTime;
}

void GameUI::SetWeaponSlot(int slot, int weaponKind) {
    if (slot != 0 && slot != 1) return;
    weaponSlots[slot] = weaponKind;
    weaponTimerFill[slot] = 1.0f;
    weaponTimeLeft[slot] =
        WeaponManager::Instance != nullptr ? WeaponManager::Instance->LifetimeOf(slot) : 0.0f;
}

void GameUI::UpdateWeaponTimer(int slot, float t) {
    if (slot != 0 && slot != 1) return;
    const float total = WeaponManager::Instance != nullptr ? WeaponManager::Instance->LifetimeOf(slot) : 0.0f;
    weaponTimeLeft[slot] = t;
    weaponTimerFill[slot] = total > 0.0f ? std::clamp(1.0f - t / total, 0.0f, 1.0f) : 1.0f;
}

void GameUI::ClearWeaponSlot(int slot) {
    if (slot != 0 && slot != 1) return;
    weaponSlots[slot] = -1;
    weaponTimerFill[slot] = 0.0f;
    weaponTimeLeft[slot] = 0.0f;
}

void GameUI::DisposeWeaponSlot(int slot) {
    if (slot != 0 && slot != 1) return;
    if (PlayerController* player = PlayerController::Instance) player->Dispose(slot);
    ClearWeaponSlot(slot);
}

}  // namespace game
