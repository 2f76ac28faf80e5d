#pragma once

#include <string>

#include "game/combat/WeaponAbstract.hpp"

namespace engine {
class TextRenderer;
}

namespace game {

// The mine launcher: lays a mine behind the bike (it just drops). For the player a
// badge over the launcher counts the cool-down down; a chime says it is ready again.
// Dropped, it vanishes rather than tumbling.
class MineLaucher : public WeaponAbstract {
public:
    engine::GameObject* timerObj = nullptr;  // the badge
    engine::Transform* timerTransform = nullptr;
    engine::TextRenderer* timeText = nullptr;
    const engine::AudioClip* chargeSFX = nullptr;

    MineLaucher() { type = Weapon::MineLauncher; }

    void Use() override;
    void Update() override;
    void Dispose() override;

    // A cool-down as the badge shows it: tenths, cut rather than rounded, and no ".0"
    // ("2.5s" for 2.56, "3s" for 3).
    static std::string FormatTime(float seconds);

protected:
    void OnReset() override;

private:
    void ShowTime(float seconds);
};

}  // namespace game
