/*
 * Takes a level from its start to its result and on to the next screen. SetUp clears the old race
 * and starts DoPrepare, which waits for the warm-up panel before PrepareLevel builds the level.
 * FinishLevel or GameOver then ends it, whichever comes first, and Retry, NextLevel, Close or
 * ToLevelMenu lead on. Waits run as sequences beside the game, and they share the scene's time
 * scale with pause and bullet time. The riders' questions are answered from the selected level
 * map.
 */
#include "game/flow/GameController.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/app/AnalyticsManager.hpp"
#include "game/app/MasterControl.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/combat/BulletManager.hpp"
#include "game/combat/WeaponManager.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/BackGroundManager.hpp"
#include "game/flow/Controller.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/LevelMap.hpp"
#include "game/profile/PrefInfo.hpp"
#include "game/riders/AIManager.hpp"
#include "game/riders/CameraFlow.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/ui/FinishEndlessPanel.hpp"
#include "game/ui/GameUI.hpp"
#include "game/ui/LevelSelectPanel.hpp"
#include "game/ui/LoadingPanel.hpp"
#include "game/ui/RatePanel.hpp"
#include "game/ui/SettingPanel.hpp"
#include "game/ui/WarmUpPanel.hpp"

namespace game {

using engine::NextFrame;
using engine::RealSeconds;
using engine::Seconds;
using engine::Sequence;

namespace {
engine::SettingsStore& Store() { return *engine::SettingsStore::Instance; }
void Event(const std::string& name) {
    if (AnalyticsManager::Instance != nullptr) AnalyticsManager::Instance->LogEvent(name);
}
void Sound(SFX name, float volume) {
    if (SoundManager::Instance != nullptr) SoundManager::Instance->PlaySFX(name, volume, 0.0f);
}
void StopMusic() {
    if (SoundManager::Instance != nullptr) SoundManager::Instance->StopMusic();
}
}  // namespace

// Both publications come before Init, so whatever Init sets off can already find the controller
// under either type.
void GameController::Awake() {
    Publish();
    RaceHost::Publish();
    Init();
}

void GameController::Init() {
    if (levelManager != nullptr) levelManager->Init();
}

float GameController::NormalTimeScale() const {
    // A slower game for players who need it: fewer physics steps of the same length, so
    // a race goes exactly as it would at full speed, only slower.
    return SettingPanel::GameSpeed();
}

void GameController::SetTimeScale(float scale, bool scaleFixedStep) {
    scene().time.timeScale = scale;
    // Shrinking the step along with the scale keeps slow motion smooth: at 0.3 the step is 0.006,
    // still 50 physics steps per real second.
    if (scaleFixedStep) scene().time.fixedDeltaTime = kNormalFixedStep * scale;
}

void GameController::SetUp(int level, bool, bool) {
    if (SoundManager::Instance != nullptr) SoundManager::Instance->PreloadEffects();
    StopMusic();
    scene().time.timeScale = NormalTimeScale();
    // Level 0, the tutorial, has no warm-up panel and is prepared without the waits in DoPrepare.
    if (level != 0 && WarmUpPanel::Instance != nullptr) WarmUpPanel::Instance->SetUp(level);
    // The old race goes away now, not after the waits; PrepareLevel clears again just before it
    // builds.
    if (levelManager->selectedLevelMap != nullptr) Clear();
    StartSequence(DoPrepare(level));
}

Sequence GameController::DoPrepare(int level) {
    if (level == 0) {
        PrepareLevel(0);
    } else {
        co_await engine::WaitWhile([] {
            return WarmUpPanel::Instance != nullptr && WarmUpPanel::Instance->gameObject()->activeSelf();
        });
        // The panel was closed without choosing to play, so the start is dropped and no level is
        // built.
        if (WarmUpPanel::Instance != nullptr && !WarmUpPanel::Instance->isPlaying) co_return;
        Sound(SFX::raceStart, 0.6f);
        // On a first run, before home has ever been reached, the loading panel is left out.
        if (Store().GetInt("Tutorial", 0) != 0 && LoadingPanel::Instance != nullptr)
            LoadingPanel::Instance->SetUp();
        co_await Seconds(1.0);
        PrepareLevel(level);
    }
    // Integer division truncates toward zero, so the tutorial shares the first backdrop.
    if (BackGroundManager::Instance != nullptr)
        BackGroundManager::Instance->Set(std::max(0, (level - 1) / 4));
    // Has to follow PrepareLevel, whose Clear switches the race UI off.
    ActiveUI();
}

void GameController::PrepareLevel(int level) {
    // Must come before the new level is built, since it would empty that one too.
    Clear();
    scene().time.timeScale = NormalTimeScale();
    // Resetting this lets FinishLevel and GameOver take effect again; until then both ignore
    // calls.
    isLevelDone = false;
    isLevelWon = false;
    currentEarnedCoin = 0;
    GameUI::Instance->SetEarnedCoin(0, true);
    currentLevel = level;
    // Every projectile a race may need is made now, not on the first shot.
    BulletManager::Instance->Prewarm();
    GameUI::Instance->SetUp(level, 5, 5);
    levelManager->SetUp(level, 0);
    Event("Level_" + AnalyticsManager::GetLevel(level));
    // Scripted players (the window test) follow the game by these lines.
    engine::Log::Info("level " + std::to_string(level) + " starts");
    ++playCount;
    ++playCount2;
    // Every second level started draws the home music anew: the event theme above 0.35, the usual
    // theme otherwise. SetUpHome uses the choice the next time it runs.
    if (playCount2 >= 2) {
        if (Controller::Instance != nullptr)
            Controller::Instance->isPlayEventThemeMusic = Rand().value() > 0.35f;
        playCount2 = 0;
    }
}

// Empties the race but keeps levelManager and its selected map, which is only deactivated. It can
// run twice in a row, as it does when SetUp and then PrepareLevel call it. The UI, weapon, bullet,
// AI, player and camera instances must be published by then.
void GameController::Clear() {
    GameUI::Instance->Deactive();
    WeaponManager::Instance->ClearAll();
    BulletManager::Instance->ClearAll();
    AIManager::Instance->ClearAll();
    if (levelManager->selectedLevelMap != nullptr) levelManager->selectedLevelMap->Deactive();
    PlayerController::Instance->Deactive();
    CameraFlow::Instance->Clear();
}

void GameController::ActiveUI() { GameUI::Instance->Active(); }

void GameController::FinishLevel(const std::array<bool, 3>& stars) {
    // The first result stands: a win after a loss, or a second win, changes nothing.
    if (isLevelDone) return;
    isLevelDone = true;
    isLevelWon = true;
    engine::Log::Info("level " + std::to_string(currentLevel) + " won");
    if (currentLevel <= 0) {
        Event("Tutorial_Finished");
        StartSequence(DoShowTutorialReward());
    } else {
        // Stars of true, false, true count as 2; the panel gets both the total and the single
        // flags.
        const int total = static_cast<int>(std::count(stars.begin(), stars.end(), true));
        // A failed save is only logged, and the player still sees the result.
        if (!PrefInfo::SaveLevelWon(currentLevel, total)) {
            engine::Log::Warning("level " + std::to_string(currentLevel) + " was won but could not be saved");
        }
        GameUI::Instance->ShowResult(currentLevel, currentEarnedCoin, total, stars);
        Event("Level_Finished_" + AnalyticsManager::GetLevel(currentLevel));
    }
    StopMusic();
    Sound(Rand().value() < 0.5f ? SFX::win1 : SFX::win2, 1.0f);
}

void GameController::GameOver() {
    if (isLevelDone) return;
    isLevelDone = true;
    engine::Log::Info("level " + std::to_string(currentLevel) + " lost");
    StopMusic();
    Sound(Rand().value() < 0.5f ? SFX::lose1 : SFX::lose2, 1.0f);
    if (currentLevel <= 0) {
        // A lost tutorial shows no result screen; it starts over after a second.
        StartSequence(DoShowTutorialGameOver());
    } else {
        GameUI::Instance->ShowResultFail(currentLevel, currentEarnedCoin);
    }
}

void GameController::Retry() {
    // The setting's fallback is 1, so without a stored value the tutorial, level 0, is retried
    // with no ad.
    if (currentLevel >= Store().GetInt("Ad_Show_Level", 1) && MasterControl::Instance != nullptr) {
        MasterControl::Instance->ShowInterstitialAd(nullptr);
    }
    SetUp(currentLevel, false, false);
    currentEarnedCoin = 0;
}

// Goes on to the next level, or home after the last one. After level 4 the rating panel comes
// first, as long as "Rate" is still 0, and DoShowRate then starts level 5.
void GameController::NextLevel() {
    if (currentLevel < levelManager->GetTotalLevel(0)) {
        if (currentLevel != 4 || Store().GetInt("Rate", 0) != 0) {
            SetUp(currentLevel + 1, false, false);
        } else {
            StartSequence(DoShowRate());
        }
    } else {
        if (FinishEndlessPanel::Instance != nullptr) {
            FinishEndlessPanel::Instance->SetUp("More levels are coming every week\nStay tuned");
        }
        Close();
    }
    currentEarnedCoin = 0;
    GameUI::Instance->SetEarnedCoin(0, true);
}

Sequence GameController::DoShowRate() {
    if (RatePanel::Instance != nullptr) RatePanel::Instance->SetUp();
    // Ends at once if there is no rating panel, so the next level starts either way.
    co_await engine::WaitWhile(
        [] { return RatePanel::Instance != nullptr && RatePanel::Instance->gameObject()->activeSelf(); });
    // currentLevel still names the finished level here, because only PrepareLevel changes it.
    SetUp(currentLevel + 1, false, false);
}

void GameController::Close() {
    // A paused race has a time scale of 0, which would otherwise carry over to the home screen.
    scene().time.timeScale = NormalTimeScale();
    GameUI::Instance->Close();
    Clear();
    StartSequence(DoSetUpHome());
}

Sequence GameController::DoSetUpHome() {
    co_await Seconds(0.1);
    if (Controller::Instance != nullptr) Controller::Instance->SetUpHome();
}

// Leaves the race as Close does, but opens the level list in place of home.
void GameController::ToLevelMenu() {
    scene().time.timeScale = NormalTimeScale();
    GameUI::Instance->Close();
    Clear();
    if (LevelSelectPanel::Instance != nullptr) LevelSelectPanel::Instance->SetUp();
}

void GameController::BulletTime(engine::Rigidbody2D* target, bool useZoom) {
    // One slow-down at a time: a second kill during it neither restarts the ramp nor moves the
    // camera. DoNormalTime lowers the flag when speed is back.
    if (isBulletTime) return;
    isBulletTime = true;
    StartSequence(DoBulletTime(target, useZoom));
}

Sequence GameController::DoBulletTime(engine::Rigidbody2D* target, bool useZoom) {
    // The camera leaves the player only when there is a target and a zoom was asked for; the same
    // flag decides whether it is handed back below.
    const bool follow = target != nullptr && useZoom;
    if (follow) {
        CameraFlow::Instance->ChangeTarget(target);
        CameraFlow::Instance->ZoomIn();
    }
    float timer = 1.0f;
    do {
        // Counted in unscaled time, as scaled time would slow down with the very scale being set.
        // Falling from 1 to 0.2 at 1.3 a second takes about 0.6 real seconds.
        timer -= 1.3f * scene().time.unscaledDeltaTime;
        SetTimeScale(std::max(0.0f, timer), true);
        co_await NextFrame();
    } while (timer > 0.2f);
    // The slowest part is over; the game now holds 0.3 for one real second.
    SetTimeScale(0.3f, true);
    co_await RealSeconds(1.0);
    // Speed climbs back in its own sequence, so the camera returns to the player without waiting
    // for it.
    StartSequence(DoNormalTime());
    if (follow) {
        CameraFlow::Instance->ChangeTarget(PlayerController::Instance->GetRB());
        CameraFlow::Instance->ResetZoom();
    }
}

Sequence GameController::DoNormalTime() {
    float timer = 0.2f;
    do {
        timer -= 1.5f * scene().time.unscaledDeltaTime;
        // As the timer runs from 0.2 to 0 the scale climbs from 0.2 to 1; at 0.1 it is 0.6. The
        // last step can take the timer below 0, and the cap keeps the scale from passing 1.
        SetTimeScale(std::min(1.0f, 1.0f - 4.0f * timer), true);
        co_await NextFrame();
    } while (timer > 0.0f);
    isBulletTime = false;
    // Two steps on purpose: this one puts the physics step back to 0.02, and the next sets the
    // player's chosen speed without shrinking that step.
    SetTimeScale(1.0f, true);
    scene().time.timeScale = NormalTimeScale();
}

void GameController::Pause(bool immediately) {
    if (immediately) {
        // Only the scale changes, so the fixed step needs no repair when Resume sets the scale
        // back.
        scene().time.timeScale = 0.0f;
    } else {
        StartSequence(DoBulletTime(nullptr, false));
    }
}

void GameController::Resume(bool immediately) {
    if (immediately) {
        scene().time.timeScale = NormalTimeScale();
    } else {
        StartSequence(DoNormalTime());
    }
}

float GameController::DistanceBeforeRound(int round) const {
    // The cast gives null for a missing map as well as for one of another kind, so one check
    // covers both; the arena lookups below rely on the same.
    const auto* arena = dynamic_cast<const ArenaLevelMap*>(
        levelManager != nullptr ? levelManager->selectedLevelMap : nullptr);
    return arena != nullptr ? arena->GetGoalDistance(round) : 0.0f;
}

std::optional<float> GameController::GoalX(int round) const {
    const auto* arena = dynamic_cast<const ArenaLevelMap*>(
        levelManager != nullptr ? levelManager->selectedLevelMap : nullptr);
    // An empty answer, unlike 0, cannot be mistaken for a goal at x = 0.
    if (arena == nullptr || round < 0 || round >= static_cast<int>(arena->goalDistances.size()))
        return std::nullopt;
    return arena->goalDistances[static_cast<size_t>(round)];
}

std::span<BotController* const> GameController::Bots() const {
    const auto* arena = dynamic_cast<const ArenaLevelMap*>(
        levelManager != nullptr ? levelManager->selectedLevelMap : nullptr);
    if (arena == nullptr) return {};
    // The caller gets a view of the arena's own list, not a copy, so it must not be kept beyond
    // that level.
    return arena->bots;
}

engine::Transform* GameController::RoundRoot(int round) const {
    const auto* arena = dynamic_cast<const ArenaLevelMap*>(
        levelManager != nullptr ? levelManager->selectedLevelMap : nullptr);
    if (arena == nullptr || round < 0 || round >= static_cast<int>(arena->rounds.size())) return nullptr;
    return arena->rounds[static_cast<size_t>(round)];
}

bool GameController::IsOtherRoundsTrack(const engine::Transform& ground, int round) const {
    // Asked of any kind of level map, so no cast to the arena type is needed.
    const LevelMap* map = levelManager != nullptr ? levelManager->selectedLevelMap : nullptr;
    return map != nullptr && map->IsOtherRoundsTrack(ground, round);
}

void GameController::OnBotKilled(BotController& bot) {
    if (auto* arena =
            dynamic_cast<ArenaLevelMap*>(levelManager != nullptr ? levelManager->selectedLevelMap : nullptr))
        arena->OnKill(&bot);
}

void GameController::OnPlayerDead(PlayerController& player) {
    // The map judges the death first, then time slows down. With no zoom asked for, the camera
    // stays where it is.
    if (levelManager != nullptr && levelManager->selectedLevelMap != nullptr)
        levelManager->selectedLevelMap->Check(&player, player.gameObject());
    BulletTime(player.stickmanRb, false);
}

void GameController::PlayHeadShotSFX() {
    // After one head shot sound, further ones stay silent until the call set up below raises the
    // flag again, 3 seconds later.
    if (!canPlayHSSFX) return;
    canPlayHSSFX = false;
    Invoke("ResetHSSFX", 3.0f, [this] { canPlayHSSFX = true; });
    Sound(SFX::headShot, 1.0f);
}

Sequence GameController::DoShowTutorialReward() {
    // The tutorial's reward screen arrives with the tutorials; until then the
    // finished tutorial returns home.
    co_await Seconds(1.0);
    Close();
}

Sequence GameController::DoShowTutorialGameOver() {
    co_await Seconds(1.0);
    // currentLevel is 0 or less here, so Retry sets the tutorial up again.
    Retry();
}

}  // namespace game
