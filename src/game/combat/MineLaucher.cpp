/*
 * Lays a mine on Use and shows the wait on a badge. Use spends canUse, launches and opens the
 * badge; Update then follows timer down to zero, hides the badge and chimes, and leaves the rest
 * to WeaponAbstract::Update.
 */
#include "game/combat/MineLaucher.hpp"

#include <cstdio>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/TextRenderer.hpp"

namespace game {

std::string MineLaucher::FormatTime(float seconds) {
    // A hair over, so a delay of 2.3 (2.2999...) still shows 2.3.
    const int tenths = static_cast<int>(seconds * 10.0f + (seconds >= 0.0f ? 1e-4f : -1e-4f));
    char buffer[24];
    if (tenths % 10 == 0) {
        std::snprintf(buffer, sizeof buffer, "%ds", tenths / 10);
    } else {
        // For -5 tenths the whole part is 0, which loses the sign, so it is put back by hand:
        // "-0.5s".
        std::snprintf(buffer, sizeof buffer, "%s%d.%ds", tenths < 0 && tenths > -10 ? "-" : "", tenths / 10,
                      (tenths < 0 ? -tenths : tenths) % 10);
    }
    return buffer;
}

void MineLaucher::ShowTime(float seconds) {
    if (timeText == nullptr) return;
    std::string text = FormatTime(seconds);
    // Many frames give the same tenth, so the label is written only when its text changes.
    if (text != timeText->text) timeText->text = std::move(text);
}

void MineLaucher::Use() {
    if (!canUse) return;
    canUse = false;
    if (parent == nullptr) return;
    Launch(BulletType::Mine, baseDamage, 0.0f);  // no push: the mine drops from the tip
    PlayThroughCarrier(shootSFX);
    if (isUsingUI && timerObj != nullptr) {
        timerObj->SetActive(true);
        ShowTime(delay);
    }
}

void MineLaucher::Update() {
    if (isUsingUI && !canUse && timerObj != nullptr && timerObj->activeSelf()) {
        ShowTime(timer);
        if (timer <= 0.0f) {
            // Hiding the badge also closes the outer test, so the chime sounds once per use.
            timerObj->SetActive(false);
            PlayThroughCarrier(chargeSFX);
        } else if (timerTransform != nullptr) {
            timerTransform->SetRotation(0.0f);
        }
    }
    WeaponAbstract::Update();
}

void MineLaucher::Dispose() {
    // Already dropped and dead: a second call does nothing.
    if (parent == nullptr && isDead) return;
    Drop(false);
    if (timerObj != nullptr) timerObj->SetActive(false);
    Deactive();
}

void MineLaucher::OnReset() {
    if (timerObj != nullptr) timerObj->SetActive(false);
}

}  // namespace game
