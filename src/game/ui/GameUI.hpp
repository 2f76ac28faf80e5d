#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"
#include "engine/input/ActionId.hpp"
#include "game/ui/IBack.hpp"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class Label;
class RectTransform;
class Sprite;
}  // namespace engine

namespace game {

class BikeControllerAbstract;
class LevelMap;
class NameTags;
class PlayerMarker;
class TouchControls;

// The HUD over a running level: level, lap, alive and kill counters, the coins of the
// level, the player's health and gas, the weapon slots with their timers, the boosters,
// the progress bar with a marker per rider, the banners, the countdown and the
// low-health overlay, and the touch controls. The race drives it through the calls
// below; GameUILayout builds its widgets and fills the references.
//
// Banners have one order: the race's end ("YOU WON", "GAME OVER") outranks the boss
// warning and the notes ("FINAL LAP"), a newer note or warning replaces the one on show,
// each has a lifetime, and none shows while a panel covers the HUD (what floats over
// the race, the kill badge and the bots' name tags, goes with them). The HUD never reads
// the back key: the back stack owns it.
//
// While a race is on it is the screen under the back stack: a back press with no pop-up
// open pauses (when canBack allows), and so do the pause key and losing the window's focus.
class GameUI : public engine::Component, public engine::Published<GameUI>, public IBack {
public:
    bool canBack = false;
    // Losing the window's focus pauses a race a person rides; the autopilot rides on.
    bool pauseOnFocusLoss = true;

    // --- what the race reported --------------------------------------------------------
    int level = 0;
    int earnedCoin = 0;
    enum class BannerKind { Note, Warning, Ending };
    struct Banner {
        std::string text;
        BannerKind kind = BannerKind::Note;
        double shownAt = -1.0;  // unscaled time
        double lifetime = 0.0;  // seconds; the ending's is unbounded
    };
    static constexpr double kNoteSeconds = 2.5;
    static constexpr double kWarningSeconds = 3.0;
    static constexpr double kBadgeSeconds = 2.0;
    static constexpr double kTutorialNoticeSeconds = 4.0;
    Banner banner;
    bool startTimerVisible = false;
    std::string startTimerText;
    float redBorderAlpha = 0.0f;
    // bikeStack: the riders in the race in registration order, the player first.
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
    double tutorialNoticeAt = -1.0;
    enum class Result { None, Won, Lost };
    Result result = Result::None;
    // The result screen opens a moment after the result, once its banner has been seen.
    static constexpr double kResultDelay = 1.0;
    double resultShownAt = -1.0;  // unscaled time the result screen opens
    int resultStars = 0;
    std::array<bool, 3> resultStarFlags{};
    int resultCoin = 0;
    // Per weapon slot (0 primary, 1 secondary): the weapon kind (-1 empty), the share of
    // its lifetime used up (0 fresh, 1 spent: the timer's fill) and the seconds it has left.
    int weaponSlots[2] = {-1, -1};
    float weaponTimerFill[2] = {0.0f, 0.0f};
    float weaponTimeLeft[2] = {0.0f, 0.0f};
    // The low-health overlay: on below 20 health, pulsing, fading out once healed.
    static constexpr float kLowHealth = 20.0f;
    bool lowHealthWarning = false;
    engine::Color c{1.0f, 0.0f, 0.0f, 0.0f};
    float ca = 0.0f;
    // Boosters bought on the spot, when none is in stock.
    static constexpr int kBoosterPrice = 200;
    // The weapon kinds the weapon booster offers, in the order its choice shows them.
    static constexpr int kWeaponChoices = 12;

    // --- links set by whoever builds the game ------------------------------------------
    // The HUD's pause button; the pause screen is not the HUD's.
    std::function<void()> openPause;
    // A picture per weapon kind for the slots and the weapon booster's choice (a
    // missing one shows the weapon's name instead).
    std::vector<const engine::Sprite*> weaponPictures;

