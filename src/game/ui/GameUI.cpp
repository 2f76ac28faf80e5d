/*
 * Keeps the state of the race HUD and draws it: laps, coins, health, gas, weapon slots, boosters,
 * banners, kill streaks and the riders' markers. The race reports events through the setters, many
 * of which only record a value and a time; Update then handles keys and counters, and LateUpdate
 * turns the recorded state into what is shown. SetUp belongs before each level, because it clears
 * the last one's result, riders and banner. Widgets are built in Awake only if a UI system exists,
 * so code here must allow for null widget pointers. Banners and results are timed in unscaled
 * time, so they run on while the game is paused.
 */
#include "game/ui/GameUI.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FocusScope.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISystem.hpp"
#include "game/app/AnalyticsManager.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/Controller.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/profile/BoosterManager.hpp"
#include "game/profile/CoinManager.hpp"
#include "game/profile/PrefInfo.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/ui/BackButtonController.hpp"
#include "game/ui/GameUILayout.hpp"
#include "game/ui/NameTags.hpp"
#include "game/ui/PanelManager.hpp"
#include "game/ui/PlayerMarker.hpp"
#include "game/ui/SettingPanel.hpp"
#include "game/ui/TouchControls.hpp"

namespace game {

namespace {

// Gives null without a game controller or level manager, and when the selected map is not an
// arena, so each caller checks the result.
ArenaLevelMap* Arena() {
    if (GameController::Instance == nullptr || GameController::Instance->levelManager == nullptr)
        return nullptr;
    return dynamic_cast<ArenaLevelMap*>(GameController::Instance->levelManager->selectedLevelMap);
}

// Acts only on a change, because LateUpdate calls this every frame for several widgets. Null is
// accepted for widgets that were never built.
void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr && object->activeSelf() != shown) object->SetActive(shown);
}

// "%d" into a label without a string made per frame.
void SetNumber(engine::Label* label, const char* format, int a, int b = 0) {
    if (label == nullptr) return;
    char buf[48];
    const int n = std::snprintf(buf, sizeof buf, format, a, b);
    // snprintf returns the length the whole text would have, or a negative value on failure.
    // Clamping to 0..47 keeps the view inside buf, whose last byte is the terminator: a wanted
    // length of 60 gives 47 characters.
    label->SetText(std::string_view(buf, static_cast<size_t>(std::clamp(n, 0, 47))));
}

// Indexed by comboBadge, which is the streak's length less one: a streak of two picks index 1,
// "DOUBLE KILL!".
constexpr const char* kBadgeTexts[GameUI::kComboBadges] = {
    "FIRST BLOOD!", "DOUBLE KILL!", "TRIPLE KILL!", "MULTI KILL!", "RAMPAGE!", "UNSTOPPABLE!", "GODLIKE!"};

}  // namespace

void GameUI::Awake() {
    Publish();
    // Headless tools run without a UI; the HUD is then state alone.
    if (scene().GetSystem<engine::UISystem>() != nullptr) GameUILayout::Build(*this);
}

void GameUI::Start() {
    // Keys for the boosters, for players without a pointer.
    if (const auto* input = scene().GetSystem<engine::Input>()) {
        // The position in this list is the booster id that Update passes to UseBooster, so the
        // order matters.
        const char* names[3] = {"BoosterHealth", "BoosterShield", "BoosterWeapon"};
        for (size_t i = 0; i < 3; ++i) boosterActions_[i] = input->actions().Find(names[i]).index;
    }
}

// --- life of the panel ----------------------------------------------------------------------

void GameUI::Active() {
    gameObject()->SetActive(true);
    if (BackButtonController::Instance != nullptr) BackButtonController::Instance->SetRoot(this);
}

void GameUI::OnDisable() {
    if (BackButtonController::Instance != nullptr) BackButtonController::Instance->ClearRoot(this);
}

void GameUI::Deactive() {
    // These are plain pointers the HUD does not own, so the list is only emptied. The sound below
    // plays only if the HUD was on, which keeps a second call silent.
    riders.clear();
    if (SoundManager* sound = SoundManager::Instance; sound != nullptr && gameObject()->activeSelf())
        sound->PlaySFX(SFX::popUpClose, 0.5f, 0.0f);
    gameObject()->SetActive(false);
}

