#pragma once

#include <string>

#include "engine/core/Component.hpp"

namespace game {

// One on-screen coin counter: the balance text and the coin icon that swells
// whenever the balance changes.
class CoinPanel : public engine::Component {
public:
    std::string coinText;
    engine::Transform* coinTransform = nullptr;

    void UpdateCoin(const std::string& amount);
    void CoinEffect();
    void Show();
    void Active();
    void Hide();
    void Deactive();
    void OpenShop() {}
    // A counter hidden mid-pulse would otherwise stay swollen.
    void OnDisable() override;

private:
    engine::Sequence DoEffect();
};

}  // namespace game
