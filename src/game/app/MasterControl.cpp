#include "game/app/MasterControl.hpp"

namespace game {

MasterControl* MasterControl::Instance = nullptr;

void MasterControl::Awake() {
    if (Instance == nullptr) Instance = this;
}

void MasterControl::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool MasterControl::ShowInterstitialAd(Panel*) {
    ++interstitialRequests;
    return false;
}

void MasterControl::ShowRewardedAd(std::function<void(bool)> rewardCallBack) {
    ++rewardedRequests;
    if (rewardCallBack) rewardCallBack(false);
}

}  // namespace game
