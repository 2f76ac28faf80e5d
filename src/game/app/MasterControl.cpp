#include "game/app/MasterControl.hpp"

#include "engine/core/Log.hpp"
#include "game/ui/Panel.hpp"

namespace game {

void MasterControl::Awake() { Publish(); }

bool MasterControl::ShowInterstitialAd(Panel* panel) {
    ++interstitialRequests;
    // No advert was shown, so nothing stands between the player and the panel.
    if (panel != nullptr) panel->ShowAfterAd();
    return false;
}

void MasterControl::OpenURL(const std::string& url) {
    openedUrls.push_back(url);
    engine::Log::Info("link to open: " + url);
}

void MasterControl::ShowRewardedAd(std::function<void(bool)> rewardCallBack) {
    ++rewardedRequests;
    if (rewardCallBack) rewardCallBack(false);
}

}  // namespace game
