#pragma once

#include <span>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/render/ParticleSettings.hpp"

namespace engine {

// A CPU particle effect: smoke, fire, sparks, bubbles, bursts of coins. The settings are
// the public fields inherited from ParticleSettings; change them freely, even while it
// plays (a new maxParticles resizes the pool on the next update, the only allocation
// after the first one).
//
// It simulates in LateUpdate with the scene's clock and the scene's cosmetic Random, so a
// seeded headless run emits exactly the same particles as a drawn one with the same frame
// times, and a window's own frame times never change the race's draws. It draws every
// live particle into the frame's DrawList. "withChildren" extends Play, Stop and Clear to the
// particle systems of the whole object tree below (inactive ones too), so a composite
// effect (an explosion with its flash, debris and smoke) is driven through its root.
//
//   auto* smoke = bike->AddComponent<ParticleSystem>();
//   smoke->rateOverDistance = 6.0f;
//   smoke->Play();
//   ...
//   smoke->Stop();  // the puffs already out fade away on their own
//
// Disabling the component or its object stops and clears it. Enabling it plays it when
// playOnAwake is set; that is decided at its next update (isEmitting() reports it at
// once), so a builder may still turn playOnAwake off right after AddComponent.
class ParticleSystem : public Drawable, public ParticleSettings {
public:
    enum class StopMode { StopEmitting, StopEmittingAndClear };

    // One live particle, in world units (World space) or the emitter's local units.
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float rotation = 0.0f;         // degrees
        float angularVelocity = 0.0f;  // degrees per second
        float size = 0.0f;             // start size; sizeOverLifetime scales it
        float age = 0.0f;
        float lifetime = 1.0f;
        Color color;  // start colour; colorOverLifetime tints it
        // Still where the simulation put it: not yet moved to the drawn emitter pose.
        bool isPending = true;
    };

    // Starts emitting from the beginning of the loop. A playing system goes on as it is;
    // a stopped or finished one restarts (its remaining particles stay).
    void Play(bool withChildren = true);
    // Ends emission; the live particles finish their life unless cleared.
    void Stop(bool withChildren = true, StopMode mode = StopMode::StopEmitting);
    // Removes the live particles; emission carries on if it was running.
    void Clear(bool withChildren = true);
    // `count` particles at once from the emitter's current pose, playing or not.
    void Emit(int count);
    // Advances the effect by `seconds` at once (in 1/30 s steps), e.g. to show ambient
    // smoke already billowing when a level opens.
    void Simulate(float seconds);

    // Emitting, or particles still alive.
    bool isPlaying() const { return isEmitting() || count_ > 0; }
    bool isEmitting() const;
    int particleCount() const { return count_; }
    std::span<const Particle> particles() const { return {particles_.data(), static_cast<size_t>(count_)}; }
    // Seconds into the current loop.
    float playbackTime() const { return playTime_; }
    // Particles the pool has room for without allocating.
    int poolCapacity() const { return static_cast<int>(particles_.capacity()); }

    void Awake() override;
    void LateUpdate() override;
    void Draw(DrawList& list, const Affine2& world) override;
    bool GetWorldBounds(const Affine2& world, Bounds2& out) const override;

protected:
    void OnDrawableEnable() override;
    void OnDrawableDisable() override;

private:
    template <class Fn>
    void ForEachSystem(bool withChildren, Fn&& fn);
    void PlayThis();
    void EnsurePool();
    void Step(float dt);
    void Advance(float dt, const Affine2& emitter);
    // Rate emission for the `activeSeconds` of this frame's `dt` that were spent emitting.
    void EmitOverTime(float activeSeconds, float dt, const Affine2& emitter, Vector2 lastOrigin);
    // Bursts due in loop time [from, to) (`to` included when the effect ends there);
    // `frameOffset` is how far into the frame `from` lies.
    void FireBursts(float from, float to, float frameOffset, float dt, bool includeEnd,
                    const Affine2& emitter, Vector2 lastOrigin);
    // One new particle from `origin` (a point on the emitter's path this frame), already
    // `age` seconds old: born part way through the frame, it moved for the rest of it.
    void Spawn(const Affine2& emitter, Vector2 origin, float age);
    float ExtentOf(const Particle& p) const;
    void DrawParticle(DrawList& list, const Particle& p, const Affine2* local, float pixelSize,
                      float feather);

    std::vector<Particle> particles_;
    int count_ = 0;
    bool isEmitting_ = false;
    bool isAwaitingAutoPlay_ = false;
    float playTime_ = 0.0f;
    float rateCarry_ = 0.0f;
    float distanceCarry_ = 0.0f;
    Vector2 lastOrigin_;
    bool haveOrigin_ = false;
    Vector2 emitterVelocity_;
    Bounds2 bounds_;  // around every live particle and its extent, in simulation space
};

}  // namespace engine
