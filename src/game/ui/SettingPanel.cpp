/*
 * Builds the settings card and carries each choice from a widget to the SettingsStore. Widget
 * callbacks write the store, Refresh copies it back into the widgets whenever the panel becomes
 * active, and the static getters read it directly, so they need no panel instance. Volumes go one
 * step further: ApplyVolumes pushes the stored values to the audio device. SetUp opens the panel
 * at once or by way of an ad, and fromPause remembers whether Close has to bring the pause menu
 * back.
 */
#include "game/ui/SettingPanel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UIFactory.hpp"
#include "game/app/MasterControl.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/profile/CoinManager.hpp"
#include "game/profile/PrefInfo.hpp"
#include "game/ui/ControlsPanel.hpp"
#include "game/ui/Home.hpp"
#include "game/ui/PanelLayout.hpp"
#include "game/ui/PausePanel.hpp"
#include "game/ui/UIChangeName.hpp"

namespace game {

namespace {
// The store instance has to exist before any method or static getter here that reads a setting.
engine::SettingsStore& Store() { return *engine::SettingsStore::Instance; }

// The layout positions the toggle's parent, the row, so that everything on the line moves
// together.
engine::RectTransform* RowOf(engine::Toggle* t) {
    return engine::RectTransform::Of(t->transform()->parent()->gameObject());
}
}  // namespace

bool SettingPanel::IsReducedShake() { return Store().GetInt(kReducedShake, 0) != 0; }
bool SettingPanel::IsReducedFlash() { return Store().GetInt(kReducedFlash, 0) != 0; }
// Exactly 1 means toggle and any other number means hold, whereas the two getters above take any
// non-zero value as on.
bool SettingPanel::IsFireToggled() { return Store().GetInt(kFireMode, 0) == 1; }
float SettingPanel::GameSpeed() {
    const float s = Store().GetFloat(kGameSpeed, 1.0f);
    // std::clamp passes NaN through, so the finite test comes first: NaN gives 1, 0.2 gives 0.5
    // and 3 gives 1.
    return std::isfinite(s) ? std::clamp(s, kMinGameSpeed, 1.0f) : 1.0f;
}

void SettingPanel::Build(engine::UIFactory& ui) {
    engine::Image* card = PanelLayout::MakePopUp(ui, gameObject(), {1560, 960}, "SETTINGS");
    engine::GameObject* c = card->gameObject();
    // Column 0 is offset 370 to one side of the anchor and any other column 370 to the other; row
    // 3 lies at 150 + 96 * 3 = 438.
    const auto place = [](engine::RectTransform* rt, int column, int row) {
        rt->PlaceAt({0.5f, 0.0f}, {column == 0 ? -370.0f : 370.0f, 150.0f + 96.0f * static_cast<float>(row)},
                    {620, 80});
    };
    const auto toggle = [&](const char* name, const char* text, int column, int row,
                            std::function<void()> fn) {
        // fn is captured by copy because the callback outlives this helper call. The new state is
        // dropped, so each callback reads the toggle or the store itself.
        engine::Toggle* t = ui.MakeToggle(c, name, text, false, [fn](bool) { fn(); });
        place(RowOf(t), column, row);
        return t;
    };
    const auto slider = [&](const char* name, const char* text, int column, int row, float min,
                            std::function<void(float)> fn) {
        engine::RectTransform* rowRect = ui.MakeRect(c, name);
        place(rowRect, column, row);
        engine::Label* label = ui.MakeLabel(rowRect->gameObject(), "Label", text, ui.theme().textSize);
        label->SetAlignment(engine::TextAlign::Left);
        // Keeps 290 units clear for the 270-wide slider, which leaves a gap of 20.
        label->rectTransform()->Stretch(0, 0, 290, 0);
        label->SetAutoSize(20);
        engine::Slider* s = ui.MakeSlider(rowRect->gameObject(), "Slider", min, 1.0f, 1.0f, std::move(fn));
        s->rectTransform()->PlaceAt({1.0f, 0.5f}, {}, {270, 50});
        return s;
    };
    // Sound, Music and Vibration flip the stored value, while the other toggles store the state
    // their widget shows. Each callback goes through the member when it runs, not when it is
    // created.
    soundToggle = toggle("Sound", "SOUND", 0, 0, [this] { Sound(); });
    musicToggle = toggle("Music", "MUSIC", 0, 1, [this] { Music(); });
    vibrationToggle = toggle("Vibration", "VIBRATION", 0, 2, [this] { Vibration(); });
    musicVolume = slider("MusicVolume", "MUSIC VOLUME", 0, 3, 0.0f, [this](float v) { SetMusicVolume(v); });
    effectsVolume =
        slider("EffectsVolume", "EFFECTS VOLUME", 0, 4, 0.0f, [this](float v) { SetEffectsVolume(v); });
    fullscreenToggle = toggle("Fullscreen", "FULL SCREEN", 0, 5, [this] {
        const bool on = fullscreenToggle->isOn();
        Store().SetInt("Fullscreen", on ? 1 : 0);
        // Without the launcher's hook the choice is still stored.
        if (setFullscreen) setFullscreen(on);
    });
    shakeToggle = toggle("ReducedShake", "NO SCREEN SHAKE", 1, 0,
                         [this] { Store().SetInt(kReducedShake, shakeToggle->isOn() ? 1 : 0); });
    flashToggle = toggle("ReducedFlash", "NO FLASHING", 1, 1,
                         [this] { Store().SetInt(kReducedFlash, flashToggle->isOn() ? 1 : 0); });
    fireToggle = toggle("FireMode", "FIRE TOGGLES", 1, 2,
                        [this] { Store().SetInt(kFireMode, fireToggle->isOn() ? 1 : 0); });
    gameSpeed = slider("GameSpeed", "GAME SPEED", 1, 3, kMinGameSpeed, [this](float v) { SetGameSpeed(v); });
    gameSpeed->SetRange(kMinGameSpeed, 1.0f);
    engine::Button* controls = ui.MakeButton(
        c, "Controls", "CONTROLS", [this] { OpenControls(); }, ui.theme().primary);
    // This is row 4 of the right column, 150 + 384 = 534, placed by hand because the button is 86
    // tall and place gives 80.
    controls->rectTransform()->PlaceAt({0.5f, 0.0f}, {370, 150.0f + 96.0f * 4.0f}, {620, 86});
    engine::RectTransform* nameRow = ui.MakeRect(c, "Account");
    place(nameRow, 1, 5);
    accountName = ui.MakeLabel(nameRow->gameObject(), "Name", "", ui.theme().textSize, ui.theme().gold);
    accountName->SetAlignment(engine::TextAlign::Left);
    accountName->rectTransform()->Stretch(0, 0, 250, 0);
    engine::Button* rename = ui.MakeButton(
        nameRow->gameObject(), "Rename", "RENAME", [this] { OnChangeNameBtClk(); }, ui.theme().primary);
    rename->rectTransform()->PlaceAt({1.0f, 0.5f}, {}, {230, 80});
    PanelLayout::ButtonRow(ui, c, {{"CLOSE", [this] { Close(); }}}, 40);
}

void SettingPanel::PostInit() {
    Publish();
    isSFXEnabled = Store().GetInt("SoundOn", 1) == 1;
    SetPlayerName();
    Refresh();
    // Sends the stored levels to the device at startup, without waiting for the panel to be
    // opened.
    ApplyVolumes();
}

// The false passed to SetIsOn and SetValue suppresses the callbacks; otherwise Sound, for one,
// would flip the very value just read.
void SettingPanel::Refresh() {
    engine::SettingsStore& s = Store();
    if (soundToggle != nullptr) soundToggle->SetIsOn(s.GetInt("SoundOn", 1) == 1, false);
    if (musicToggle != nullptr) musicToggle->SetIsOn(s.GetInt("MusicOn", 1) == 1, false);
    if (vibrationToggle != nullptr) vibrationToggle->SetIsOn(s.GetInt("Vibration", 1) == 1, false);
    // The window's actual state wins over the stored one, which may no longer match it.
    if (fullscreenToggle != nullptr)
        fullscreenToggle->SetIsOn(isFullscreen ? isFullscreen() : s.GetInt("Fullscreen", 0) == 1, false);
    if (shakeToggle != nullptr) shakeToggle->SetIsOn(IsReducedShake(), false);
    if (flashToggle != nullptr) flashToggle->SetIsOn(IsReducedFlash(), false);
    if (fireToggle != nullptr) fireToggle->SetIsOn(IsFireToggled(), false);
    if (musicVolume != nullptr) musicVolume->SetValue(s.GetFloat(kMusicVolume, 1.0f), false);
    if (effectsVolume != nullptr) effectsVolume->SetValue(s.GetFloat(kEffectsVolume, 1.0f), false);
    if (gameSpeed != nullptr) gameSpeed->SetValue(GameSpeed(), false);
}

// Sets both buses whichever slider moved. Without an audio system or device it returns, and the
// values simply stay in the store.
void SettingPanel::ApplyVolumes() {
    auto* audio = scene().GetSystem<engine::AudioSystem>();
    if (audio == nullptr || audio->device() == nullptr) return;
    const auto stored = [](const char* key) {
        const float v = Store().GetFloat(key, 1.0f);
        return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
    };
    audio->device()->SetBusVolume(engine::AudioBus::Music, stored(kMusicVolume));
    audio->device()->SetBusVolume(engine::AudioBus::Sfx, stored(kEffectsVolume));
}

// The value is stored first because ApplyVolumes takes no argument and reads it back from the
// store.
void SettingPanel::SetMusicVolume(float v) {
    Store().SetFloat(kMusicVolume, std::clamp(v, 0.0f, 1.0f));
    ApplyVolumes();
}

void SettingPanel::SetEffectsVolume(float v) {
    Store().SetFloat(kEffectsVolume, std::clamp(v, 0.0f, 1.0f));
    ApplyVolumes();
}

// Stores the speed for GameSpeed to read. Clamping follows the rounding: 0.74 becomes 7 / 10 =
// 0.7, and 0.43 rounds to 0.4 and ends at 0.5.
void SettingPanel::SetGameSpeed(float speed) {
    // Tenths, so the slider's steps land on round figures.
    const float s = std::clamp(std::round(speed * 10.0f) / 10.0f, kMinGameSpeed, 1.0f);
    Store().SetFloat(kGameSpeed, s);
}

void SettingPanel::SetUp(bool isFromPause) {
    SetPlayerName();
    fromPause = isFromPause;
    // The pause menu's route skips the ad. On the other route the panel hands itself over and
    // appears through ShowAfterAd.
    if (fromPause || MasterControl::Instance == nullptr) {
        Show();
    } else {
        MasterControl::Instance->ShowInterstitialAd(this);
    }
}

// The quit switch turned on here is turned off again by Deactive.
void SettingPanel::ShowAfterAd() {
    Show();
    Home::SetQuitActive(true);
}

// Refreshes before the base class activates the panel, so it does not come up with old values.
void SettingPanel::Active() {
    Refresh();
    Panel::Active();
}

void SettingPanel::SetPlayerName() {
    if (accountName != nullptr) accountName->SetPlainText(PrefInfo::GetName());
}

// The stored value decides the outcome, and the widget is then set to match it without a callback.
// Music and Vibration work the same way.
void SettingPanel::Sound() {
    const bool on = SFXToggle();
    if (soundToggle != nullptr) soundToggle->SetIsOn(on, false);
}

void SettingPanel::Music() {
    const bool on = MusicToggle();
    if (musicToggle != nullptr) musicToggle->SetIsOn(on, false);
}

void SettingPanel::Vibration() {
    const bool on = VibrationToggle();
    if (vibrationToggle != nullptr) vibrationToggle->SetIsOn(on, false);
}

bool SettingPanel::SFXToggle() {
    engine::SettingsStore& store = Store();
    if (store.GetInt("SoundOn", 1) == 1) {
        if (SoundManager::Instance != nullptr) SoundManager::Instance->StopSFX();
        store.SetInt("SoundOn", 0);
        isSFXEnabled = false;
        return false;
    }
    store.SetInt("SoundOn", 1);
    // The flag goes up before the click is requested, since the sound manager consults it.
    isSFXEnabled = true;
    if (SoundManager::Instance != nullptr) SoundManager::Instance->PlaySFX(SFX::clickSFX, 1.0f, 0.0f);
    return true;
}

// Music is paused and continued instead of stopped and restarted. With no sound manager only the
// stored value changes.
bool SettingPanel::MusicToggle() {
    engine::SettingsStore& store = Store();
    if (store.GetInt("MusicOn", 1) == 1) {
        if (SoundManager::Instance != nullptr) SoundManager::Instance->PauseMusic();
        store.SetInt("MusicOn", 0);
        return false;
    }
    if (SoundManager::Instance != nullptr) SoundManager::Instance->ContinueMusic();
    store.SetInt("MusicOn", 1);
    return true;
}

bool SettingPanel::VibrationToggle() {
    engine::SettingsStore& store = Store();
    if (store.GetInt("Vibration", 1) == 1) {
        store.SetInt("Vibration", 0);
        return false;
    }
    store.SetInt("Vibration", 1);
    return true;
}

void SettingPanel::OnChangeNameBtClk() {
    // Settings come back once the name is done (OK or cancel), the pause menu after them.
    const bool wasFromPause = fromPause;
    // Cleared so that Close does not open the pause menu behind the name editor, then restored
    // because UIChangeName passes it back to SetUp.
    fromPause = false;
    Close();
    fromPause = wasFromPause;
    if (UIChangeName::Instance != nullptr) UIChangeName::Instance->Setup(true, false);
}

// Holds fromPause back around Close for the same reason as OnChangeNameBtClk.
void SettingPanel::OpenControls() {
    const bool wasFromPause = fromPause;
    fromPause = false;
    Close();
    fromPause = wasFromPause;
    if (ControlsPanel::Instance != nullptr) ControlsPanel::Instance->SetUp();
}

void SettingPanel::Close() {
    Panel::Close();
    if (fromPause) {
        // Cleared before the pause menu opens, so a second Close does not open it again.
        fromPause = false;
        if (PausePanel::Instance != nullptr) PausePanel::Instance->SetUp();
    }
}

void SettingPanel::Deactive() {
    Panel::Deactive();
    Home::SetQuitActive(false);
}

// Needs a live GameController with its level manager; only the coin manager may be absent. Levels
// count from 1, so a total of 0 leaves the loop unentered.
void SettingPanel::UnlockAll() {
    const int total = GameController::Instance->levelManager->GetTotalLevel(0);
    PrefInfo::SetTotalUnlockedLevel(total);
    for (int level = 1; level <= total; ++level) PrefInfo::SetLevelStats(level, 3, true);
    if (CoinManager::Instance != nullptr) CoinManager::Instance->AddCoin(100000);
}

}  // namespace game
