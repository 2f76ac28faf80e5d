/*
 * Shows the balance text and pulses the coin icon as a sequence that advances one step per frame.
 * UpdateCoin sets the text even on a hidden counter, but only an active one starts the pulse.
 */
#include "game/profile/CoinPanel.hpp"

#include <cmath>

#include "engine/core/Mathf.hpp"
#include "engine/core/Scene.hpp"

namespace game {

using engine::Mathf;

void CoinPanel::UpdateCoin(const std::string& amount) {
    coinText = amount;
    CoinEffect();
}

void CoinPanel::CoinEffect() {
    if (gameObject()->activeInHierarchy()) StartSequence(DoEffect());
}

void CoinPanel::Show() { gameObject()->SetActive(true); }
void CoinPanel::Active() { gameObject()->SetActive(true); }
void CoinPanel::Hide() { gameObject()->SetActive(false); }
void CoinPanel::Deactive() { gameObject()->SetActive(false); }

void CoinPanel::OnDisable() {
    if (coinTransform != nullptr) coinTransform->SetLocalScale({1.0f, 1.0f});
}

engine::Sequence CoinPanel::DoEffect() {
    // Follows the top of a sine arch from 45 to 135 degrees in steps of 18. The scale jumps to
    // about 1.23, peaks near 1.33 and falls to about 1.05.
    float angle = Mathf::PI / 4.0f;
    while (angle < 3.0f * Mathf::PI / 4.0f) {
        angle += Mathf::PI / 10.0f;
        if (coinTransform != nullptr) {
            const float s = std::sin(angle) + 0.34f;
            coinTransform->SetLocalScale({s, s});
        }
        co_await engine::NextFrame();
    }
    // The last step stops slightly above normal size, so the scale is set back exactly.
    if (coinTransform != nullptr) coinTransform->SetLocalScale({1.0f, 1.0f});
}

}  // namespace game
