#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ComponentPool.hpp"
#include "engine/core/Published.hpp"
#include "engine/core/Scene.hpp"
#include "game/combat/Weapon.hpp"

namespace game {

class WeaponAbstract;

// What the weapons did, by kind (`Weapon` value): how often one was mounted, used (a shot
// fired or a cut landed) and dealt a killing blow. Output only, for the level checker and
// the tests: nothing in the race reads it back.
struct WeaponTally {
    std::array<int, kWeaponKindCount> mounts{};
    std::array<int, kWeaponKindCount> uses{};
    std::array<int, kWeaponKindCount> kills{};
};

// Hands out weapons by kind and hides them again at round and level ends. Each kind is
// a pool of `poolSize` weapons made before the first frame; one hidden by ClearUnuse or
// ClearAll goes back to its pool and is mounted afresh by the next rider that takes
// one. When every weapon of a kind is out, a drop that has lain on the track for
// `kRecycleAfter` seconds is taken back first; the pool grows only when none has.
//
//   rider->AttachWeapon(WeaponManager::Instance->Get(static_cast<int>(Weapon::Saw)));
class WeaponManager : public engine::Component, public engine::Published<WeaponManager> {
public:
    static constexpr double kRecycleAfter = 2.0;  // game seconds

    // One template per kind, indexed by `Weapon` value.
    std::vector<engine::Template> prefabs;
    // One pool per template, every weapon made from it.
    std::vector<std::unique_ptr<engine::ComponentPool<WeaponAbstract>>> list;
    float primaryTime = 7.0f;     // lifetime of a weapon in slot 0
    float secondaryTime = 10.0f;  // and in slot 1
    int poolSize = 3;
    WeaponTally tally;

    void Awake() override { Publish(); }
    // Before the first frame and outside any build, so every weapon wakes (and takes its
    // memory) now rather than at the first pickup.
    void Start() override { Init(); }
    // Builds and fills the pools; once.
    void Init();

    // A weapon of kind `type`, hidden and not yet mounted (AttachWeapon mounts it);
    // nullptr, logged, for a kind without a template.
    virtual WeaponAbstract* Get(int type);
    // Hides every weapon that was dropped or has expired.
    void ClearUnuse();
    // Hides every weapon.
    void ClearAll();

    float LifetimeOf(int slot) const { return slot == 1 ? secondaryTime : primaryTime; }
    // How many weapons of `type` exist, and how many are out (mounted or lying dropped).
    int PoolSize(int type) const;
    int InUse(int type) const;

    // Counts a killing blow dealt by `sender` (a weapon, or a projectile a weapon fired);
    // anything else (a trap, a sentry, a burn) is not a weapon's.
    void CountKill(const engine::Component* sender);

private:
    bool isInitialised_ = false;
};

}  // namespace game