void GameUI::Close() {
    result = Result::None;
    Deactive();
}

void GameUI::OpenPause() {
    // A decided race goes to its result screen; there is nothing left to pause.
    if (!canBack || result != Result::None || !gameObject()->activeInHierarchy()) return;
    // Over another pop-up (settings opened from the pause menu) the game is paused already.
    if (BackButtonController::Instance != nullptr && !BackButtonController::Instance->stack().empty()) return;
    if (openPause) openPause();
}

// Tells whether anything lies over the race. Update uses it to block the booster keys, and
// LateUpdate to hide overRace and cover the touch controls.
bool GameUI::IsCovered() const {
    if (isCoveredByScreen_ || IsResultOpen(time().unscaledTime)) return true;
    // A panel opened this frame covers at once, before the router next sees its scope.
    if (PanelManager::Instance != nullptr && PanelManager::Instance->IsAnyOpen()) return true;
    const auto* ui = scene().GetSystem<engine::UISystem>();
    if (ui == nullptr) return false;
    const engine::FocusScope* top = ui->router().topScope();
    return top != nullptr && top->isModal && top->isOpen();
}

// --- set-up and counters ----------------------------------------------------------------------

void GameUI::SetUp(int levelNumber, int, int) {
    level = levelNumber;
    riders.clear();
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
    tutorialNoticeAt = -1.0;
    result = Result::None;
    canBack = false;
    triggerMarks.clear();
    // Switching the markers off frees them: RegisterNewPlayer takes the first one that is not
    // active.
    for (PlayerMarker* m : marks) m->Deactive();
    ClearWeaponSlot(0);
    ClearWeaponSlot(1);
    SetShown(weaponBoosterPanel, false);
    SetShown(tutBooster, false);
    ShowTutorial(-1);
    if (CoinManager::Instance != nullptr) CoinManager::Instance->Hide(-1);
    UpdateBooster();
    if (playerName != nullptr) playerName->SetPlainText(PrefInfo::GetName());
    if (levelNumber == 0 && levelText != nullptr) {
        levelText->SetText("TUTORIAL");
    } else {
        SetNumber(levelText, "LEVEL %d", levelNumber);
    }
    if (roundText != nullptr) roundText->SetText("");
    SetBorder(redBorderImg, {0.95f, 0.15f, 0.1f, 0.0f});
    // No real value is -1, so each of these numbers is written anew on the next update. For the
    // coins a negative value also makes CountCoins go straight to the total instead of counting
    // up.
    shownHealth_ = shownMaxHealth_ = shownGas_ = shownMaxGas_ = shownCoin_ = -1;
}

// With reupdate the controller's total is changed as well. The label is left to CountCoins, which
// reads the controller's total and falls back on earnedCoin only when there is no controller.
void GameUI::SetEarnedCoin(int coin, bool reupdate) {
    if (reupdate && GameController::Instance != nullptr) GameController::Instance->currentEarnedCoin = coin;
    earnedCoin = coin;
}

void GameUI::AddEarnedCoin(int coin) {
    // The counter counts up to the new total by itself.
    if (GameController::Instance != nullptr) GameController::Instance->currentEarnedCoin += coin;
    earnedCoin += coin;
}

void GameUI::DropAllCoin() {
    const int coins =
        GameController::Instance != nullptr ? GameController::Instance->currentEarnedCoin : earnedCoin;
    if (coins <= 0) return;
    SetEarnedCoin(0, true);
    if (!isDoEffect_ && gameObject()->activeInHierarchy()) StartSequence(DoEffect());
}