    // --- widgets (GameUILayout fills these) ---------------------------------------------
    engine::Canvas* canvas = nullptr;
    engine::Label* levelText = nullptr;
    engine::Label* coinText = nullptr;
    engine::Label* aliveText = nullptr;
    engine::Label* killText = nullptr;
    engine::Label* roundText = nullptr;
    engine::Label* healthText = nullptr;
    engine::Label* throttleText = nullptr;
    engine::Label* playerName = nullptr;
    engine::Label* messageText = nullptr;
    engine::Label* arenaStartTimerText = nullptr;
    engine::Label* comboText = nullptr;
    engine::Label* bossWarningText = nullptr;
    std::array<engine::Label*, 3> boosterTexts{};
    engine::Image* healthBarImg = nullptr;
    engine::Image* throttleBarImg = nullptr;
    engine::Image* progressBar = nullptr;
    std::array<engine::Image*, 4> redBorderImg{};
    std::array<engine::Image*, 4> lowHealthImg{};
    std::array<engine::Image*, 2> weaponImages{};
    std::array<engine::Label*, 2> weaponNames{};
    std::array<engine::Image*, 2> weaponTimerImage{};
    std::array<engine::Button*, 2> closeBtn{};
    engine::GameObject* finalLapObj = nullptr;
    engine::GameObject* arenaStartTimerObj = nullptr;
    engine::GameObject* bossWarningObj = nullptr;
    engine::GameObject* tutNotiObj = nullptr;
    engine::GameObject* comboObj = nullptr;
    engine::GameObject* weaponBoosterPanel = nullptr;
    engine::GameObject* tutMask = nullptr;
    engine::GameObject* tutBooster = nullptr;
    // A ring per touch control, in TouchControls order, lit by a tutorial step.
    std::vector<engine::GameObject*> highLightObjs;
    std::array<engine::GameObject*, 2> weaponSlotObjs{};
    std::array<engine::GameObject*, 3> priceTagObjs{};
    std::array<engine::GameObject*, 3> amountTagObjs{};
    std::array<engine::Button*, 3> boosterButtons{};
    engine::Button* pauseButton = nullptr;
    engine::RectTransform* coinIconTransform = nullptr;
    std::vector<engine::RectTransform*> triggerMarkObjs;
    std::vector<PlayerMarker*> marks;
    TouchControls* touchControls = nullptr;
    NameTags* nameTags = nullptr;
    // Shown only over the race: what floats over it goes when a panel covers the HUD.
    engine::GameObject* overRace = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // --- life of the panel -------------------------------------------------------------
    void Active();
    void Show() { Active(); }
    void Deactive();
    void OnDisable() override;
    void OnBack() override { OpenPause(); }
    void Close();
    void Hide() { Deactive(); }
    // The pause button, the back key and the pause key: the pause menu, while the race
    // can be paused and no other pop-up is up.
    void OpenPause();

    // --- set-up and counters -------------------------------------------------------------
    void SetUp(int levelNumber, int totalRound, int totalBot);
    void SetEarnedCoin(int coin, bool reupdate);
    void AddEarnedCoin(int coin);
    // The coins of the level are lost (a death that drops them): the counter goes to 0
    // with a pulse of its icon.
    void DropAllCoin();
    // The coins shown: they count up to the level's total a coin at a time.
    int shownCoin() const { return shownCoin_; }
    static constexpr float kCoinCountSeconds = 0.05f;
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
    void ShowBossWarning();
    void SetKill();
    // Tutorials: light up one control (-1 none) over a dimmed race; offer a shield booster
    // and take the hint away (the tutorial waits, paused, for the press).
    void ShowTutorial(int index);
    void ShowTutorialBooster();
    void HideTutorialBooster();

    // --- riders and markers ----------------------------------------------------------------
    // Moves every marker; the arena calls it each frame of the race.
    void UpdateMark();
    // The race distance between a rider at `from` in round `round` and the player at `to`.
    float Distance(float fromX, float toX, int round) const;
    // The camera's half-width in world units, what the off-screen indicators measure by.
    float ViewHalfWidth() const;

    // --- the player's stats, weapons and boosters -------------------------------------------
    void UpdatePlayerStats();
    void SetWeaponSlot(int slot, int weaponKind);
    // `time`: the weapon's remaining lifetime, in seconds.
    void UpdateWeaponTimer(int slot, float time);
    void ClearWeaponSlot(int slot);
    // The slot's close button: the player's rider drops the weapon.
    void DisposeWeaponSlot(int slot);
    void UpdateBooster();
    void UseBooster(int id);
    void SelectWeaponBooster(int weaponKind);

    // A panel is over the HUD (the result screen, the pause screen, a modal pop-up):
    // banners, badges and name tags are not drawn through it, and the touch controls go.
    bool IsCovered() const;
    // Screens not built on the toolkit's panels say so themselves.
    void SetCoveredByScreen(bool covered) { isCoveredByScreen_ = covered; }

private:
    engine::ActionId pause_;
    void ShowBanner(const std::string& text, BannerKind kind, double lifetime);
    void RefreshBanners();
    void RefreshLowHealth();
    void RefreshWeaponSlot(int slot);
    void SetBorder(const std::array<engine::Image*, 4>& border, engine::Color color);

    engine::Sequence DoEffect();
    void CountCoins();

    bool isCoveredByScreen_ = false;
    bool isDoEffect_ = false;
    float coinCountTimer_ = 0.0f;
    std::array<int, 3> boosterActions_{-1, -1, -1};
    float weaponLifetime_[2] = {0.0f, 0.0f};
    // Last values written, so an unchanged frame writes no label.
    int shownHealth_ = -1;
    int shownMaxHealth_ = -1;
    int shownGas_ = -1;
    int shownMaxGas_ = -1;
    int shownCoin_ = -1;
};

}  // namespace game
