#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Vector3.hpp"

namespace game {

// Base of every pooled projectile. A weapon fires one in three calls, in this order:
//   BulletAbstract* b = BulletManager::Instance->Get(type);
//   b->SetUp(damage);
//   b->Launch(tipPosition, direction * power, target);
class BulletAbstract : public engine::Component {
public:
    bool isUsing = false;
    float baseDamage = 10.0f;
    std::string target = "Player";
    bool isDead = false;

    virtual void SetUp(float damage) { baseDamage = damage; }
    virtual void Launch(engine::Vector3 from, engine::Vector3 direction, const std::string& targetTag) {
        isDead = false;
        target = targetTag;
    }
};

}  // namespace game