// Steps the shown number towards the total. A fall, or the first value after SetUp, is taken at
// once; a rise goes in steps at least kCoinCountSeconds apart.
void GameUI::CountCoins() {
    const int target =
        GameController::Instance != nullptr ? GameController::Instance->currentEarnedCoin : earnedCoin;
    if (target == shownCoin_) {
        coinCountTimer_ = 0.0f;
        return;
    }
    int next = target;
    if (target > shownCoin_ && shownCoin_ >= 0) {
        // A coin at a time; a big win counts faster so that it ends within a second.
        coinCountTimer_ += time().deltaTime;
        if (coinCountTimer_ < kCoinCountSeconds) return;
        coinCountTimer_ = 0.0f;
        // A twentieth of what is left, but at least one: from 0 to 100 the first step is 5, and
        // with 10 left it is 1.
        next = std::min(target, shownCoin_ + std::max(1, (target - shownCoin_) / 20));
        if (!isDoEffect_ && gameObject()->activeInHierarchy()) StartSequence(DoEffect());
    }
    shownCoin_ = next;
    SetNumber(coinText, "+%d", next);
}

engine::Sequence GameUI::DoEffect() {
    // Marks the pulse as running; the callers test it, so two pulses do not scale the icon at the
    // same time.
    isDoEffect_ = true;
    float angle = 3.14159265f / 4.0f;
    while (angle < 3.0f * 3.14159265f / 4.0f) {
        angle += 3.14159265f / 10.0f;
        // The angle runs from 45 to about 135 degrees in steps of 18, one per frame. The scale is
        // 1.23 after the first step, peaks near 1.33 and comes back down, and the line after the
        // loop sets it to exactly 1.
        if (coinIconTransform != nullptr) coinIconTransform->SetScale(std::sin(angle) + 0.34f);
        co_await engine::NextFrame();
    }
    if (coinIconTransform != nullptr) coinIconTransform->SetScale(1.0f);
    isDoEffect_ = false;
}

// Only records the win. The race counts as decided at once, which blocks pausing and the booster
// keys, while resultShownAt lies kResultDelay ahead in unscaled time.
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
        // currentRound counts from 0: on the first of three laps it is 0 and the text reads "LAP:
        // 1/3".
        roundLabel =
            "LAP: " + std::to_string(arena->currentRound + 1) + "/" + std::to_string(arena->GetTotalRound());
    }
    // The tutorial is level 0 and says so.
    if (arena->level == 0 && levelText != nullptr) {
        levelText->SetText("TUTORIAL");
    } else {
        SetNumber(levelText, "LEVEL %d", arena->level);
    }
    if (roundText != nullptr) roundText->SetText(roundLabel);
    SetNumber(aliveText, "%d", arena->totalBot - arena->totalKill);
    SetNumber(killText, "%d", arena->totalKill);
}

// Adds a rider once and gives it the first marker not in use. When all are taken the rider is
// listed without being given one, and UpdateMark skips riders whose marker is null.
void GameUI::RegisterNewPlayer(BikeControllerAbstract* bike) {
    if (bike == nullptr || std::find(riders.begin(), riders.end(), bike) != riders.end()) return;
    riders.push_back(bike);
    for (PlayerMarker* m : marks) {
        if (m->IsActive()) continue;
        bike->marker = m;
        m->SetUp(bike->info);
        // The player's own marker is drawn over every bot's.
        m->SetPlayer(bike == PlayerController::Instance);
        return;
    }
}

void GameUI::UnRegisterPlayer(BikeControllerAbstract* bike) { std::erase(riders, bike); }

void GameUI::SetTriggerMarker(const std::vector<float>& triggers) {
    triggerMarks = triggers;
    const ArenaLevelMap* arena = Arena();
    const float d = arena != nullptr ? arena->GetGoalDistance() : 0.0f;
    for (size_t i = 0; i < triggerMarkObjs.size(); ++i) {
        engine::RectTransform* mark = triggerMarkObjs[i];
        // Without a goal distance the marks are hidden, which also avoids dividing by zero below.
        // Triggers beyond the number of mark objects are kept in triggerMarks but not drawn.
        const bool shown = i < triggers.size() && d > 0.0f;
        SetShown(mark->gameObject(), shown);
        if (shown) {
            // Scales a distance along the track to the bar: a trigger halfway to the goal lands in
            // the middle of the bar. The clamp keeps one past the goal on the bar's far end.
            const float x =
                std::clamp(triggers[i] * PlayerMarker::kBarWidth / d, 0.0f, PlayerMarker::kBarWidth);
            mark->SetAnchoredPosition({x, mark->anchoredPosition().y});
        }
    }
}

