/*
 * Turns hits into health loss, sounds, floating text and finally death, and keeps the timed
 * effects, shield and weapon slots that go with them. Burn and poison only arm a counter;
 * DriveStep runs StatusCountdowns at its end, and each tick comes back through OnDamaged, so it
 * meets the same checks as a direct hit. slowRatio is shared state: mud, freeze and nitro write
 * it, the drive scales the top speed by it, and exactly 0 is read as frozen. Once health falls
 * below 1, Dead hands the bike from the drive to physics.
 */
#include "game/riders/BikeControllerAbstract.hpp"

// BikeControllerAbstract: damage, status effects, knock-back, shields, boosters, weapon
// slots and death.

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/HingeJoint2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/EffectAbstract.hpp"
#include "game/combat/EffectManager.hpp"
#include "game/combat/Mine.hpp"
#include "game/combat/Rocket.hpp"
#include "game/combat/WeaponAbstract.hpp"
#include "game/combat/WeaponManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/RaceHost.hpp"
#include "game/riders/ShieldBubble.hpp"
#include "game/ui/GameUI.hpp"
#include "game/ui/PlayerMarker.hpp"

namespace game {

using engine::Random;
using engine::Seconds;
using engine::Sequence;
using engine::Vector2;
using engine::Vector3;

void BikeControllerAbstract::ShowFloatingText(const std::string& text, engine::Color color) {
    if (EffectManager::Instance == nullptr) return;
    if (EffectAbstract* e = EffectManager::Instance->Get(4)) e->Active(bikeTransform, text, color, this);
}

void BikeControllerAbstract::ShowFloatingNumber(int value, engine::Color color) {
    if (EffectManager::Instance == nullptr) return;
    if (EffectAbstract* e = EffectManager::Instance->Get(10)) e->Active(bikeTransform, value, color, this);
}

void BikeControllerAbstract::PlayEffectAt(int index, Vector3 pos) {
    if (EffectManager::Instance == nullptr) return;
    if (EffectAbstract* e = EffectManager::Instance->Get(index)) e->Active(pos);
}

void BikeControllerAbstract::OnDamaged(engine::Component* sender, engine::GameObject* obj, float damageTaken,
                                       bool poison, bool useDelay, bool headShot) {
    // The delay window applies only to callers that pass useDelay. Burn and poison ticks pass
    // false, so they neither wait for the window nor open it.
    if (isDead || (useDelay && !canDealDamage) || isFinished || isShielding) return;
    if (useDelay) {
        canDealDamage = false;
        Invoke("ResetDealDamage", 0.1f, [this] { canDealDamage = true; });
    }
    if (sender != nullptr) {
        // typeid compares the exact class, so a type derived from Arrow, Mine or Rocket would not
        // match. The null check must come first, because typeid on a dereferenced null pointer
        // throws.
        const std::type_info& kind = typeid(*sender);
        if (kind == typeid(Arrow) && arrowHitSFX != nullptr) PlaySFX(arrowHitSFX);
        if (kind == typeid(Mine) || kind == typeid(Rocket)) {
            engine::Log::Debug("KNOCK BACK");
            StartSequence(DoKnockBack({0.0f, 150.0f, 0.0f}));
        }
    }
    Random& rng = Rand();
    auto pick = [&](const std::vector<const engine::AudioClip*>& list) {
        // The list must not be empty, as there would be no valid index to pick; each caller checks
        // that first.
        return list[static_cast<size_t>(rng.Range(0, static_cast<int>(list.size())))];
    };
    if (canPlayHitSFX) {
        if (!deadSFXs.empty()) PlaySFX(pick(deadSFXs));
        if (!bodyHitSFX.empty()) {
            // A frozen rider gets the ice sound as well as the body hit, not instead of it.
            if (slowRatio == 0.0f && !hitWhenFrozenSFXs.empty()) PlaySFX(pick(hitWhenFrozenSFXs));
            PlaySFX(pick(bodyHitSFX));
        }
        if (!bloodSFX.empty()) {
            PlaySFX(pick(bloodSFX));
            // The blood sound closes the gate for half a second, and the shake starts beside it,
            // so rapid hits do not start a new shake each time.
            canPlayHitSFX = false;
            Invoke("ResetPlayHitSFX", 0.5f, [this] { canPlayHitSFX = true; });
            StartShake();
        }
    }
    if (headShot) {
        // Announces the head shot to the race only if the rider would keep at least 20 health
        // after the doubling. With 100 health, 40 damage leaves 20 and may pass, while 41 leaves
        // 18 and does not. The critical roll comes later and is not counted here.
        if (target == "Player" && currentHealth - 2.0f * damageTaken >= 20.0f && rng.value() > 0.5f) {
            if (RaceHost* race = RaceHost::Instance) race->OnHeadShot();
        }
        ShowFloatingText("HEAD SHOT", {0.9f, 0.1f, 0.1f, 1.0f});
    }
    if (!hurtSFX.empty()) PlaySFX(hurtSFX[0]);
    if (rng.value() > 0.98f) {
        ShowFloatingText("CRITICAL HIT", {1.0f, 0.5f, 0.5f, 1.0f});
        PlaySFX(headShotSFX);
        // The two bonuses multiply: 10 damage becomes 15 on a critical hit and 30 if it is a head
        // shot too.
        damageTaken *= 1.5f;
    }
    if (headShot) {
        PlaySFX(headShotSFX);
        damageTaken *= 2.0f;
    }
    const engine::Color numberColor =
        poison ? poisonColor
               : (target == "Player" ? engine::Color::White() : engine::Color{0.9f, 0.1f, 0.1f, 1.0f});
    // The number shown is cut to a whole one while health loses the exact amount: 12.9 damage
    // shows as 12.
    ShowFloatingNumber(static_cast<int>(damageTaken), numberColor);
    currentHealth -= damageTaken;
    // Less than one point counts as nothing left: 10 health minus 9.5 gives 0.5, which becomes 0
    // and kills.
    if (currentHealth < 1.0f) currentHealth = 0.0f;
    // The hooks run after health is final and before Dead, so on a killing hit they see 0 health.
    OnTakingDamage();
    OnTakingDamage(sender);
    PlayEffectAt(1, obj != nullptr ? obj->transform().position() : BodyPosition());
    if (currentHealth < 1.0f) {
        // The kill is counted before Dead, which sets the isDead flag tested here. The sender is
        // null when burn or poison deals the last blow.
        if (!isDead && WeaponManager::Instance != nullptr) WeaponManager::Instance->CountKill(sender);
        Dead();
    }
}

void BikeControllerAbstract::Burn(float damage) {
    if (isShielding) return;
    // Five ticks, the first after about a second because the timer starts full. Burning again
    // restarts the count and replaces the damage; it does not add up.
    burnCount = 5;
    burnTimer = 1.0f;
    burnDamage = damage;
    PlayIfPresent(firePS);
}

void BikeControllerAbstract::Poison(float damage) {
    if (isShielding) return;
    toxicCount = 3;
    // A timer of zero makes the first of the three ticks fall on the next countdown step, so they
    // land at about 0, 1 and 2 seconds.
    toxicTimer = 0.0f;
    toxicDamage = damage;
    if (poisonPS != nullptr) poisonPS->Play(true);
    PlaySFX(toxicSFX);
}

void BikeControllerAbstract::Mud() {
    if (isShielding) return;
    slowCount = 3;
    slowTimer = 1.0f;
    // DriveStep caps speed at maxSpeed * speedRatio * slowRatio, so a rider with a top speed of 3
    // is held to 2.1 off the throttle.
    slowRatio = 0.7f;
    if (mudObj != nullptr) mudObj->SetActive(true);
}

void BikeControllerAbstract::Freeze() {
    if (isShielding) return;
    freezeCount = 3;
    freezeTimer = 1.0f;
    // Zero brings the drive's speed cap to 0 and also makes Jump and both weapon triggers return
    // early.
    slowRatio = 0.0f;
    PlayIfPresent(freezePS);
    if (parts.iceBlock != nullptr) parts.iceBlock->SetActive(true);
    for (engine::GameObject* o : freezeObjs) o->SetActive(true);
    PlaySFX(iceFormingSFX);
}

void BikeControllerAbstract::StatusCountdowns(float dt) {
    // A step either runs the timer down or ticks, never both. Count and timer are references
    // changed before the tick, so an effect armed again during its own tick keeps its new values
    // and its end is skipped.
    auto countdown = [dt](int& count, float& timer, auto tick, auto end) {
        if (count <= 0) return;
        if (timer > 0.0f) {
            timer -= dt;
            return;
        }
        count -= 1;
        timer = 1.0f;
        tick();
        if (count == 0) end();
    };
    // The count goes down even when OnDamaged refuses the hit, so a shield raised during a burn
    // uses up ticks without harm.
    countdown(
        burnCount, burnTimer, [this] { OnDamaged(nullptr, nullptr, burnDamage, false, false, false); },
        [this] { StopIfPresent(firePS); });
    countdown(
        toxicCount, toxicTimer, [this] { OnDamaged(nullptr, nullptr, toxicDamage, true, false, false); },
        [this] {
            if (poisonPS != nullptr) poisonPS->Stop(true, engine::ParticleSystem::StopMode::StopEmitting);
        });
    countdown(
        slowCount, slowTimer, [] {},
        [this] {
            if (mudObj != nullptr) mudObj->SetActive(false);
            slowRatio = 1.0f;
        });
    countdown(
        freezeCount, freezeTimer, [] {},
        [this] {
            slowRatio = 1.0f;
            StopIfPresent(freezePS);
            // The shatter has to be decided before the block is hidden, since it plays only if the
            // block was showing.
            if (parts.iceBlock != nullptr && parts.iceBlock->activeSelf()) PlayIfPresent(parts.iceShatter);
            if (parts.iceBlock != nullptr) parts.iceBlock->SetActive(false);
            for (engine::GameObject* o : freezeObjs) o->SetActive(false);
        });
}

void BikeControllerAbstract::OnKnockBack(bool isBack) {
    if (isKnockingBack) return;
    // Jump lowers gravity to 0.6 until landing; full gravity is put back so that a rider hit in
    // the air is thrown like one on the ground.
    rb->gravityScale = 1.0f;
    StartSequence(DoKnockBack(isBack ? Vector3{-200.0f, 160.0f, 0.0f} : Vector3{200.0f, 160.0f, 0.0f}));
}

Sequence BikeControllerAbstract::DoKnockBack(Vector3 force) {
    // While this is set, DriveStep only holds the bike's angle and returns, leaving the velocity
    // to physics. The shield timer and status countdowns stand still as well.
    isKnockingBack = true;
    // Clearing the old speed first makes the throw the same however fast the rider was going.
    rb->SetVelocity({0.0f, 0.0f});
    rb->AddForce(force.xy(), engine::ForceMode2D::Impulse);
    co_await Seconds(1.0);
    isKnockingBack = false;
}

void BikeControllerAbstract::ShieldUp() {
    isShielding = true;
    // Starting from zero gives a shield raised over a running one its full time. DriveStep counts
    // this up to shieldDuration and then calls ReleaseShield.
    shieldTime = 0.0f;
    if (shieldBubble != nullptr) {
        shieldBubble->Show();
    } else if (shieldObj != nullptr) {
        shieldObj->SetActive(true);
    }
}

void BikeControllerAbstract::ReleaseShield() {
    // Damage gets through again from this moment, even while the bubble is still fading.
    isShielding = false;
    // The bubble fades out and then hides itself.
    if (shieldBubble != nullptr) {
        shieldBubble->Deactive();
    } else if (shieldObj != nullptr) {
        shieldObj->SetActive(false);
    }
}

void BikeControllerAbstract::UseBooster(int id) {
    switch (id) {
    case 0:
        currentHealth = std::min(maxHealth, currentHealth + 0.2f * maxHealth);
        GameUI::Instance->UpdatePlayerStats();
        PlayIfPresent(heartPS);
        if (SoundManager::Instance != nullptr) SoundManager::Instance->PlaySFX(SFX::upgradeheart, 1.0f, 0.0f);
        break;
    case 1:
        // DriveStep compares against this field on every step, so it has to hold the booster's
        // time for this shield.
        shieldDuration = boosterShieldTime;
        ShieldUp();
        break;
    case 2:
        AttachWeapon(WeaponManager::Instance->Get(Rand().Range(0, 7)));
        break;
    case 3:
        PlayIfPresent(energyPS);
        throttleValue = std::min(1.0f, throttleValue + boosterGasAmount);
        GameUI::Instance->UpdatePlayerStats();
        PlaySFX(flashCharge);
        break;
    case 4:
        currentHealth = std::min(maxHealth, currentHealth + 0.2f * maxHealth);
        PlayIfPresent(heartPS);
        if (target != "Enemy") {
            // A target of "Enemy" marks the rider whose stats are on the game UI; a bot refreshes
            // its own health display instead.
            if (auto* bot = dynamic_cast<BotController*>(this)) bot->UpdateHealth();
        } else {
            if (SoundManager::Instance != nullptr)
                SoundManager::Instance->PlaySFX(SFX::upgradeheart, 1.0f, 0.0f);
            GameUI::Instance->UpdatePlayerStats();
        }
        break;
    case 5:
        // A second boost started during the first would be cut short when the first one reached
        // EndNitro.
        if (!isNitroing) StartSequence(DoNitroBoost());
        break;
    default:
        break;
    }
}

// --- weapons -----------------------------------------------------------------------------

void BikeControllerAbstract::SelectWeaponBooster(int id) { AttachWeapon(WeaponManager::Instance->Get(id)); }

void BikeControllerAbstract::AttachWeapon(WeaponAbstract* weapon) {
    if (weapon == nullptr) return;  // no weapon of that kind could be made
    // The weapon itself names its slot, 0 or 1; any other value leaves the rider's weapons as they
    // were.
    const int slot = weapon->weaponType;
    if (slot < 0 || slot > 1) return;
    // The old weapon goes first, because Dispose empties the slot and would otherwise wipe out the
    // new one.
    if (weapons[static_cast<size_t>(slot)] != nullptr) Dispose(slot);
    weapons[static_cast<size_t>(slot)] = weapon;
    if (target == "Enemy") GameUI::Instance->SetWeaponSlot(slot, static_cast<int>(weapon->type));
    weapon->SetUp(this, weaponHolder[static_cast<size_t>(slot)], target);
}

void BikeControllerAbstract::Dispose(int slot) {
    // The slot is used as an index unchecked, so callers must pass 0 or 1. An empty slot is left
    // alone.
    WeaponAbstract* weapon = weapons[static_cast<size_t>(slot)];
    if (weapon == nullptr) return;
    if (engine::HingeJoint2D* holder = weaponHolder[static_cast<size_t>(slot)]) holder->SetEnabled(false);
    if (target == "Enemy") GameUI::Instance->ClearWeaponSlot(slot);
    weapon->Dispose();
    weapons[static_cast<size_t>(slot)] = nullptr;
}

bool BikeControllerAbstract::IsWeaponReady(int slot) const {
    return weapons[static_cast<size_t>(slot)] != nullptr;
}

void BikeControllerAbstract::UsePrimaryWeapon() {
    if (!canPress[3] || slowRatio == 0.0f) return;
    // The flag records the press even when the slot holds no weapon.
    isUsingPrimaryWeapon = true;
    if (weapons[0] != nullptr) weapons[0]->Trigger();
}

void BikeControllerAbstract::UseSecondaryWeapon() {
    if (!canPress[6] || slowRatio == 0.0f) return;
    isUsingSecondaryWeapon = true;
    if (weapons[1] != nullptr) weapons[1]->Trigger();
}

void BikeControllerAbstract::DisposePrimaryWeapon() {
    if (weapons[0] != nullptr) weapons[0]->Dispose();
}

void BikeControllerAbstract::DisposeSecondaryWeapon() {
    if (weapons[1] != nullptr) weapons[1]->Dispose();
}

// --- death ----------------------------------------------------------------------------------

void BikeControllerAbstract::Dead() {
    // From here OnDamaged ignores further hits and DriveStep returns at once, so nothing writes
    // the drive's speed or angle into the wreck.
    isDead = true;
    if (marker != nullptr) {
        marker->Deactive();
        marker = nullptr;
    }
    for (WeaponAbstract* w : weapons) {
        if (w != nullptr) w->Dispose();
    }
    // The figure comes off the bike, moving as it rode, and flops at every joint.
    LetGoOfFigure();
    // Nothing keeps the wreck upright any more (the handle and the weapon holders ride on
    // it and turn with it), so a blast sends it tumbling.
    rb->freezeRotation = false;
    rb->angularDamping = kWreckAngularDamping;
    // Its wheels never dragged (the drive set the speed); a wreck scrapes to a halt.
    rb->linearDamping = kWreckLinearDamping;
    if (hurtSFX.size() > 1) PlaySFX(hurtSFX[1]);
    Random& rng = Rand();
    // The push comes after the figure is let go, so it throws the loose ragdoll forward and up and
    // not the bike with it.
    if (stickmanRb != nullptr) {
        const float x = rng.Range(7.0f, 11.0f);
        const float y = rng.Range(8.0f, 12.0f);
        stickmanRb->AddForce({x, y}, engine::ForceMode2D::Impulse);
    }
    // A boss always blows up; any other rider does so only on a roll above 0.4.
    if (rng.value() > 0.4f || IsBossRider()) {
        // A rider set up for a new life before the blast (a quick retry) is not blown up.
        Invoke("DelayExplode", rng.Range(0.1f, 0.4f), [this] {
            if (isDead) DelayExplode();
        });
    }
}

void BikeControllerAbstract::DelayExplode() {
    PlayIfPresent(firePS);
    Random& rng = Rand();
    const float ix = rng.Range(3.0f, 5.0f);
    // The blast lands off the bike's middle, by up to blastLever, so the wreck is thrown up
    // and spins, the same however far down the track it lies (a point fixed in the world
    // would spin a wreck far from it at the engine's limit and one near it not at all).
    const Vector2 at = rb->worldCenterOfMass() + rng.insideUnitCircle() * blastLever;
    // The upward part is fixed at 6 and the forward part lies between 3 and 5, so the wreck is
    // thrown more up than along. It can spin only because Dead has already unfrozen its rotation.
    rb->AddForceAtPosition(Vector2{ix, 6.0f} * blastImpulseScale, at, engine::ForceMode2D::Impulse);
    PlayEffectAt(3, BodyPosition());
    PlayEffectAt(7, BodyPosition());
    if (!explodeSFX.empty() && SoundManager::Instance != nullptr) {
        SoundManager::Instance->PlaySFX(
            explodeSFX[static_cast<size_t>(rng.Range(0, static_cast<int>(explodeSFX.size())))], 1.0f, 0.0f);
    }
}

}  // namespace game
