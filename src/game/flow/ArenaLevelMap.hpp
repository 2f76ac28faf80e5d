#pragma once

#include <array>
#include <vector>

#include "engine/core/Random.hpp"
#include "game/flow/LevelMap.hpp"
#include "game/flow/LevelTuning.hpp"

namespace game {

class BikeControllerAbstract;
class BotController;

// The level map of every playable level: a race of one or more rounds laid out one
// below the other, each ending at a goal, against bots that arrive in waves. Its
// tuning fields (timeRequire, totalBot, haveBoss...) are the level file's LevelTuning,
// so their defaults are that record's.
class ArenaLevelMap : public LevelMap, public LevelTuning {
public:
    std::vector<engine::Transform*> goal;
    std::vector<float> goalDistances;
    std::vector<std::vector<float>> triggerDistances;
    std::vector<BotController*> bots;
    bool isFinished = false;
    int totalKill = 0;
    int totalAlive = 0;
    BotController* boss = nullptr;
    float startTime = 0.0f;
    std::array<bool, 3> achievedStars{};
    bool isWaitingForBot = false;
    bool didWin = false;
    bool didBotArrive = false;
    bool canGen = true;
    bool canGenerateNormalBot = true;
    // How far right the ground search for a spawning bot may step before giving up.
    int maxGroundSearchSteps = 60;
    // Counters for tools and tests: ground searches that found nothing.
    int groundSearchMisses = 0;
    // Every round change of this play, with where the rider's bike was when a goal
    // moved it on: the level checker holds each one to the rider's own goal.
    struct RoundChange {
        const BikeControllerAbstract* rider = nullptr;
        int round = 0;  // the round it was leaving
        engine::Vector3 position;
    };
    std::vector<RoundChange> roundChanges;

    void Init(int totalRound) override;
    int GetTotalRound() const override { return static_cast<int>(rounds.size()); }
    void SetUp(int levelNumber) override;
    void Check(engine::Component* sender, engine::GameObject* obj) override;
    void Show() override;
    void Update() override;
    void LateUpdate() override;

    void StartRound();
    void NextRound();
    float GetGoalDistance() const;
    float GetGoalDistance(int round) const;
    void ResetGenerate() { canGenerateNormalBot = true; }
    void StopAll();
    void OnKill(BotController* sender);
    void CountStar();
    void GenBot();
    void GenBoss();

private:
    engine::Sequence DoReady();
    engine::Sequence DoGenBoss();
    engine::Sequence DoGenBot(float delay);
    engine::Sequence DoDelayNextRound();
    engine::Sequence DoShowEndGame();
    engine::Sequence DoShowEndGame2();
    engine::Sequence DoShowBotWin(BotController* bot);
    void RequestBoss();
    // Draws the round the camera looks at and the riders on it; the other rounds stay
    // in play for the riders on them but are not drawn (they would hang in the sky or
    // under the track of the round in view).
    void ShowOnlyViewedRound();
    void Refill(int cap, float spacing);
    // Finds ground of `round` to drop a spawned rider on, stepping right from `start`.
    engine::Vector3 FindSpawnPoint(engine::Vector3 start, float lift, int round);
    // Sets up a bot from the pool for this race (`boss` with the boss's level): its
    // difficulty, name, colour, look and first weapon come from the roster.
    void SetUpBot(BotController* bot, engine::Vector3 at, bool asBoss);
    // A name no other bot of this race has.
    void GiveOwnName(BotController* bot);

    // Who races is decided by the seed alone: the roster's own generator, seeded per
    // play from the run's seed and the level, is drawn from only when a bot is set up,
    // so the n-th bot of a race is the same whatever the frames before it did.
    engine::Random roster_;
    int plays_ = 0;
};

}  // namespace game
