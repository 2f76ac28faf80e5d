#pragma once

// Particle effects as JSON, so content describes the smoke, sparks and bursts and code
// only picks them by name.
//
// One effect (every field optional; the defaults are ParticleSettings'):
//   {
//     "duration": 1.0,              seconds per loop (> 0)
//     "looping": true,
//     "playOnAwake": true,
//     "useUnscaledTime": false,     true keeps it running while the game is paused
//     "startLifetime": [0.6, 1.2],  a number, or [min, max] picked between per particle
//     "startSpeed": 2.0,            units per second
//     "startSize": [0.2, 0.4],      diameter in units
//     "startRotation": [0, 360],    degrees
//     "angularVelocity": [-90, 90], degrees per second
//     "startColor": "#FFB030",      "#RRGGBB", "#RRGGBBAA", or ["#..", "#.."] to pick between
//     "colorOverLifetime": ["#FFFFFFFF", "#FFFFFF00"],  tint at birth and at death
//     "sizeOverLifetime": [1.0, 0.3],                   size multiplier at birth and at death
//     "fadeIn": 0.1,                share of the life spent fading in (0..1)
//     "fadeOut": 0.3,               share of the life spent fading out at its end (0..1)
//     "gravityModifier": -1.5,      units/s² downward; negative rises
//     "drag": 1.0,                  share of speed lost per second
//     "inheritVelocity": 0.0,       share of the emitter's velocity (world space)
//     "rateOverTime": 20,           particles per second
//     "rateOverDistance": 0,        particles per unit the emitter travels
//     "bursts": [{"time": 0, "count": 30, "cycles": 1, "interval": 0.1}],
//     "shape": {"type": "cone", "radius": 0.1, "angle": 20, "direction": 180,
//               "edge": false, "size": [1, 1], "offset": [0, 0]},
//                                   type "point" | "circle" | "cone" | "box"; radius is the
//                                   disc (circle) or half the base (cone); angle is half
//                                   the spread (cone, box); direction in degrees, 90 = up;
//                                   edge emits from the circle's rim; size is the box
//     "simulationSpace": "world",   "world" | "local"
//     "maxParticles": 200,          1..100000, the fixed pool
//     "look": "softCircle",         "circle" | "square" | "softCircle" | "streak" |
//                                   "sparkle" | "sprite"
//     "sprite": "heart",            required for look "sprite": a SpriteLibrary name
//     "velocityStretch": 0.05,      streak tail, in seconds of travel
//     "sortingOrder": 5,            paint order among drawables
//     "children": [{"name": "Debris", "position": [0, 0.2], ...an effect...}]
//   }
// Children become child objects of the effect, so Play/Stop/Clear with children drive
// a composite effect (an explosion's flash, debris and smoke) as one.
//
// A library file holds many, by name:
//   { "effects": { "boostSmoke": {...}, "fire": {...} } }
//
// Unknown keys, wrong types, ranges with min above max and out-of-range values are errors
// naming the file, the JSON path ("effects.fire.startSize") and the reason; a bad file
// yields nothing.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/JsonReader.hpp"
#include "engine/content/Result.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/render/ParticleSettings.hpp"

namespace engine {

class GameObject;
class ParticleSystem;
class Scene;
class SpriteLibrary;
class Transform;

class ParticlePreset {
public:
    using Named = std::vector<std::pair<std::string, ParticlePreset>>;

    ParticleSettings settings;  // settings.sprite stays null; spriteName is resolved on apply
    std::string spriteName;     // for Look::Sprite
    std::optional<int> sortingOrder;
    // Child effects, on objects of their own below the one this is applied to.
    std::string name;  // a child's object name
    Vector2 position;  // a child's local position
    std::vector<ParticlePreset> children;

    // Writes the settings (and sortingOrder, when given) over `system`, resolving the
    // sprite through `sprites`. False when the sprite is not found: the system then draws
    // soft circles. Children are not touched; Build makes them.
    bool ApplyTo(ParticleSystem& system, const SpriteLibrary* sprites = nullptr) const;
    // A new object named `objectName` under `parent` with this effect and its children,
    // all set up before they wake (so playOnAwake sees the preset's value). A sprite
    // missing from `sprites` is logged as a warning.
    ParticleSystem* Build(Scene& scene, const std::string& objectName, Transform* parent = nullptr,
                          const SpriteLibrary* sprites = nullptr) const;
    // The children alone, as objects of their own under `object` (whose own system the
    // caller set up with ApplyTo).
    void BuildChildren(Scene& scene, GameObject* object, const SpriteLibrary* sprites = nullptr) const;

    // For other documents that embed effects.
    static ParticlePreset Parse(const JsonReader& effect);
    static Named ParseLibrary(const JsonReader& root);

    static Result<ParticlePreset> ParseText(std::string_view json, const std::string& fileName);
    static Result<ParticlePreset> LoadFile(const std::filesystem::path& path);
    static Result<Named> ParseLibraryText(std::string_view json, const std::string& fileName);
    static Result<Named> LoadLibraryFile(const std::filesystem::path& path);

private:
    static ParticlePreset ParseEffect(const JsonReader& effect, bool isChild);
};

}  // namespace engine
