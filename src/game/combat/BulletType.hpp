#pragma once

namespace game {

// Projectile kinds; the value indexes the projectile templates.
enum class BulletType {
    Bullet = 0,
    Rocket = 1,
    Arrow = 2,
    Mine = 3,
    HeavyBullet = 4,
    SentryBullet = 5,
    FrostBullet = 6,
    PoisonDart = 7,
};

inline constexpr int kBulletTypeCount = 8;

}  // namespace game
