#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/ComponentPool.hpp"
#include "engine/core/Published.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Vector3.hpp"

namespace engine {
class ParticleSystem;
}

namespace game {

class BikeControllerAbstract;
class EffectAbstract;

// The race's short-lived visuals, pooled: one pool per effect template (the effect
// number is the template's place in `prefabs`), ten instances each made at start-up,
// one more only when a request finds all of them busy. Nothing is destroyed.
//
//   if (EffectManager* fx = EffectManager::Instance) fx->PlayAt(EffectManager::kHitSplash, pos);
//
// Get hands out an idle instance without marking it busy: activate it at once.
class EffectManager : public engine::Component, public engine::Published<EffectManager> {
public:
    // The effect numbers and what asks for them.
    static constexpr int kGroundBlast = 0;   // a rocket or mine on the ground, with kGroundBlast2
    static constexpr int kHitSplash = 1;     // every hit on a rider
    static constexpr int kFireFlash = 2;     // a fire trap catching a rider
    static constexpr int kExplosion = 3;     // a rider blowing up, a rocket that hurt; with kExplosion2
    static constexpr int kFloatingText = 4;  // "HEAD SHOT", "CRITICAL HIT"
    static constexpr int kGroundBlast2 = 5;
    static constexpr int kKillBurst = 6;  // the coins of a bot taken out
    static constexpr int kExplosion2 = 7;
    static constexpr int kFrostImpact = 8;
    static constexpr int kPoisonImpact = 9;     // a poison dart, a toxic pool taking
    static constexpr int kFloatingNumber = 10;  // the damage of a hit
    static constexpr int kPoolSize = 10;

    std::vector<engine::Template> prefabs;
    std::vector<std::unique_ptr<engine::ComponentPool<EffectAbstract>>> list;
    std::vector<engine::ParticleSystem*> fireworks;
    std::vector<engine::ParticleSystem*> fireworks2;
    engine::Transform* firework = nullptr;  // carries fireworks2 to the camera

    void Awake() override { Publish(); }
    // Before the first frame, outside any build, so every instance wakes (and takes its
    // memory) now rather than in the middle of a race.
    void Start() override { Init(); }

    // Builds the pools; once.
    void Init();
    bool isInitialised() const { return isInitialised_; }

    // An idle instance of effect `type`, still inactive and not marked busy. nullptr
    // (logged) for a number without a template.
    EffectAbstract* Get(int type);
    // How many instances pool `type` holds, busy or not.
    int PoolSize(int type) const;

    // Get and Active(pos) in one; the effect, or nullptr when there is none.
    EffectAbstract* PlayAt(int type, engine::Vector3 pos);
    EffectAbstract* PlayAt(int type, engine::Vector3 pos, engine::Vector3 direction);
    // The pairs that always go off together at one point.
    void PlayGroundBlast(engine::Vector3 pos);
    void PlayExplosion(engine::Vector3 pos);
    // Floating labels over `bike`, attached to `parent` (its bike's transform).
    void ShowNumber(engine::Transform* parent, int damage, engine::Color color, BikeControllerAbstract* bike);
    void ShowText(engine::Transform* parent, const std::string& text, engine::Color color,
                  BikeControllerAbstract* bike);

    // Race-start fireworks, where they stand in the world.
    void PlayFireWork();
    // Reward fireworks, around the camera.
    void PlayFireWork2();

private:
    void Add(engine::ComponentPool<EffectAbstract>& pool, int count);

    bool isInitialised_ = false;
};

}  // namespace game
