#pragma once

#include "engine/core/Scene.hpp"
#include "game/combat/BulletType.hpp"

namespace game {

class BulletManager;
struct GameContent;

// Builds the projectile templates: per kind a body with a trigger on layer
// "Projectile", its picture from the shared art ("projectile_<key>"), a flight trail,
// and the kind's own parts (a rocket's exhaust, a mine's lamp, the sounds), with the
// values of content/projectiles.json. The trigger runs from the nose backwards, as long
// as a physics step of flight, so a fast bullet cannot skip a thin limb.
class ProjectileBuilder {
public:
    static engine::GameObject* Build(engine::Scene& scene, engine::Transform* parent, BulletType type,
                                     const GameContent& content);
    // Gives `manager` every kind's template and pool size. `content` must outlive it.
    static void Stock(BulletManager& manager, const GameContent& content);
};

}  // namespace game
