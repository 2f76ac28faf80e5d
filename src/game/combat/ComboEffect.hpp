#pragma once

#include <string>

#include "engine/core/Color.hpp"
#include "game/combat/EffectAbstract.hpp"

namespace engine {
class TextRenderer;
}

namespace game {

// A floating label over a rider: the damage number of a hit, or a call such as
// "HEAD SHOT". It rides along with the rider's bike, up and to one side of it (never
// straight above, where the health bar and the name are), and stays upright however
// the bike tilts. It pops up, drifts upwards and fades out over `lifetime`, then ends
// itself; over a rider that died it goes at the latest `timer` seconds after the death.
class ComboEffect : public EffectAbstract {
public:
    engine::Transform* _transform = nullptr;
    engine::TextRenderer* text = nullptr;
    BikeControllerAbstract* bike = nullptr;
    float timer = 0.5f;

    // The label's own play, from its template.
    float lifetime = 0.9f;   // seconds
    float rise = 0.5f;       // world units it drifts up
    float textSize = 0.42f;  // world units, once it has popped

    using EffectAbstract::Active;
    void Active(engine::Vector3 pos) override {}
    void Active(engine::Transform* parent, int damage, engine::Color color,
                BikeControllerAbstract* rider) override;
    void Active(engine::Transform* parent, const std::string& label, engine::Color color,
                BikeControllerAbstract* rider) override;
    // Hidden, idle, and back under the effect manager.
    void Deactive() override;

    void Update() override;

    float age() const { return age_; }

private:
    void Attach(engine::Transform* parent, BikeControllerAbstract* rider, float height, engine::Color color);
    void ShowFrame();

    float age_ = 0.0f;
    engine::Color color_;
};

}  // namespace game
