#include "game/riders/PlayerInput.hpp"

#include "engine/core/Scene.hpp"
#include "engine/input/Input.hpp"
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
}

void PlayerInput::Update() {
    if (input_ == nullptr || player == nullptr || !player->gameObject()->activeInHierarchy()) return;
    const engine::Input& in = *input_;
    if (in.GetActionDown(throttle_)) player->SpeedUp();
    if (in.GetActionUp(throttle_)) player->ReleaseThrottleButton();
    if (in.GetActionDown(jump_)) player->Jump();
    if (in.GetActionDown(duck_)) player->Duck();
    if (in.GetActionUp(duck_)) player->ReleaseDuck();
    if (in.GetActionDown(brake_)) player->Break();
    if (in.GetActionUp(brake_)) player->DoneBreaking();
    player->fireHeld[0] = in.GetAction(fire1_);
    player->fireHeld[1] = in.GetAction(fire2_);
}

}  // namespace game
