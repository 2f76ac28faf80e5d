#pragma once

#include <string>

#include "game/profile/EquipmentType.hpp"

namespace game {

// The typed face of the player's profile in the settings store. It keeps no state:
// every call reads or writes the store at once, so the store is the only copy.
class PrefInfo {
public:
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

    // Helpers over a level record ("31": three stars, unlocked).
    static int StarsOf(const std::string& stats);
    static bool IsUnlockedRecord(const std::string& stats);
};

}  // namespace game
