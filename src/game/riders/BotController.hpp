#pragma once

#include <array>
#include <string>

#include "game/riders/BikeControllerAbstract.hpp"
#include "game/riders/BotDifficulty.hpp"
#include "game/riders/ProbeMemo.hpp"

namespace engine {
class Collider2D;
class TextRenderer;
}  // namespace engine

namespace game {

// An AI rider. It has no path planning: it rides forward with the same drive as the
// player and presses the same controls, deciding from the race distance to the
// player, probes of the ground ahead and a scan for traps.
class BotController : public BikeControllerAbstract {
public:
    static const std::array<const char*, 37> templateNames;

    engine::Rigidbody2D* targetRB = nullptr;
    BotDifficulty config;
    int targetPlayerPriority = 0;
    float checkTimer = 2.0f;
    float checkTimer2 = 0.1f;
    float checkTimer3 = 1.0f;
    std::array<engine::Collider2D*, 5> aroundObjs{};
    uint32_t mask = 0;
    engine::Vector3 frontVector{1.5f, 0.0f, 0.0f};
    engine::Vector3 lastPos{-1000.0f, 0.0f, 0.0f};
    bool overwriteAction = false;
    float decisionTimer = 0.0f;
    float delayShotTimer = 0.0f;
    float delayShotTimer2 = 0.0f;
    bool isGettingAway = false;
    int level = 1;
    engine::Transform* healthBar = nullptr;
    engine::GameObject* healthBarObj = nullptr;
    engine::SpriteRenderer* healthBarSR = nullptr;
    engine::GameObject* bossIcon = nullptr;
    engine::GameObject* normalIcon = nullptr;
    engine::SpriteRenderer* markerSR = nullptr;
    engine::TextRenderer* nameLabel = nullptr;
    // What floats over the bike (health bar, name, badge) rides this far above it.
    engine::Transform* overlay = nullptr;
    bool isBoss = false;
    // Times the stuck check moved this bot on, and times it found nowhere to go.
    int rescues = 0;
    int failedRescues = 0;
    // The ground probe runs at most once per physics step.
    ProbeMemo groundProbe;
    // The kick-start running, if any.
    engine::SequenceHandle kick;

    void Configure(const BotDifficulty& difficulty);
    void SetUp(engine::Vector3 initPos, const std::string& targetTag) override;
    void SetUpBoss(engine::Vector3 initPos, const std::string& targetTag);
    void UpdateHealth();
    void Ready() override;
    void KickStart(bool justCatchUp);
    void KickStartTutorial();
    void WaitForPlayer();
    void Dead() override;

    void Update() override;
    void LateUpdate() override;

    // Signed race distance from `from` to `to`, across rounds: positive when `to` is ahead.
    float Distance(engine::Vector3 from, engine::Vector3 to) const;
    void CheckFront();
    void CheckStuck();
    bool FindNearestPoint();
    void Clear();

protected:
    void PrepareSkin() override;
    void OnTakingDamage() override;
    void OnTakingDamage(engine::Component* sender) override;

private:
    void SetUpCommon(engine::Vector3 initPos, const std::string& targetTag, bool boss);
    // The three checks look again in 0.1 s (kick-starts).
    void LookAgainSoon();
    void StartKick(engine::Sequence sequence);
    void ShortenStuckCheck(float seconds);
    engine::Vector3 PlayerBodyPosition() const;
    engine::Sequence DoKickStart(bool justCatchUp);
    engine::Sequence DoKickStartTutorial();
    engine::Sequence DoKick(float ratio, float consumeDivisor, float aim, bool probeWhileAirborne);
    engine::Sequence DoJumpAction();
    engine::Sequence DoJumpOverAction(engine::Transform* obs);
    engine::Sequence DoDodgeOverAction(engine::Transform* obs);
    engine::Sequence DoDodgeAction(engine::Transform* obs);
    engine::Sequence DoWaitForLaser(engine::GameObject* o);
    engine::Sequence DoGetAway();
    engine::Sequence DoWaitForPlayer();
};

}  // namespace game
