/*
 * Checks the length and the player's switch before a pulse reaches the device's own Pulse.
 */
#include "platform/Vibration.hpp"

#include "engine/store/SettingsStore.hpp"

namespace platform {

bool Vibration::IsEnabled() {
    // Without a published store, vibration counts as switched on.
    const engine::SettingsStore* store = engine::SettingsStore::Instance;
    return store == nullptr || store->GetInt("Vibration", 1) != 0;
}

void Vibration::Vibrate(int milliseconds) {
    if (milliseconds <= 0 || !IsEnabled()) return;
    Pulse(milliseconds);
}

}  // namespace platform
