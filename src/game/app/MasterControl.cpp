#include "game/app/MasterControl.hpp"

namespace game {

void MasterControl::Awake() { Publish(); }

bool MasterControl::ShowInterstitialAd(Panel*) {
    ++interstitialRequests;
    return false;
}

void MasterControl::ShowRewardedAd(std::function<void(bool)> rewardCallBack) {
    ++rewardedRequests;
    if (rewardCallBack) rewardCallBack(false);
}

}  // namespace game
