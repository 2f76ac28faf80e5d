#pragma once

#include "engine/content/FieldTable.hpp"

namespace game {

// The values every rider is built with, from the "rider" object of
// content/tuning.json: the drive and gas tank the rider's controller holds (it derives
// from this record) and the masses and grip of the body the rider builder assembles.
// Defaults live in Fields() only; they serve riders built without content.
struct RiderTuning {
    float jumpPower{};
    float maxBreakingSpeed{};
    float maxThrottleValue{};
    float throttleConsumeValue{};
    float throttleRefillDelayTime{};
    float shieldDuration{};
    float boosterGasAmount{};
    float boosterShieldTime{};
    float bikeMass{};
    float wheelMass{};
    float figureMass{};
    float wheelFriction{};
    float blastImpulseScale{};
    float blastLever{};

    RiderTuning() { Fields().SetDefaults(*this); }
    static const engine::FieldTable<RiderTuning>& Fields();
};

}  // namespace game
