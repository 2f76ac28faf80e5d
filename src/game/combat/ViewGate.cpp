/*
 * Plays or clears an object's particle effects when it comes into view or leaves it.
 */
#include "game/combat/ViewGate.hpp"

#include "engine/render/ParticleSystem.hpp"
#include "game/combat/HazardFx.hpp"

namespace game {

// Forgetting the state makes the next Update apply it even if the view is unchanged.
void ViewGate::OnEnable() { isKnown_ = false; }

void ViewGate::Update() {
    const bool open = HazardFx::InView(scene(), transform()->position());
    if (isKnown_ && open == isOpen_) return;
    isKnown_ = true;
    isOpen_ = open;
    for (engine::ParticleSystem* ps : effects) {
        if (open) {
            ps->Play();
        } else {
            ps->Stop(true, engine::ParticleSystem::StopMode::StopEmittingAndClear);
        }
    }
}

}  // namespace game
