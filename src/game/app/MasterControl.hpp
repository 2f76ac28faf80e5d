#pragma once

#include <functional>
#include <string>
#include <vector>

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
    // Links the game asked to open (a desktop build has no store page to go to).
    std::vector<std::string> openedUrls;

    void Awake() override;

    // Shows `panel` (through its ShowAfterAd) once the advert is over, at once when none shows.
    bool ShowInterstitialAd(Panel* panel);
    void OpenURL(const std::string& url);
    void ShowRewardedAd(std::function<void(bool)> rewardCallBack);
};

}  // namespace game
