#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/combat/Weapon.hpp"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class BikeControllerAbstract;
class LevelObjectRegistry;

// A pickup on the track: a weapon of one kind, a gas refill or a health refill for the
// rider that drives through it. Having served, it greys out for a moment and then
// serves again. A weapon of the kind the rider already holds in that slot is not handed
// out twice: the one held gets its full time back.
//
// Level files place them as "weaponPickup" (with "weapon": a kind's name), "gasPickup"
// and "healthPickup".
class WeaponTrigger : public engine::Component {
public:
    engine::SpriteRenderer* previewSR = nullptr;
    engine::SpriteRenderer* lightSR = nullptr;
    // Pictures by `Weapon` value, for a game without the app flow controller's.
    std::vector<const engine::Sprite*> previewIcons;
    // Glows: [0] front weapon, [1] rear weapon and health, [2] gas.
    std::array<const engine::Sprite*, 3> lightSprites{};
    const engine::Sprite* boosterSprite = nullptr;
    const engine::Sprite* healthSprite = nullptr;
    Weapon weaponType = Weapon::SubmachineGun;
    bool isGas = false;
    bool isSecondary = false;
    bool isHealth = false;
    bool canUse = false;
    std::vector<BikeControllerAbstract*> list;  // served already (gas and health)
    float greyTime = 0.6f;                      // how long it stays grey after serving
    float gasForgetTime = 0.5f;                 // a gas pickup serves the same rider again after this

    void Awake() override;
    void OnEnable() override { list.clear(); }
    void Start() override { SetUp(); }
    void Update() override;
    void OnTriggerStay2D(engine::Collider2D* other) override;

    void SetUp();
    void UpdateView();
    void Active();
    void Deactive();
    void DelayActive() { Active(); }
    void ClearList() { list.clear(); }

    static void Register(LevelObjectRegistry& registry);

private:
    void Serve(BikeControllerAbstract& rider);
    float bob_ = 0.0f;
};

}  // namespace game
