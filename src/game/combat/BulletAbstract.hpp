#pragma once

#include "engine/core/Component.hpp"

namespace game {

// Base of every pooled projectile.
class BulletAbstract : public engine::Component {
public:
    bool isUsing = false;
};

}  // namespace game
