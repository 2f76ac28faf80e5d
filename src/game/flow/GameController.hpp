#pragma once

#include <array>

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"
#include "game/riders/RaceHost.hpp"

namespace engine {
class Rigidbody2D;
}

namespace game {

class LevelManager;

// Owns the level being played: starts it, clears what it left behind, ends it as won
// or lost, moves on from the result screens, and owns the game's time scale (bullet
// time, pause, resume).
class GameController : public engine::Component, public engine::Published<GameController>, public RaceHost {
public:
    // The controller is published twice: as itself, and as the host riders ask.
    using engine::Published<GameController>::Instance;
    using engine::Published<GameController>::Publish;

    static constexpr float kNormalFixedStep = 0.02f;

    LevelManager* levelManager = nullptr;
    int currentLevel = 0;
    int currentEarnedCoin = 0;
    int playCount = 0;
    int playCount2 = 0;
    bool isBulletTime = false;
    bool isLevelDone = false;
    // The level was decided as won (FinishLevel took effect), tutorial included.
    bool isLevelWon = false;
    bool canPlayHSSFX = true;

    void Awake() override;

    void Init();
    void SetUp(int level, bool isFromMenu = false, bool delay = false);
    void PrepareLevel(int level);
    void Clear();
    void ActiveUI();
    void FinishLevel(const std::array<bool, 3>& stars);
    void GameOver();
    void Retry();
    void NextLevel();
    void Close();
    void ToLevelMenu();
    void BulletTime(engine::Rigidbody2D* target, bool useZoom);
    void Pause(bool immediately);
    void Resume(bool immediately);
    void PlayHeadShotSFX();
    // The time scale of normal play: 1, or less when the player slowed the game down.
    float NormalTimeScale() const;

    // What the riders ask of the level being played.
    float DistanceBeforeRound(int round) const override;
    std::optional<float> GoalX(int round) const override;
    std::span<BotController* const> Bots() const override;
    engine::Transform* RoundRoot(int round) const override;
    bool IsOtherRoundsTrack(const engine::Transform& ground, int round) const override;
    void OnBotKilled(BotController& bot) override;
    void OnPlayerDead(PlayerController& player) override;
    void OnHeadShot() override { PlayHeadShotSFX(); }

private:
    engine::Sequence DoPrepare(int level);
    engine::Sequence DoShowRate();
    engine::Sequence DoSetUpHome();
    engine::Sequence DoBulletTime(engine::Rigidbody2D* target, bool useZoom);
    engine::Sequence DoNormalTime();
    engine::Sequence DoShowTutorialReward();
    engine::Sequence DoShowTutorialGameOver();
    void SetTimeScale(float scale, bool scaleFixedStep);
};

}  // namespace game
