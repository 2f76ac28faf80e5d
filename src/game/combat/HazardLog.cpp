#include "game/combat/HazardLog.hpp"

#include "engine/core/Time.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/PlayerController.hpp"

namespace game {

namespace {

// How long after a trap's touch a loss of health is still its doing: a burn ticks five
// times a second apart, poison three, and a plain hit lands in the step it is dealt.
double Reach(HazardKind kind) {
    switch (kind) {
    case HazardKind::Fire:
        return 6.5;
    case HazardKind::Toxic:
        return 3.5;
    case HazardKind::Other:
        return 0.0;
    default:
        return 0.25;
    }
}

}  // namespace

void HazardLog::Clear() {
    player = {};
    bots = {};
    watches_ = {};
    count_ = 0;
}

HazardLog::Watch* HazardLog::Find(const BikeControllerAbstract& rider, bool add) {
    for (int i = 0; i < count_; ++i) {
        if (watches_[static_cast<size_t>(i)].rider == &rider) return &watches_[static_cast<size_t>(i)];
    }
    if (!add || count_ == kMaxRiders) return nullptr;
    Watch& w = watches_[static_cast<size_t>(count_++)];
    w = {};
    w.rider = &rider;
    w.health = rider.currentHealth;
    w.wasDead = rider.isDead;
    return &w;
}

void HazardLog::Harm(const BikeControllerAbstract& rider, HazardKind kind) {
    if (Watch* w = Find(rider, true)) {
        w->lastKind = kind;
        w->lastTime = time().time;
    }
}

HazardKind HazardLog::CauseNow(const Watch& w) const {
    return time().time - w.lastTime <= Reach(w.lastKind) ? w.lastKind : HazardKind::Other;
}

void HazardLog::Look(const BikeControllerAbstract& rider, bool isPlayer) {
    Watch* w = Find(rider, true);
    if (w == nullptr) return;
    Side& side = isPlayer ? player : bots;
    if (rider.currentHealth < w->health && !w->wasDead) {
        const float lost = w->health - rider.currentHealth;
        side.damage += lost;
        side.damageBy[static_cast<size_t>(CauseNow(*w))] += lost;
    }
    if (rider.isDead && !w->wasDead) {
        ++side.deaths;
        ++side.deathsBy[static_cast<size_t>(CauseNow(*w))];
    }
    // A rider set up again (a reused bot, a retry) starts from its new health.
    w->health = rider.currentHealth;
    w->wasDead = rider.isDead;
}

void HazardLog::LookAtRiders() {
    if (PlayerController* p = PlayerController::Instance) Look(*p, true);
    GameController* gc = GameController::Instance;
    if (gc == nullptr || gc->levelManager == nullptr) return;
    if (const auto* arena = dynamic_cast<const ArenaLevelMap*>(gc->levelManager->selectedLevelMap)) {
        for (const BotController* bot : arena->bots) Look(*bot, false);
    }
}

}  // namespace game
