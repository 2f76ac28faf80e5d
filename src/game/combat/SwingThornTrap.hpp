#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Vector3.hpp"

namespace engine {
class AudioClip;
}

namespace game {

class LevelObjectRegistry;

// A bar swinging from a pivot with a thorn (a Thorn below it) at its end. The bar swings
// between +amplitude and -amplitude degrees, one phase step per frame; the angle set in
// a frame is the one computed in the frame before. Bots read `swingVector` to time
// their ducks.
class SwingThornTrap : public engine::Component {
public:
    // A gantry over the track with the bar hanging from its pivot.
    struct Def {
        float height = 4.35f;  // pivot above the track
        float length = 2.6f;   // pivot to the thorn's centre
        float phase = 0.0f;    // where in its swing the bar starts (radians)
        std::vector<std::string> targets{"Player", "Enemy"};
    };
    static void Register(LevelObjectRegistry& registry);

    engine::Transform* _transform = nullptr;
    engine::Vector3 swingVector;  // local Euler angles of the bar
    float a = 0.0f;               // the swing phase
    float amplitude = 70.0f;
    float phaseStep = 0.03141593f;
    // Pivot to the thorn's centre, and the thorn's reach round it (for whoever times a pass).
    float armLength = 2.6f;
    float thornRadius = 0.48f;
    // Whooshes as the thorn sweeps through the bottom, when in view.
    const engine::AudioClip* swingSFX = nullptr;

    void Start() override;
    void Update() override;
};

}  // namespace game
