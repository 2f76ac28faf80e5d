#include "game/ui/SettingPanel.hpp"

#include "engine/store/SettingsStore.hpp"

namespace game {

SettingPanel* SettingPanel::Instance = nullptr;

void SettingPanel::PostInit() {
    Instance = this;
    isSFXEnabled = engine::SettingsStore::Instance->GetInt("SoundOn", 1) == 1;
}

void SettingPanel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace game
