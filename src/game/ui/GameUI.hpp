#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"

namespace game {

class BikeControllerAbstract;
class LevelMap;

// The in-game HUD. This holds the state the race reports to it (messages, the start
// countdown, the registered riders, the result); the full HUD with its buttons,
// bars and markers is drawn from this state.
class GameUI : public engine::Component, public engine::Published<GameUI> {
public:
    bool canBack = false;

    // What the race has reported, read by the HUD's drawing.
    int level = 0;
    int earnedCoin = 0;
    // The one banner across the race view. A note ("FINAL LAP") and the boss warning
    // last a few seconds and the newer replaces the older; the race's end ("YOU WON",
    // "GAME OVER") replaces either, nothing replaces it, and it stays until the result
    // screen opens. No banner is drawn over a panel.
    enum class BannerKind { Note, Warning, Ending };
    struct Banner {
        std::string text;
        BannerKind kind = BannerKind::Note;
        double shownAt = -1.0;  // unscaled time
        double lifetime = 0.0;  // seconds; the ending's is unbounded
    };
    static constexpr double kNoteSeconds = 2.5;
    static constexpr double kWarningSeconds = 3.0;
    Banner banner;
    bool startTimerVisible = false;
    std::string startTimerText;
    float redBorderAlpha = 0.0f;
    std::vector<BikeControllerAbstract*> riders;
    std::vector<float> triggerMarks;
    std::string roundLabel;
    int kills = 0;
    // Kill streak: kills within comboTime of each other raise it; comboBadge is the
    // badge on show (-1 for none) and comboShownTime the unscaled time it appeared.
    static constexpr int kComboBadges = 7;
    int currentCombo = 0;
    float comboTimer = 0.0f;
    float comboTime = 10.0f;
    bool firstBlood = false;
    int comboBadge = -1;
    double comboShownTime = -1.0;
    bool bossWarningShown = false;
    bool tutorialNoticeShown = false;
    enum class Result { None, Won, Lost };
    Result result = Result::None;
    // The result screen opens a moment after the result, once its banner has been seen.
    static constexpr double kResultDelay = 1.0;
    double resultShownAt = -1.0;  // unscaled time the result screen opens
    int resultStars = 0;
    std::array<bool, 3> resultStarFlags{};
    int resultCoin = 0;
    int weaponSlots[2] = {-1, -1};
    // Per weapon slot: the share of the weapon's lifetime used up (0 fresh, 1 spent, the
    // timer ring's fill) and the seconds it has left.
    float weaponTimerFill[2] = {0.0f, 0.0f};
    float weaponTimeLeft[2] = {0.0f, 0.0f};

    void Awake() override;
    void Update() override;

    void Active();
    void Deactive();
    void Close();
    void SetUp(int levelNumber, int a, int b);
    void SetEarnedCoin(int coin, bool instant);
    void AddEarnedCoin(int coin);
    void ShowResult(int levelNumber, int coin, int totalStars, const std::array<bool, 3>& stars);
    void ShowResultFail(int levelNumber, int coin);
    void UpdateTarget(LevelMap* levelMap, bool isFinish);
    void RegisterNewPlayer(BikeControllerAbstract* bike);
    void UnRegisterPlayer(BikeControllerAbstract* bike);
    void SetTriggerMarker(const std::vector<float>& triggers);
    void ShowMessage(const std::string& text);
    // The banner that ends a race ("YOU WON", "GAME OVER").
    void ShowEndMessage(const std::string& text);
    // The banner on show at unscaled time `now`, or null.
    const Banner* BannerAt(double now) const;
    bool IsResultOpen(double now) const { return result != Result::None && now >= resultShownAt; }
    void ActiveArenaStartTimer();
    void UpdateArenaStartTimer(float time);
    void SetRedBorderImgAlpha(float alpha);
    void HideArenaStartTimer();
    void ShowTutNoti();
    void UpdateMark() {}
    void ShowBossWarning();
    void SetKill();
    void UpdatePlayerStats() {}
    void SetWeaponSlot(int slot, int weaponKind);
    // `time`: the weapon's remaining lifetime, in seconds.
    void UpdateWeaponTimer(int slot, float time);
    void ClearWeaponSlot(int slot);
    // The slot's close button: the player's rider drops the weapon.
    void DisposeWeaponSlot(int slot);

private:
    void ShowBanner(const std::string& text, BannerKind kind, double lifetime);
};

}  // namespace game
