#include "game/ui/SettingPanel.hpp"

#include "engine/store/SettingsStore.hpp"
#include "game/audio/SoundManager.hpp"

namespace game {

void SettingPanel::PostInit() {
    Publish();
    isSFXEnabled = engine::SettingsStore::Instance->GetInt("SoundOn", 1) == 1;
}

bool SettingPanel::SFXToggle() {
    engine::SettingsStore& store = *engine::SettingsStore::Instance;
    if (store.GetInt("SoundOn", 1) == 1) {
        if (SoundManager::Instance != nullptr) SoundManager::Instance->StopSFX();
        store.SetInt("SoundOn", 0);
        isSFXEnabled = false;
        return false;
    }
    store.SetInt("SoundOn", 1);
    isSFXEnabled = true;
    if (SoundManager::Instance != nullptr) SoundManager::Instance->PlaySFX(SFX::clickSFX, 1.0f, 0.0f);
    return true;
}

bool SettingPanel::MusicToggle() {
    engine::SettingsStore& store = *engine::SettingsStore::Instance;
    if (store.GetInt("MusicOn", 1) == 1) {
        if (SoundManager::Instance != nullptr) SoundManager::Instance->PauseMusic();
        store.SetInt("MusicOn", 0);
        return false;
    }
    if (SoundManager::Instance != nullptr) SoundManager::Instance->ContinueMusic();
    store.SetInt("MusicOn", 1);
    return true;
}

}  // namespace game