void GameUI::ShowMessage(const std::string& text) { ShowBanner(text, BannerKind::Note, kNoteSeconds); }

void GameUI::ShowEndMessage(const std::string& text) {
    // With an endless lifetime the expiry test in BannerAt never succeeds, so the text stays until
    // SetUp clears it or another ending replaces it.
    ShowBanner(text, BannerKind::Ending, std::numeric_limits<double>::infinity());
}

// There is room for one banner. A new one replaces the old, except that a note or warning gives
// way to an ending still on show.
void GameUI::ShowBanner(const std::string& text, BannerKind kind, double lifetime) {
    const double now = time().unscaledTime;
    if (kind != BannerKind::Ending && BannerAt(now) != nullptr && banner.kind == BannerKind::Ending) return;
    banner = {text, kind, now, lifetime};
    if (messageText != nullptr && kind != BannerKind::Warning) messageText->SetText(text);
    if (bossWarningText != nullptr && kind == BannerKind::Warning) bossWarningText->SetText(text);
}

const GameUI::Banner* GameUI::BannerAt(double now) const {
    // A negative shownAt means no banner. The end of the lifetime is already outside it: a banner
    // of 2 seconds shown at 10 is gone at 12.
    if (banner.shownAt < 0.0 || now < banner.shownAt || now - banner.shownAt >= banner.lifetime)
        return nullptr;
    return &banner;
}

void GameUI::ActiveArenaStartTimer() {
    startTimerVisible = true;
    startTimerText = "3";
    if (arenaStartTimerText != nullptr) arenaStartTimerText->SetText(startTimerText);
    SetRedBorderImgAlpha(1.0f);
}

void GameUI::UpdateArenaStartTimer(float t) {
    startTimerText = std::to_string(static_cast<int>(std::lround(t)));
    if (arenaStartTimerText != nullptr) arenaStartTimerText->SetText(startTimerText);
}

void GameUI::SetRedBorderImgAlpha(float alpha) {
    // Without flashing the border holds steady instead of blinking.
    if (SettingPanel::IsReducedFlash()) alpha = alpha > 0.0f ? 0.4f : 0.0f;
    redBorderAlpha = alpha;
    // At most 0.55 opaque: alpha 1 is drawn at 0.55, and the steady 0.4 of reduced flash at 0.22.
    SetBorder(redBorderImg, {0.95f, 0.15f, 0.1f, 0.55f * std::clamp(alpha, 0.0f, 1.0f)});
}

void GameUI::HideArenaStartTimer() {
    startTimerVisible = false;
    SetRedBorderImgAlpha(0.0f);
}

void GameUI::ShowTutNoti() {
    tutorialNoticeShown = true;
    tutorialNoticeAt = time().unscaledTime;
}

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
    // A kill after comboTimer has run out starts a new streak. The timer falls with game time, so
    // a pause does not use it up.
    if (comboTimer <= 0.0f || currentCombo >= kComboBadges - 1) currentCombo = 0;
    currentCombo += 1;
    comboTimer = comboTime;
    if (currentCombo > kComboBadges) {
        comboBadge = -1;
        return;
    }
    // A streak of one is news only for the level's first kill.
    if (currentCombo == 1 && firstBlood) return;
    // The first kill of the level, with firstBlood still false, gets here with a streak of 1 and
    // shows badge 0. A second within comboTime shows badge 1. A lone kill later on has returned
    // above without sound or badge.
    if (SoundManager::Instance != nullptr) SoundManager::Instance->PlayKillClip(currentCombo - 1, 1.0f);
    firstBlood = true;
    comboBadge = currentCombo - 1;
    comboShownTime = time().unscaledTime;
    if (comboText != nullptr) comboText->SetText(kBadgeTexts[comboBadge]);
}

