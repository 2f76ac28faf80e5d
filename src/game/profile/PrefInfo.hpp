#pragma once

#include <string>
#include <vector>

#include "game/profile/EquipmentType.hpp"

namespace game {

// The typed face of the player's profile in the settings store. It keeps no state:
// every call reads or writes the store at once, so the store is the only copy.
//
// The game only ever writes values inside the bounds below, but a profile can be
// edited by hand or come from a damaged copy: a stored value outside them reads as
// the nearest bound (so a balance of -50 is 0 and a record "95" has 3 stars), and
// CheckStoredValues says which ones were found. Nothing is rewritten by reading.
class PrefInfo {
public:
    static constexpr int kMaxCoin = 1'000'000'000;
    static constexpr int kMaxUnlockedLevel = 100'000;
    static constexpr int kMaxUpgradeLevel = 1'000;
    static constexpr int kMaxStars = 3;
    static constexpr int kMaxEquipmentId = 1'000;  // as the catalogue allows

    static bool GetItemStatus(int id, EquipmentType type);
    static void SetItemStatus(int id, EquipmentType type, bool status);
    static int GetSelectedEquipment(EquipmentType type);
    static void SetSelectedEquipment(EquipmentType type, int id);
    static std::string GetName();
    static void SetName(const std::string& name);
    static int GetLevel(const std::string& field, int defaultValue);
    static void SetLevel(const std::string& field, int value);
    static std::string GetLevelStats(int level);
    static void SetLevelStats(int level, int totalStar, bool isUnlocked);
    static bool IsUsingAd();
    static float GetSensitivity();
    static void SetSensitivity(float total);
    static int GetCurrentCup();
    static void SetCurrentCup(int c);
    static int GetCurrentBall();
    static void SetCurrentBall(int c);
    static int GetTotalUnlockedLevel();
    static void SetTotalUnlockedLevel(int total);
    static int GetTotalStar();
    static void SetTotalStar(int totalStar);
    static int GetCoin();
    static void SetCoin(int total);
    static void AddCoin(int total);
    static int GetEndlessLevel();
    static void SetEndlessLevel(int total);
    static bool IsDark();
    static void SetDark(bool active);
    static bool IsInlocked(int id, int type);
    static void SetUnlocked(int id, bool active, int type);

    // A numbered level won with `stars` stars: the unlocked count, the level's record
    // and the next level's, written together so that no crash can keep half of them.
    // False, with nothing changed, when the profile could not be written.
    static bool SaveLevelWon(int level, int stars);

    // One line for each stored value outside its bounds, naming the key, what is
    // stored and what is used instead; `levelCount` levels' records are looked at.
    static std::vector<std::string> CheckStoredValues(int levelCount);

    // Helpers over a level record ("31": three stars, unlocked).
    static int StarsOf(const std::string& stats);
    static bool IsUnlockedRecord(const std::string& stats);
};

}  // namespace game
