/*
 * Turns the totals of a finished race into a single JSON object, assembled by hand as a string.
 * Text goes through Quote, the per-weapon arrays through ByKind, and other numbers are written
 * bare.
 */
#include "game/app/RunReport.hpp"

#include <cstdio>

namespace game {

namespace {
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // A backslash goes before each quote or backslash, so a"b becomes "a\"b"; other characters
        // are copied unchanged.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}
// {"SubmachineGun":12,...}: only the kinds with a count.
std::string ByKind(const std::array<int, kWeaponKindCount>& counts) {
    std::string out = "{";
    for (size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == 0) continue;
        // A length above 1 means an entry already follows the brace, so counts of 12, 0 and 3 give
        // two entries with one comma between them.
        if (out.size() > 1) out += ',';
        out += Quote(std::string(kWeaponNames[i])) + ":" + std::to_string(counts[i]);
    }
    return out + "}";
}
}  // namespace

std::string RunReport::ToJson() const {
    char time[32];
    // Fixed to three decimals, so 83.5 is written as 83.500.
    std::snprintf(time, sizeof time, "%.3f", static_cast<double>(raceTime));
    return "{\"level\":" + std::to_string(level) + ",\"seed\":" + std::to_string(seed) +
           ",\"outcome\":" + Quote(outcome) + ",\"winner\":" + Quote(winner) + ",\"raceTime\":" + time +
           ",\"rounds\":" + std::to_string(rounds) + ",\"frames\":" + std::to_string(frames) +
           ",\"kills\":" + std::to_string(kills) + ",\"stars\":" + std::to_string(stars) +
           ",\"botsSpawned\":" + std::to_string(botsSpawned) + ",\"rescues\":" + std::to_string(rescues) +
           ",\"failedRescues\":" + std::to_string(failedRescues) +
           ",\"strayRoundChanges\":" + std::to_string(strayRoundChanges) +
           ",\"weaponUses\":" + ByKind(weaponUses) + ",\"weaponKills\":" + ByKind(weaponKills) + "}";
}

}  // namespace game