void GameUI::ShowTutorial(int index) {
    for (size_t i = 0; i < highLightObjs.size(); ++i)
        SetShown(highLightObjs[i], static_cast<int>(i) == index);
    SetShown(tutMask, index != -1);
    // The control being taught is shown to keyboard and pad players too.
    if (touchControls != nullptr) touchControls->SetTaught(index);
}

void GameUI::ShowTutorialBooster() {
    if (BoosterManager::Instance != nullptr) BoosterManager::Instance->OnBuyBooster(BoosterType::Shield);
    UpdateBooster();
    SetShown(tutBooster, true);
}

void GameUI::HideTutorialBooster() {
    SetShown(tutBooster, false);
    // Resumes the game whether or not the notice was up, so UseBooster checks that it is shown
    // before calling.
    if (GameController::Instance != nullptr) GameController::Instance->Resume(true);
}

// --- riders and markers ---------------------------------------------------------------------------

float GameUI::ViewHalfWidth() const {
    const auto* render = scene().GetSystem<engine::RenderSystem>();
    const engine::Camera* cam = render != nullptr ? render->camera() : nullptr;
    // The camera widens as the race asks; the indicators follow what is really in view.
    return cam != nullptr ? cam->HalfExtents().x : 8.3f;
}

// Measures across laps by adding each side's goal distance for its lap. On the same lap the two
// cancel out: 10 and 25 give 15. A lap outside the race adds 0, and without an arena or player
// only the plain difference is used.
float GameUI::Distance(float fromX, float toX, int round) const {
    const ArenaLevelMap* arena = Arena();
    const PlayerController* player = PlayerController::Instance;
    if (arena == nullptr || player == nullptr) return std::fabs(toX - fromX);
    const int total = arena->GetTotalRound();
    const auto goal = [&](int r) { return r >= 0 && r < total ? arena->GetGoalDistance(r) : 0.0f; };
    return std::fabs((toX + goal(player->currentRound)) - (fromX + goal(round)));
}

// Moves each rider's marker to match its place in the race. Neither Update nor LateUpdate calls
// this, and it does nothing outside the race's laps.
void GameUI::UpdateMark() {
    const ArenaLevelMap* arena = Arena();
    const PlayerController* player = PlayerController::Instance;
    if (arena == nullptr || player == nullptr || arena->currentRound < 0 ||
        arena->currentRound >= arena->GetTotalRound())
        return;
    const auto* render = scene().GetSystem<engine::RenderSystem>();
    const engine::Camera* cam = render != nullptr ? render->camera() : nullptr;
    // Where the camera is in the race, not where the last drawn frame put it.
    const engine::Vector3 view = cam != nullptr ? cam->transform()->position() : engine::Vector3{};
    const float d = arena->GetGoalDistance();
    const float halfWidth = ViewHalfWidth();
    const engine::Vector3 playerPos = player->BodyPosition();
    for (BikeControllerAbstract* rider : riders) {
        PlayerMarker* marker = rider->marker;
        if (marker == nullptr) continue;
        // Riders a lap or more ahead of the player get no marker; those on the same lap or behind
        // do.
        if (player->currentRound < rider->currentRound) {
            marker->Deactive();
            continue;
        }
        marker->Active();
        const engine::Vector3 at = rider->BodyPosition();
        marker->UpdatePosition(view, halfWidth, at, d, rider->currentRound,
                               Distance(at.x, playerPos.x, rider->currentRound), player->currentRound);
    }
    if (!marks.empty()) PlayerMarker::Spread(marks.data(), static_cast<int>(marks.size()));
    // The bar follows the rider that was registered first.
    if (progressBar != nullptr && !riders.empty() && d > 0.0f)
        progressBar->SetFillAmount(riders.front()->BodyPosition().x / d);
}

// --- the player's stats, weapons and boosters ------------------------------------------------------

