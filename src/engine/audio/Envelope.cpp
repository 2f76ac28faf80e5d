#include "engine/audio/Envelope.hpp"

#include <cmath>

namespace engine {

namespace {

float Bend(float remaining, float curve) { return curve == 1.0f ? remaining : std::pow(remaining, curve); }

}  // namespace

float Envelope::HeldLevel(float t) const {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    t -= attack;
    if (t < decay) return sustain + (1.0f - sustain) * Bend(1.0f - t / decay, curve);
    return sustain;
}

float Envelope::Level(float t, float gate) const {
    if (t < 0.0f) return 0.0f;
    if (t < gate) return HeldLevel(t);
    if (release <= 0.0f) return 0.0f;
    const float u = (t - gate) / release;
    if (u >= 1.0f) return 0.0f;
    return HeldLevel(gate) * Bend(1.0f - u, curve);
}

}  // namespace engine
