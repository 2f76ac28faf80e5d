#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/combat/HazardKind.hpp"

namespace engine {
class AudioClip;
}

namespace game {

class LevelObjectRegistry;

class BikeControllerAbstract;

// A contact trap: hurts (or afflicts) the riders of the sides in `target` while they
// touch its trigger, then stays disarmed for `reloadTime`, so it acts on one rider per
// reload whoever else is in it. Its damage grows with the level it stands in.
//
// The plain obstacle hurts the player's side by `damage` and bots by a gentler
// max(floor, damage / divisor); subclasses change what a contact does.
class Obstance : public engine::Component {
public:
    // A strip of floor spikes as a level file places it.
    struct Def {
        float width = 1.0f;
        std::vector<std::string> targets{"Player", "Enemy"};
    };
    static void Register(LevelObjectRegistry& registry);

    float damage = 10.0f;  // raised by the level number when the trap starts
    float reloadTime = 0.2f;
    float loadingTime = 0.0f;  // disarmed time left
    bool canDoDamage = true;
    engine::Transform* _transform = nullptr;
    std::vector<std::string> target{"Player", "Enemy"};  // side tags the trap acts on

    // From the hazard tuning; the defaults are the shipped rules.
    float damagePerLevel = 1.35f;
    float botDamageDivisor = 2.3f;
    float botDamageFloor = 10.0f;
    // For the damage log, and the sound played when it acts on a rider in view.
    HazardKind kind = HazardKind::Spikes;
    const engine::AudioClip* actSFX = nullptr;

    void Start() override;
    // Re-arms once the reload has run out.
    void Update() override;
    // The trap's rule, every physics step a collider stays in its trigger.
    void OnTriggerStay2D(engine::Collider2D* other) override;

    // Whether touching it costs health (for the autopilot, which rides through what does not).
    [[nodiscard]] virtual bool HurtsOnTouch() const { return true; }

    // The damage a plain hit deals to side `side`.
    [[nodiscard]] float DamageFor(std::string_view side) const;

protected:
    // Whether a collider tagged `tag` belongs to side `side` for this trap: the plain
    // obstacle also hits heads ("PlayerHead").
    [[nodiscard]] virtual bool Matches(std::string_view tag, std::string_view side) const;
    // What the trap does to a rider of `side` it caught; it is already disarmed.
    virtual void Act(BikeControllerAbstract& rider, std::string_view side);

    void Disarm();
    // Logs the harm and plays the trap's sound when the rider is in view.
    void Report(const BikeControllerAbstract& rider, HazardKind as) const;
};

}  // namespace game