void GameUI::UpdatePlayerStats() {
    const PlayerController* p = PlayerController::Instance;
    if (p == nullptr) return;
    // Whatever killed it (a fall, a trap), a dead rider has no health left.
    const float health = p->isDead ? 0.0f : std::max(0.0f, p->currentHealth);
    const float hp = p->maxHealth > 0.0f ? std::clamp(health / p->maxHealth, 0.0f, 1.0f) : 0.0f;
    const float gas =
        p->maxThrottleValue > 0.0f ? std::clamp(p->throttleValue / p->maxThrottleValue, 0.0f, 1.0f) : 0.0f;
    if (healthBarImg != nullptr) healthBarImg->SetFillAmount(hp);
    if (throttleBarImg != nullptr) throttleBarImg->SetFillAmount(gas);
    // The fraction is cut off, so 41.9 shows 41. The label is rewritten only when one of its whole
    // numbers changes.
    const int h = static_cast<int>(health);
    const int mh = static_cast<int>(std::lround(p->maxHealth));
    if (h != shownHealth_ || mh != shownMaxHealth_) {
        shownHealth_ = h;
        shownMaxHealth_ = mh;
        SetNumber(healthText, "%d/%d", h, mh);
    }
    // Gas is shown in hundredths: 0.5 in a tank of 1.0 reads "50/100".
    const int g = static_cast<int>(p->throttleValue * 100.0f);
    const int mg = static_cast<int>(std::lround(p->maxThrottleValue * 100.0f));
    if (g != shownGas_ || mg != shownMaxGas_) {
        shownGas_ = g;
        shownMaxGas_ = mg;
        SetNumber(throttleText, "%d/%d", g, mg);
    }
    // Only switches the warning on. RefreshLowHealth switches it off, after the overlay has faded.
    if (!lowHealthWarning && health < kLowHealth && !p->isDead) lowHealthWarning = true;
}

void GameUI::SetWeaponSlot(int slot, int weaponKind) {
    if (slot != 0 && slot != 1) return;
    weaponSlots[slot] = weaponKind;
    weaponTimerFill[slot] = 1.0f;
    weaponTimeLeft[slot] = 0.0f;
    weaponLifetime_[slot] = 0.0f;
    RefreshWeaponSlot(slot);
}

void GameUI::UpdateWeaponTimer(int slot, float t) {
    if (slot != 0 && slot != 1) return;
    // The first report after mounting is the weapon's whole lifetime.
    weaponLifetime_[slot] = std::max(weaponLifetime_[slot], t);
    weaponTimeLeft[slot] = t;
    // This is the share used up, and the image draws the rest: a first report of 10 gives 0 and a
    // full image, a later one of 4 gives 0.6 and an image filled to 0.4.
    weaponTimerFill[slot] =
        weaponLifetime_[slot] > 0.0f ? std::clamp(1.0f - t / weaponLifetime_[slot], 0.0f, 1.0f) : 1.0f;
    if (weaponTimerImage[slot] != nullptr)
        weaponTimerImage[slot]->SetFillAmount(1.0f - weaponTimerFill[slot]);
}

void GameUI::ClearWeaponSlot(int slot) {
    if (slot != 0 && slot != 1) return;
    weaponSlots[slot] = -1;
    weaponTimerFill[slot] = 0.0f;
    weaponTimeLeft[slot] = 0.0f;
    weaponLifetime_[slot] = 0.0f;
    RefreshWeaponSlot(slot);
}

void GameUI::DisposeWeaponSlot(int slot) {
    if (slot != 0 && slot != 1) return;
    if (PlayerController* player = PlayerController::Instance) player->Dispose(slot);
    ClearWeaponSlot(slot);
}

void GameUI::RefreshWeaponSlot(int slot) {
    const int kind = weaponSlots[slot];
    const bool held = kind >= 0;
    SetShown(weaponSlotObjs[static_cast<size_t>(slot)], held);
    if (touchControls != nullptr) touchControls->SetFireShown(slot, held);
    if (!held) return;
    // A kind beyond the list of pictures gets none, and its name is written instead.
    const engine::Sprite* picture = static_cast<size_t>(kind) < weaponPictures.size()
                                        ? weaponPictures[static_cast<size_t>(kind)]
                                        : nullptr;
    if (engine::Image* image = weaponImages[static_cast<size_t>(slot)]) {
        image->SetSprite(picture);
        SetShown(image->gameObject(), picture != nullptr);
    }
    if (engine::Label* name = weaponNames[static_cast<size_t>(slot)]) {
        name->SetText(picture != nullptr ? std::string_view{} : GameUILayout::WeaponName(kind));
    }
    if (engine::Image* timer = weaponTimerImage[static_cast<size_t>(slot)]) timer->SetFillAmount(1.0f);
}

