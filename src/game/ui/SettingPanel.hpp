#pragma once

#include <functional>
#include <string>

#include "game/ui/Panel.hpp"

namespace engine {
class Label;
class Slider;
class Toggle;
}  // namespace engine

namespace game {

// The settings: sound, music and vibration switches, the player's name, and what
// desktop players expect (full screen, music and effects volume, the controls, reduced
// screen shake and flashes, holding or toggling fire, the game's speed). Every choice
// is kept in the profile the moment it is made. It owns the sound-effects switch the
// sound manager consults.
class SettingPanel : public Panel, public engine::Published<SettingPanel> {
public:
    // Profile keys beyond the switches ("SoundOn", "MusicOn", "Vibration").
    static constexpr const char* kMusicVolume = "MusicVolume";      // float 0..1, default 1
    static constexpr const char* kEffectsVolume = "EffectsVolume";  // float 0..1, default 1
    static constexpr const char* kReducedShake = "ReducedShake";    // int, 1 = no camera shake
    static constexpr const char* kReducedFlash = "ReducedFlash";    // int, 1 = no blinking warnings
    static constexpr const char* kFireMode = "FireMode";            // int, 0 = hold to fire, 1 = toggle
    static constexpr const char* kGameSpeed = "GameSpeed";          // float 0.5..1, default 1
    static constexpr float kMinGameSpeed = 0.5f;

    static bool IsReducedShake();
    static bool IsReducedFlash();
    static bool IsFireToggled();
    // The game's normal speed as a time scale (1 is full speed).
    static float GameSpeed();

    bool isSFXEnabled = true;
    bool fromPause = false;
    bool isTest = false;
    engine::Label* accountName = nullptr;
    engine::Toggle* soundToggle = nullptr;
    engine::Toggle* musicToggle = nullptr;
    engine::Toggle* vibrationToggle = nullptr;
    engine::Toggle* fullscreenToggle = nullptr;
    engine::Toggle* shakeToggle = nullptr;
    engine::Toggle* flashToggle = nullptr;
    engine::Toggle* fireToggle = nullptr;
    engine::Slider* musicVolume = nullptr;
    engine::Slider* effectsVolume = nullptr;
    engine::Slider* gameSpeed = nullptr;
    // The window's full-screen switch, given by the launcher (absent headless).
    std::function<bool()> isFullscreen;
    std::function<void(bool)> setFullscreen;

    void Build(engine::UIFactory& ui) override;
    void PostInit() override;
    void SetUp(bool isFromPause);
    void ShowAfterAd() override;
    void SetPlayerName();
    void Active() override;
    void Close() override;
    void Deactive() override;

    // The switches; each gives back whether it is now on.
    void Sound();
    void Music();
    void Vibration();
    bool SFXToggle();
    bool MusicToggle();
    bool VibrationToggle();
    void OnChangeNameBtClk();
    void OpenControls();
    void SetMusicVolume(float v);
    void SetEffectsVolume(float v);
    void SetGameSpeed(float speed);
    // Every stored volume onto the audio device.
    void ApplyVolumes();
    // Levels, stars and coins for trying things out (developer builds).
    void UnlockAll();

private:
    // Puts every widget in line with the profile without calling back.
    void Refresh();
};

}  // namespace game
