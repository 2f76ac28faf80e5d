#pragma once

#include "engine/content/FieldTable.hpp"
#include "game/combat/TrapTemplate.hpp"

namespace game {

// The traps' shared rules and each kind's template, content/hazards.json. Defaults live
// in the field tables only.
struct HazardTuning {
    float damagePerLevel{};
    float botDamageDivisor{};
    float botDamageFloor{};
    float burnShare{};
    float swingAmplitude{};
    float swingPhaseStep{};
    float platformSpeed{};
    float platformArriveDistance{};
    struct Traps {
        TrapTemplate spikes;
        TrapTemplate thorn;
        TrapTemplate fire;
        TrapTemplate toxic;
        TrapTemplate mud;
        TrapTemplate swing;

        Traps() { Fields().SetDefaults(*this); }
        static const engine::FieldTable<Traps>& Fields();
    } traps;

    HazardTuning() { Fields().SetDefaults(*this); }
    static const engine::FieldTable<HazardTuning>& Fields();
};

}  // namespace game
