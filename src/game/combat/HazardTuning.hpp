#pragma once

#include "engine/content/JsonReader.hpp"

namespace game {

// What one kind of trap starts with before the level raises its damage.
struct TrapTemplate {
    float damage = 10.0f;     // health points per hit (per tick for poison) on level 0
    float reloadTime = 0.2f;  // seconds the trap stays disarmed after it acted
};

// The traps' shared rules and each kind's template, from content/hazards.json.
struct HazardTuning {
    // Later levels hurt more: each level number adds this much to a trap's damage.
    float damagePerLevel = 1.35f;
    // Spikes and thorns spare the bots: they take damage / divisor, but never less than the floor.
    float botDamageDivisor = 2.3f;
    float botDamageFloor = 10.0f;
    // A fire trap's burn ticks deal this share of its hit.
    float burnShare = 0.5f;
    // The swinging bar: its swing in degrees either side, and its phase step per frame
    // (pi / 100 swings it back and forth every 200 frames).
    float swingAmplitude = 70.0f;
    float swingPhaseStep = 0.03141593f;
    // Moving platforms: units per second, and how close counts as at a waypoint.
    float platformSpeed = 3.0f;
    float platformArriveDistance = 0.02f;

    TrapTemplate spikes;
    TrapTemplate thorn;
    TrapTemplate fire;
    TrapTemplate toxic;
    TrapTemplate mud;
    TrapTemplate swing;

    static HazardTuning Parse(const engine::JsonReader& root);
};

}  // namespace game