void GameUI::UpdateBooster() {
    const BoosterManager* boosters = BoosterManager::Instance;
    for (int id = 0; id < 3; ++id) {
        const int n = boosters != nullptr ? boosters->Get(id) : 0;
        SetShown(priceTagObjs[static_cast<size_t>(id)], n == 0);
        SetShown(amountTagObjs[static_cast<size_t>(id)], n != 0);
        if (n != 0) SetNumber(boosterTexts[static_cast<size_t>(id)], "x%d", n);
    }
}

// Uses one booster, buying it first when none is in stock. Does nothing for an id outside 0..2 or
// a dead player.
void GameUI::UseBooster(int id) {
    if (id < 0 || id > 2) return;
    BoosterManager* boosters = BoosterManager::Instance;
    PlayerController* player = PlayerController::Instance;
    if (boosters == nullptr || player == nullptr || player->isDead) return;
    engine::Log::Info("USE BOOSTER " + std::to_string(id));
    if (tutBooster != nullptr && tutBooster->activeSelf()) HideTutorialBooster();
    int n = boosters->Get(id);
    if (n == 0) {
        // None in stock: one is bought on the spot, the coins and the stock written
        // together so that a crash can take neither without the other.
        CoinManager* coins = CoinManager::Instance;
        if (coins == nullptr || coins->GetCoin() < kBoosterPrice) return;
        if (!coins->Buy(kBoosterPrice, [boosters, id] { boosters->Set(id, 1); })) return;
        if (SoundManager::Instance != nullptr) SoundManager::Instance->PlaySFX(SFX::purchase, 1.0f, 0.0f);
        UpdateBooster();
        // Matches the 1 that the purchase wrote, so the use further down stores 0.
        n = 1;
    }
    if (id == static_cast<int>(BoosterType::Weapon)) {
        // The stock is taken once a weapon is chosen.
        SetShown(weaponBoosterPanel, true);
        return;
    }
    player->UseBooster(id);
    boosters->Set(id, n - 1);
    UpdateBooster();
    if (AnalyticsManager::Instance != nullptr)
        AnalyticsManager::Instance->LogEvent("Use_Booster_" + std::to_string(id));
}

// Second half of using a weapon booster, after UseBooster has opened the panel. Closing the panel
// comes first, so it goes away even when nothing is left in stock.
void GameUI::SelectWeaponBooster(int weaponKind) {
    BoosterManager* boosters = BoosterManager::Instance;
    SetShown(weaponBoosterPanel, false);
    if (boosters == nullptr) return;
    const int n = boosters->Get(static_cast<int>(BoosterType::Weapon));
    if (n <= 0) return;
    boosters->Set(static_cast<int>(BoosterType::Weapon), n - 1);
    UpdateBooster();
    if (AnalyticsManager::Instance != nullptr)
        AnalyticsManager::Instance->LogEvent("Use_Booster_2_" +
                                             std::string(GameUILayout::WeaponEnumName(weaponKind)));
    if (PlayerController* player = PlayerController::Instance) player->SelectWeaponBooster(weaponKind);
}

// --- every frame ---------------------------------------------------------------------------------------

