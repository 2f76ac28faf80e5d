#pragma once

#include <array>

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"
#include "game/combat/HazardKind.hpp"

namespace game {

class BikeControllerAbstract;

// Counts, for the level checker and the tests, what the track did to the riders of a
// race: the damage each side took and which hazard each death came from. Traps say
// whom they harmed; every physics step, and once more each frame (a death slows the
// clock until no step comes), the log compares each racing rider's health with the
// last look, and gives a loss or a death to the hazard that harmed the rider last if
// that harm can still be working (a burn or poison runs for seconds after the trap),
// else to "other" (weapons, the developer keys).
//
// Output only: nothing in the race reads it back.
class HazardLog : public engine::Component, public engine::Published<HazardLog> {
public:
    struct Side {
        float damage = 0.0f;                             // health lost, all causes
        std::array<float, kHazardKindCount> damageBy{};  // by HazardKind
        std::array<int, kHazardKindCount> deathsBy{};    // by HazardKind
        int deaths = 0;
    };
    Side player;
    Side bots;

    void Awake() override { Publish(); }
    void FixedUpdate() override { LookAtRiders(); }
    void LateUpdate() override { LookAtRiders(); }

    // A trap of `kind` acted on `rider` just now.
    void Harm(const BikeControllerAbstract& rider, HazardKind kind);
    // Starts counting afresh (a new race).
    void Clear();

private:
    static constexpr int kMaxRiders = 16;
    struct Watch {
        const BikeControllerAbstract* rider = nullptr;
        float health = 0.0f;
        bool wasDead = false;
        HazardKind lastKind = HazardKind::Other;
        double lastTime = -1e9;
    };

    void LookAtRiders();
    Watch* Find(const BikeControllerAbstract& rider, bool add);
    void Look(const BikeControllerAbstract& rider, bool isPlayer);
    HazardKind CauseNow(const Watch& w) const;

    std::array<Watch, kMaxRiders> watches_{};
    int count_ = 0;
};

}  // namespace game
