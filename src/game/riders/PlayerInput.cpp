/*
 * Passes the input actions on to the player's rider once per frame. Start() looks the actions up
 * by name once; Update() then sends press and release as separate calls for boost, duck and brake,
 * while a jump has just a press. Firing is a state rather than a call: fireHeld is written every
 * frame of a ride, and PlayerController::Update() reads it.
 */
#include "game/riders/PlayerInput.hpp"

#include "engine/core/Scene.hpp"
#include "engine/input/Input.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/riders/PlayerController.hpp"

namespace game {

void PlayerInput::Start() {
    input_ = scene().GetSystem<engine::Input>();
    if (input_ == nullptr) return;
    const engine::InputActions& actions = input_->actions();
    throttle_ = actions.Find("Throttle");
    jump_ = actions.Find("Jump");
    duck_ = actions.Find("Duck");
    brake_ = actions.Find("Brake");
    fire1_ = actions.Find("FirePrimary");
    fire2_ = actions.Find("FireSecondary");
    isFireToggled_ = engine::SettingsStore::Instance->GetInt("FireMode", 0) == 1;
}

void PlayerInput::Update() {
    // A missing or hidden rider gets no input; wasRiding_ limits the reset to the first frame
    // after a ride.
    if (input_ == nullptr || player == nullptr || !player->gameObject()->activeInHierarchy()) {
        // Each ride starts with both weapons quiet, and a changed setting counts from then on.
        if (wasRiding_) {
            isFiring_[0] = isFiring_[1] = false;
            isFireToggled_ = engine::SettingsStore::Instance->GetInt("FireMode", 0) == 1;
        }
        wasRiding_ = false;
        return;
    }
    wasRiding_ = true;
    const engine::Input& in = *input_;
    if (in.GetActionDown(throttle_)) player->SpeedUp();
    if (in.GetActionUp(throttle_)) player->ReleaseThrottleButton();
    if (in.GetActionDown(jump_)) player->Jump();
    if (in.GetActionDown(duck_)) player->Duck();
    if (in.GetActionUp(duck_)) player->ReleaseDuck();
    if (in.GetActionDown(brake_)) player->Break();
    if (in.GetActionUp(brake_)) player->DoneBreaking();
    // In toggle mode a press starts a weapon firing and the next one stops it.
    const engine::ActionId fire[2] = {fire1_, fire2_};
    // In toggle mode a press keeps fireHeld true on the following frames, key held or not, until
    // the next press; otherwise fireHeld copies the key's state.
    for (int i = 0; i < 2; ++i) {
        if (isFireToggled_) {
            if (in.GetActionDown(fire[i])) isFiring_[i] = !isFiring_[i];
            player->fireHeld[i] = isFiring_[i];
        } else {
            player->fireHeld[i] = in.GetAction(fire[i]);
        }
    }
}

}  // namespace game
