#include "game/combat/HazardTuning.hpp"

namespace game {

namespace {

TrapTemplate ReadTemplate(const engine::JsonReader& r, const TrapTemplate& fallback) {
    r.ExpectOnlyKeys({"doc", "damage", "reloadTime"});
    TrapTemplate t;
    t.damage = r.OptInRange<float>("damage", fallback.damage, 0.0f, 1000.0f);
    t.reloadTime = r.OptInRange<float>("reloadTime", fallback.reloadTime, 0.0f, 60.0f);
    return t;
}

}  // namespace

HazardTuning HazardTuning::Parse(const engine::JsonReader& root) {
    root.ExpectOnlyKeys({"doc", "damagePerLevel", "botDamageDivisor", "botDamageFloor", "burnShare",
                         "swingAmplitude", "swingPhaseStep", "platformSpeed", "platformArriveDistance",
                         "traps"});
    HazardTuning h;
    h.damagePerLevel = root.OptInRange<float>("damagePerLevel", h.damagePerLevel, 0.0f, 100.0f);
    h.botDamageDivisor = root.OptInRange<float>("botDamageDivisor", h.botDamageDivisor, 0.1f, 100.0f);
    h.botDamageFloor = root.OptInRange<float>("botDamageFloor", h.botDamageFloor, 0.0f, 1000.0f);
    h.burnShare = root.OptInRange<float>("burnShare", h.burnShare, 0.0f, 10.0f);
    h.swingAmplitude = root.OptInRange<float>("swingAmplitude", h.swingAmplitude, 0.0f, 180.0f);
    h.swingPhaseStep = root.OptInRange<float>("swingPhaseStep", h.swingPhaseStep, 0.0f, 1.0f);
    h.platformSpeed = root.OptInRange<float>("platformSpeed", h.platformSpeed, 0.01f, 100.0f);
    h.platformArriveDistance =
        root.OptInRange<float>("platformArriveDistance", h.platformArriveDistance, 0.001f, 1.0f);
    if (auto traps = root.OptChild("traps")) {
        traps->ExpectOnlyKeys({"spikes", "thorn", "fire", "toxic", "mud", "swing"});
        const std::pair<const char*, TrapTemplate HazardTuning::*> kinds[] = {
            {"spikes", &HazardTuning::spikes}, {"thorn", &HazardTuning::thorn},
            {"fire", &HazardTuning::fire},     {"toxic", &HazardTuning::toxic},
            {"mud", &HazardTuning::mud},       {"swing", &HazardTuning::swing},
        };
        for (const auto& [key, member] : kinds) {
            if (auto t = traps->OptChild(key)) h.*member = ReadTemplate(*t, h.*member);
        }
    }
    return h;
}

}  // namespace game