void GameUI::Update() {
    if (comboTimer > 0.0f) comboTimer -= time().deltaTime;
    RefreshLowHealth();
    CountCoins();
    const auto* input = scene().GetSystem<engine::Input>();
    const PlayerController* player = PlayerController::Instance;
    // Booster keys work only in a live race with nothing over it: the player is active, no result
    // is set and the HUD is uncovered.
    if (input != nullptr && player != nullptr && player->isActive && result == Result::None && !IsCovered()) {
        for (int id = 0; id < 3; ++id) {
            const engine::ActionId action{boosterActions_[static_cast<size_t>(id)]};
            if (action.isValid() && input->GetActionDown(action)) UseBooster(id);
        }
    }
    if (input == nullptr) return;
    if (!pause_.isValid()) pause_ = input->actions().Find("Pause");
    const BackButtonController* back = BackButtonController::Instance;
    const bool isUncovered = back == nullptr || back->stack().empty();
    if ((isUncovered && input->GetActionDown(pause_)) || (pauseOnFocusLoss && input->focusLost()))
        OpenPause();
}

void GameUI::RefreshLowHealth() {
    if (!lowHealthWarning) return;
    const PlayerController* p = PlayerController::Instance;
    const float health = p != nullptr && !p->isDead ? p->currentHealth : 0.0f;
    // A rider that healed, died or went away ends the pulse. c.a falls by 1 per second, so an
    // overlay at 0.5 is gone after half a second, and only then is the warning cleared.
    if (health >= kLowHealth || p == nullptr || p->isDead) {
        // Healed (or gone): the overlay fades out.
        SetBorder(lowHealthImg, c);
        c.a -= time().deltaTime;
        if (c.a <= 0.0f) {
            c.a = 0.0f;
            SetBorder(lowHealthImg, c);
            lowHealthWarning = false;
        }
        return;
    }
    SetBorder(lowHealthImg, c);
    // The opacity follows a sine wave. ca grows by about 0.157 per frame, so a full wave takes
    // about 40 frames; for the negative half SetBorder turns the images off.
    c.a = std::sin(ca);
    ca += 0.15707964f;
}

void GameUI::SetBorder(const std::array<engine::Image*, 4>& border, engine::Color color) {
    color.a = std::max(0.0f, color.a);
    for (engine::Image* image : border) {
        if (image == nullptr) continue;
        SetShown(image->gameObject(), color.a > 0.005f);
        image->SetColor(color);
    }
}

void GameUI::LateUpdate() {
    const double now = time().unscaledTime;
    const bool covered = IsCovered();
    SetShown(overRace, !covered);
    // The touch controls are covered as soon as the race is decided, while overRace stays until
    // something lies over it.
    if (touchControls != nullptr) touchControls->SetCovered(covered || result != Result::None);
    RefreshBanners();
    SetShown(arenaStartTimerObj, startTimerVisible);
    SetShown(comboObj, comboBadge >= 0 && comboShownTime >= 0.0 && now - comboShownTime < kBadgeSeconds);
    SetShown(tutNotiObj, tutorialNoticeShown && now - tutorialNoticeAt < kTutorialNoticeSeconds);
    UpdatePlayerStats();
    for (int slot = 0; slot < 2; ++slot) {
        if (weaponSlots[slot] >= 0 && weaponTimerImage[slot] != nullptr)
            weaponTimerImage[slot]->SetFillAmount(1.0f - weaponTimerFill[slot]);
    }
}

void GameUI::RefreshBanners() {
    const double now = time().unscaledTime;
    const Banner* b = BannerAt(now);
    const bool isWarning = b != nullptr && b->kind == BannerKind::Warning;
    // The warning blinks; a note fades over its last half second; the ending stays.
    const float age = b != nullptr ? static_cast<float>(now - b->shownAt) : 0.0f;
    // Shown for the first 0.35 seconds of each half second.
    SetShown(bossWarningObj, isWarning && std::fmod(age, 0.5f) < 0.35f);
    SetShown(finalLapObj, b != nullptr && !isWarning);
    if (b != nullptr && !isWarning && finalLapObj != nullptr) {
        const float left = static_cast<float>(b->lifetime) - age;
        // Twice the seconds left, held to 0..1: 0.25 seconds before its end a note is at half
        // opacity.
        const float alpha = b->kind == BannerKind::Note ? std::clamp(left * 2.0f, 0.0f, 1.0f) : 1.0f;
        engine::RectTransform::Of(finalLapObj)->SetAlpha(alpha);
    }
}

}  // namespace game
