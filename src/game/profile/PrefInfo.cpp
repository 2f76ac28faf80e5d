/*
 * Maps each profile value to a settings store key, with its default and its bounds. Getters clamp
 * bounded values on reading, while most setters store what they are given, so callers keep to the
 * limits. Level records are two-character strings, a star digit and then an unlock flag, which
 * StarsOf and IsUnlockedRecord take apart. SaveLevelWon updates several values in one batch, and
 * CheckStoredValues reports stored values that the getters would replace.
 */
#include "game/profile/PrefInfo.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/store/SettingsStore.hpp"
#include "game/profile/PropertiesType.hpp"

namespace game {

namespace {
// The store instance must exist before any profile call, as it is dereferenced unchecked.
engine::SettingsStore& Store() { return *engine::SettingsStore::Instance; }
// The id comes before the type here, but LockKey puts the type first. Saved profiles depend on
// both orders.
std::string ItemKey(int id, EquipmentType type) {
    return "Equipment_" + std::to_string(id) + "_" + ToString(type);
}
std::string LockKey(int id, int type) { return "Lock_" + std::to_string(type) + "_" + std::to_string(id); }
std::string StatsKey(int level) { return "Stats_" + std::to_string(level); }
}  // namespace

bool PrefInfo::GetItemStatus(int id, EquipmentType type) {
    if (id == 0) return true;  // the first piece of every slot is always owned
    return Store().GetInt(ItemKey(id, type), 0) != 0;
}

void PrefInfo::SetItemStatus(int id, EquipmentType type, bool status) {
    Store().SetInt(ItemKey(id, type), status ? 1 : 0);
}

int PrefInfo::GetSelectedEquipment(EquipmentType type) {
    return std::clamp(Store().GetInt("SelectedEquipment_" + ToString(type), 0), 0, kMaxEquipmentId);
}
void PrefInfo::SetSelectedEquipment(EquipmentType type, int id) {
    Store().SetInt("SelectedEquipment_" + ToString(type), id);
}

std::string PrefInfo::GetName() { return Store().GetString("PlayerName", "You"); }
void PrefInfo::SetName(const std::string& name) { Store().SetString("PlayerName", name); }

int PrefInfo::GetLevel(const std::string& field, int defaultValue) {
    const std::string key = "Level_" + field;
    // A missing key gives the caller's default as it is; only a stored level is clamped.
    if (!Store().HasKey(key)) return defaultValue;
    return std::clamp(Store().GetInt(key, defaultValue), 0, kMaxUpgradeLevel);
}
void PrefInfo::SetLevel(const std::string& field, int value) { Store().SetInt("Level_" + field, value); }

std::string PrefInfo::GetLevelStats(int level) {
    // Without a record, level 1 is open with no stars and every other level is locked, so a new
    // profile has a place to start.
    return Store().GetString(StatsKey(level), level == 1 ? "01" : "00");
}

void PrefInfo::SetLevelStats(int level, int totalStar, bool isUnlocked) {
    // The star count must be a single digit, since readers take the first character as stars and
    // the second as the flag. A count of 12 would read back as 1 star, locked.
    Store().SetString(StatsKey(level), std::to_string(totalStar) + (isUnlocked ? "1" : "0"));
}

bool PrefInfo::IsUsingAd() { return Store().GetInt("AdEnabled", 1) == 1; }

float PrefInfo::GetSensitivity() { return Store().GetFloat("Sensitivity", 0.5f); }
void PrefInfo::SetSensitivity(float total) { Store().SetFloat("Sensitivity", total); }

int PrefInfo::GetCurrentCup() { return Store().GetInt("Cup", 0); }
void PrefInfo::SetCurrentCup(int c) { Store().SetInt("Cup", c); }
int PrefInfo::GetCurrentBall() { return Store().GetInt("Ball", 0); }
void PrefInfo::SetCurrentBall(int c) { Store().SetInt("Ball", c); }

int PrefInfo::GetTotalUnlockedLevel() {
    // The lower bound is 1, matching level 1 being open from the start.
    return std::clamp(Store().GetInt("TotalUnlockedLevel", 1), 1, kMaxUnlockedLevel);
}
void PrefInfo::SetTotalUnlockedLevel(int total) { Store().SetInt("TotalUnlockedLevel", total); }

int PrefInfo::GetTotalStar() { return Store().GetInt("TotalStar", 0); }
void PrefInfo::SetTotalStar(int totalStar) { Store().SetInt("TotalStar", totalStar); }

int PrefInfo::GetCoin() { return std::clamp(Store().GetInt("Coin", 0), 0, kMaxCoin); }
void PrefInfo::SetCoin(int total) { Store().SetInt("Coin", total); }
void PrefInfo::AddCoin(int total) {
    // Widened, so a large reward on a large balance cannot wrap around to a debt.
    const int64_t sum = static_cast<int64_t>(GetCoin()) + total;
    SetCoin(static_cast<int>(std::clamp<int64_t>(sum, 0, kMaxCoin)));
}

int PrefInfo::GetEndlessLevel() { return Store().GetInt("EndlessLevel", 0); }
void PrefInfo::SetEndlessLevel(int total) { Store().SetInt("EndlessLevel", total); }

bool PrefInfo::IsDark() { return Store().GetInt("Dark", 0) != 0; }
void PrefInfo::SetDark(bool active) { Store().SetInt("Dark", active ? 1 : 0); }

bool PrefInfo::IsInlocked(int id, int type) {
    // Item 0 of every type counts as unlocked whatever the store holds, like the first piece in
    // GetItemStatus.
    if (id == 0) return true;
    return Store().GetInt(LockKey(id, type), 0) != 0;
}

void PrefInfo::SetUnlocked(int id, bool active, int type) {
    Store().SetInt(LockKey(id, type), active ? 1 : 0);
}

int PrefInfo::StarsOf(const std::string& stats) {
    // Anything but a leading digit reads as no stars, and the check for an empty string must come
    // before the first character is read.
    if (stats.empty() || stats[0] < '0' || stats[0] > '9') return 0;
    return std::min(stats[0] - '0', kMaxStars);
}

// A record cut down to one character, such as "3", keeps its stars but counts as locked.
bool PrefInfo::IsUnlockedRecord(const std::string& stats) { return stats.size() >= 2 && stats[1] == '1'; }

bool PrefInfo::SaveLevelWon(int level, int stars) {
    engine::SettingsStore::Batch batch(Store());
    // Read before the record is overwritten below, because it decides both the unlocked count and
    // the best result.
    const int old = StarsOf(GetLevelStats(level));
    // The count reads clamped, so adding one cannot overflow however it was stored.
    if (old == 0) SetTotalUnlockedLevel(GetTotalUnlockedLevel() + 1);
    // The better result is kept: winning with 1 star on a record "21" leaves it "21".
    SetLevelStats(level, std::max(old, std::clamp(stars, 0, kMaxStars)), true);
    // The next level opens keeping whatever stars it already has; this is written
    // after the last level of the catalogue too.
    const int next = StarsOf(GetLevelStats(level + 1));
    // A next level without a record goes from "00" to "01", while "31" stays "31".
    SetLevelStats(level + 1, std::max(next, 0), true);
    return batch.Commit();
}

std::vector<std::string> PrefInfo::CheckStoredValues(int levelCount) {
    std::vector<std::string> problems;
    engine::SettingsStore& store = Store();
    const auto checkInt = [&](const std::string& key, int lowest, int highest) {
        // A key that was never written is no problem, as its getter falls back to a default.
        if (!store.HasKey(key)) return;
        const int stored = store.GetInt(key, lowest);
        if (stored >= lowest && stored <= highest) return;
        // The clamped number in the message must match what the getter returns, so the bounds
        // passed below have to be the getters' own.
        problems.push_back("Profile value " + key + " = " + std::to_string(stored) + " is outside " +
                           std::to_string(lowest) + ".." + std::to_string(highest) + "; " +
                           std::to_string(std::clamp(stored, lowest, highest)) + " is used instead.");
    };
    checkInt("Coin", 0, kMaxCoin);
    checkInt("TotalUnlockedLevel", 1, kMaxUnlockedLevel);
    for (const PropertiesType property :
         {PropertiesType::Health, PropertiesType::Damage, PropertiesType::Speed})
        checkInt("Level_" + ToString(property), 0, kMaxUpgradeLevel);
    for (int t = 0; t < kEquipmentTypeCount; ++t)
        checkInt("SelectedEquipment_" + ToString(static_cast<EquipmentType>(t)), 0, kMaxEquipmentId);
    // These bounds mirror BoosterManager::Get, which raises a negative stock to 0 and has no upper
    // limit.
    for (int booster = 0; booster < 3; ++booster)
        checkInt("Booster" + std::to_string(booster), 0, std::numeric_limits<int>::max());
    // Goes one past the last level because SaveLevelWon writes a record there after the final win.
    for (int level = 1; level <= levelCount + 1; ++level) {
        const std::string key = StatsKey(level);
        if (!store.HasKey(key)) continue;
        const std::string stats = store.GetString(key, "");
        // Characters after the second are ignored, as the readers ignore them. A record "95" fails
        // on both characters and is reported as 3 stars, locked.
        const bool isWellFormed = stats.size() >= 2 && stats[0] >= '0' && stats[0] - '0' <= kMaxStars &&
                                  (stats[1] == '0' || stats[1] == '1');
        if (isWellFormed) continue;
        problems.push_back("Profile record " + key + " = \"" + stats +
                           "\" is not a star count (0 to 3) and a 0/1 unlock flag; it is read as " +
                           std::to_string(StarsOf(stats)) +
                           (IsUnlockedRecord(stats) ? " stars, unlocked." : " stars, locked."));
    }
    return problems;
}

}  // namespace game
