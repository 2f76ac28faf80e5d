#pragma once

#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Vector2.hpp"

namespace engine {

class Sprite;

// Everything that describes a particle effect, apart from its live state. ParticleSystem
// exposes these as its own public fields; a ParticlePreset carries a copy loaded from
// content and writes it over a system in one go.
//
// Units: world units, seconds, degrees counter-clockwise. Sizes are diameters.
struct ParticleSettings {
    // A value drawn uniformly between min and max for each particle.
    struct Range {
        float min = 0.0f;
        float max = 0.0f;
    };
    // A colour picked between min and max (one blend factor for all channels).
    struct ColorRange {
        Color min = Color::White();
        Color max = Color::White();
    };
    // Multiplies startColor from birth (start) to death (end).
    struct ColorOverLifetime {
        Color start = Color::White();
        Color end = Color::White();
    };
    // Multiplies startSize from birth (start) to death (end).
    struct SizeOverLifetime {
        float start = 1.0f;
        float end = 1.0f;
    };
    // `count` particles at `time` seconds into each loop, repeated `cycles` times
    // `interval` seconds apart.
    struct Burst {
        float time = 0.0f;
        int count = 10;
        int cycles = 1;
        float interval = 0.1f;
    };

    // Where particles start and which way they go, in the emitter's local axes:
    //   Point   at the origin, in any direction
    //   Circle  inside the disc of shapeRadius (on its rim with emitFromEdge), outward
    //   Cone    across a base shapeRadius wide either side, along direction ± coneAngle
    //   Box     inside boxSize, along direction ± coneAngle
    enum class EmitterShape { Point, Circle, Cone, Box };
    // World: particles stay where they were emitted when the emitter moves (smoke, trails
    // of sparks). Local: they ride along with it (an aura around a rider).
    enum class SimulationSpace { Local, World };
    // How one particle is drawn. Soft circles are radial gradients (smoke, glow); circles
    // and squares have crisp anti-aliased edges (bubbles, debris); streaks stretch along
    // the velocity (sparks, fireworks); sparkles are four-pointed glints; Sprite draws
    // `sprite` scaled by the particle size (hearts, coins).
    enum class Look { Circle, Square, SoftCircle, Streak, Sparkle, Sprite };

    // --- playback -------------------------------------------------------------------
    float duration = 1.0f;  // one loop; a non-looping system stops emitting after it
    bool looping = true;
    bool playOnAwake = true;       // plays whenever its object becomes active
    bool useUnscaledTime = false;  // keeps running through pauses and slow motion

    // --- each particle at birth -------------------------------------------------------
    Range startLifetime{1.0f, 1.0f};
    Range startSpeed{1.0f, 1.0f};
    Range startSize{0.2f, 0.2f};
    Range startRotation{0.0f, 0.0f};
    Range angularVelocity{0.0f, 0.0f};  // degrees per second
    ColorRange startColor;

    // --- over each particle's life ----------------------------------------------------
    ColorOverLifetime colorOverLifetime{Color::White(), Color{1.0f, 1.0f, 1.0f, 0.0f}};
    SizeOverLifetime sizeOverLifetime;
    // Shares of the life spent fading in from transparent and out to it at the end, on
    // top of colorOverLifetime: sparks and coins stay solid, then vanish smoothly.
    float fadeIn = 0.0f;
    float fadeOut = 0.0f;

    // --- motion -------------------------------------------------------------------------
    // Downward acceleration in world units/s², independent of the physics gravity (which
    // is far too strong for smoke); negative values make particles rise (fire, bubbles).
    float gravityModifier = 0.0f;
    float drag = 0.0f;  // velocity loses this share per second, continuously
    // Share of the emitter's own velocity given to new particles (World space only).
    float inheritVelocity = 0.0f;

    // --- emission -------------------------------------------------------------------------
    float rateOverTime = 10.0f;     // particles per second while emitting
    float rateOverDistance = 0.0f;  // particles per world unit the emitter travels
    std::vector<Burst> bursts;

    // --- shape ------------------------------------------------------------------------------
    EmitterShape shape = EmitterShape::Cone;
    float shapeRadius = 0.0f;
    bool emitFromEdge = false;
    float coneAngle = 25.0f;  // half the spread
    float direction = 90.0f;  // 90 is local up
    Vector2 boxSize{1.0f, 1.0f};
    Vector2 shapeOffset;

    // --- simulation and look ------------------------------------------------------------------
    SimulationSpace simulationSpace = SimulationSpace::World;
    int maxParticles = 200;  // the pool is this big; emission pauses while it is full
    Look look = Look::SoftCircle;
    const Sprite* sprite = nullptr;  // for Look::Sprite; not owned
    // Streaks: seconds of travel the tail spans behind the head (length = size + speed * this).
    float velocityStretch = 0.05f;
};

}  // namespace engine
