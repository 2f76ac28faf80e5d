#pragma once

#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"

namespace game {

class Panel;

// The app's link to outside services: adverts, analytics, remote settings.
// Adverts are in-house cards; until they are built an interstitial request is
// counted and reported as not shown, and a rewarded request fails.
class MasterControl : public engine::Component, public engine::Published<MasterControl> {
public:
    int interstitialRequests = 0;
    int rewardedRequests = 0;

    void Awake() override;

    bool ShowInterstitialAd(Panel* panel);
    void ShowRewardedAd(std::function<void(bool)> rewardCallBack);
};

}  // namespace game
