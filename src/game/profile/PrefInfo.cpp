#include "game/profile/PrefInfo.hpp"

#include "engine/store/SettingsStore.hpp"

namespace game {

namespace {
engine::SettingsStore& Store() { return *engine::SettingsStore::Instance; }
std::string ItemKey(int id, EquipmentType type) {
    return "Equipment_" + std::to_string(id) + "_" + ToString(type);
}
std::string LockKey(int id, int type) { return "Lock_" + std::to_string(type) + "_" + std::to_string(id); }
}  // namespace

bool PrefInfo::GetItemStatus(int id, EquipmentType type) {
    if (id == 0) return true;  // the first piece of every slot is always owned
    return Store().GetInt(ItemKey(id, type), 0) != 0;
}

void PrefInfo::SetItemStatus(int id, EquipmentType type, bool status) {
    Store().SetInt(ItemKey(id, type), status ? 1 : 0);
}

int PrefInfo::GetSelectedEquipment(EquipmentType type) {
    return Store().GetInt("SelectedEquipment_" + ToString(type), 0);
}
void PrefInfo::SetSelectedEquipment(EquipmentType type, int id) {
    Store().SetInt("SelectedEquipment_" + ToString(type), id);
}

std::string PrefInfo::GetName() { return Store().GetString("PlayerName", "You"); }
void PrefInfo::SetName(const std::string& name) { Store().SetString("PlayerName", name); }

int PrefInfo::GetLevel(const std::string& field, int defaultValue) {
    return Store().GetInt("Level_" + field, defaultValue);
}
void PrefInfo::SetLevel(const std::string& field, int value) { Store().SetInt("Level_" + field, value); }

std::string PrefInfo::GetLevelStats(int level) {
    return Store().GetString("Stats_" + std::to_string(level), level == 1 ? "01" : "00");
}

void PrefInfo::SetLevelStats(int level, int totalStar, bool isUnlocked) {
    Store().SetString("Stats_" + std::to_string(level), std::to_string(totalStar) + (isUnlocked ? "1" : "0"));
}

bool PrefInfo::IsUsingAd() { return Store().GetInt("AdEnabled", 1) == 1; }

float PrefInfo::GetSensitivity() { return Store().GetFloat("Sensitivity", 0.5f); }
void PrefInfo::SetSensitivity(float total) { Store().SetFloat("Sensitivity", total); }

int PrefInfo::GetCurrentCup() { return Store().GetInt("Cup", 0); }
void PrefInfo::SetCurrentCup(int c) { Store().SetInt("Cup", c); }
int PrefInfo::GetCurrentBall() { return Store().GetInt("Ball", 0); }
void PrefInfo::SetCurrentBall(int c) { Store().SetInt("Ball", c); }

int PrefInfo::GetTotalUnlockedLevel() { return Store().GetInt("TotalUnlockedLevel", 1); }
void PrefInfo::SetTotalUnlockedLevel(int total) { Store().SetInt("TotalUnlockedLevel", total); }

int PrefInfo::GetTotalStar() { return Store().GetInt("TotalStar", 0); }
void PrefInfo::SetTotalStar(int totalStar) { Store().SetInt("TotalStar", totalStar); }

int PrefInfo::GetCoin() { return Store().GetInt("Coin", 0); }
void PrefInfo::SetCoin(int total) { Store().SetInt("Coin", total); }
void PrefInfo::AddCoin(int total) { SetCoin(total + GetCoin()); }

int PrefInfo::GetEndlessLevel() { return Store().GetInt("EndlessLevel", 0); }
void PrefInfo::SetEndlessLevel(int total) { Store().SetInt("EndlessLevel", total); }

bool PrefInfo::IsDark() { return Store().GetInt("Dark", 0) != 0; }
void PrefInfo::SetDark(bool active) { Store().SetInt("Dark", active ? 1 : 0); }

bool PrefInfo::IsInlocked(int id, int type) {
    if (id == 0) return true;
    return Store().GetInt(LockKey(id, type), 0) != 0;
}

void PrefInfo::SetUnlocked(int id, bool active, int type) {
    Store().SetInt(LockKey(id, type), active ? 1 : 0);
}

int PrefInfo::StarsOf(const std::string& stats) {
    if (stats.empty() || stats[0] < '0' || stats[0] > '9') return 0;
    return stats[0] - '0';
}

bool PrefInfo::IsUnlockedRecord(const std::string& stats) { return stats.size() >= 2 && stats[1] == '1'; }

}  // namespace game
