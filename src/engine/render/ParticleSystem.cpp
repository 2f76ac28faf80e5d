/*
 * Simulates a pool of particles on the CPU and turns them into triangles. Each update goes through
 * Step, which first ages and moves the living particles, then emits new ones from bursts, time and
 * distance, spreading births along the path the emitter covered in that frame. Living particles
 * fill the first count_ slots of particles_ in spawn order, and bounds_ is rebuilt as they move
 * and widened as they are born. Enabling only arms auto-play; the next LateUpdate or Simulate
 * decides whether to start. Draw runs afterwards and adds geometry for each visible particle to
 * the shared mesh.
 */
#include "engine/render/ParticleSystem.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Mathf.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

namespace {

// An emitter that moves further than this in one frame was placed, not driven there:
// nothing is emitted along the jump.
constexpr float kMaxEmitterStep = 5.0f;
// Floors for settings written directly from code, which do not pass the preset's range checks. A
// loop of zero length would make no progress in Step, and lifetime is a divisor in DrawParticle.
constexpr float kMinDuration = 0.01f;
constexpr float kMinLifetime = 0.001f;
constexpr int kMaxPool = 100000;
// Longest slice Simulate takes at once, so a fast-forward moves particles in steps of ordinary
// frame size.
constexpr float kSimulateStep = 1.0f / 30.0f;

uint32_t Pack(float r, float g, float b, float a) {
    // Never negative, so adding a half and truncating rounds; lround costs more per vertex.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    auto c = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // Red lands in the top byte and alpha in the lowest: (1, 0.5, 0, 1) packs to 0xFF8000FF, since
    // 0.5 * 255 + 0.5 truncates to 128.
    return (c(r) << 24) | (c(g) << 16) | (c(b) << 8) | c(a);
}
uint32_t Pack(const Color& c, float alphaScale = 1.0f) { return Pack(c.r, c.g, c.b, c.a * alphaScale); }
// Clears alpha but keeps the colour, so a gradient towards such a vertex fades out without
// drifting to black.
uint32_t Transparent(uint32_t rgba) { return rgba & 0xFFFFFF00u; }

// Counter-clockwise: {1, 0} turned by 90 degrees gives {0, 1}.
Vector2 Rotated(Vector2 v, float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

Vector2 Direction(float degrees) { return Rotated({1.0f, 0.0f}, degrees); }

void PushVertex(Mesh& mesh, Vector2 p, uint32_t rgba) { mesh.vertices.push_back({p.x, p.y, rgba}); }

// A filled ellipse spanned by the half axes ax, ay: a centre, an inner ring at midScale and
// an outer ring at outerScale, each with its own colour. Soft and anti-aliased circles
// differ only in where the rings sit and how transparent they are.
// Room for `count` more vertices or indices, filled in through the pointer: thousands of
// particles a frame make push_back's per-element bookkeeping show.
Vertex* GrowVertices(Mesh& mesh, int count) {
    const size_t at = mesh.vertices.size();
    mesh.vertices.resize(at + static_cast<size_t>(count));
    // Taken after the resize, which may move the storage. The pointer is good only until the same
    // vector grows again, so callers fill it before asking for more.
    return mesh.vertices.data() + at;
}
int* GrowIndices(Mesh& mesh, int count) {
    const size_t at = mesh.indices.size();
    mesh.indices.resize(at + static_cast<size_t>(count));
    return mesh.indices.data() + at;
}

// Also the size of the table below. Callers must keep their segment count within 1..48: StepTurn
// clamps the angle, but the rings are built with the count as passed.
constexpr int kMaxSegments = 48;

// cos and sin of one segment's turn for rings of 0..kMaxSegments segments, worked out once.
Vector2 StepTurn(int segments) {
    // Filled on the first call. Entry 0 stays unused, because the lookup clamps to at least 1.
    static const std::array<Vector2, kMaxSegments + 1> table = [] {
        std::array<Vector2, kMaxSegments + 1> t{};
        for (size_t n = 1; n < t.size(); ++n) {
            const float a = 2.0f * Mathf::PI / static_cast<float>(n);
            t[n] = {std::cos(a), std::sin(a)};
        }
        return t;
    }();
    return table[static_cast<size_t>(std::clamp(segments, 1, kMaxSegments))];
}

void Disc(Mesh& mesh, Vector2 c, Vector2 ax, Vector2 ay, int segments, uint32_t centerRgba, float midScale,
          uint32_t midRgba, float outerScale, uint32_t outerRgba) {
    const int base = mesh.NextIndex();
    // One centre, then a pair per segment: mid-ring vertex i sits at base + 1 + 2i with its outer
    // partner right after it. Eight segments give 17 vertices and 72 indices.
    Vertex* v = GrowVertices(mesh, 1 + 2 * segments);
    *v++ = {c.x, c.y, centerRgba};
    const Vector2 turn = StepTurn(segments);
    const float cs = turn.x;
    const float sn = turn.y;
    float x = 1.0f;
    float y = 0.0f;
    for (int i = 0; i < segments; ++i) {
        const Vector2 d = ax * x + ay * y;
        *v++ = {c.x + d.x * midScale, c.y + d.y * midScale, midRgba};
        *v++ = {c.x + d.x * outerScale, c.y + d.y * outerScale, outerRgba};
        // The unit vector is turned by one segment per pass, which spares a sine and cosine per
        // vertex. The new x waits in nx because y still needs the old one.
        const float nx = x * cs - y * sn;
        y = x * sn + y * cs;
        x = nx;
    }
    int* k = GrowIndices(mesh, 9 * segments);
    for (int i = 0; i < segments; ++i) {
        const int mi = base + 1 + 2 * i;
        // The last segment joins back to the first pair: with 8 segments, i = 7 has mi = base + 15
        // and mj = base + 1. Each segment makes one inner triangle and two for the band between
        // the rings.
        const int mj = i + 1 < segments ? mi + 2 : base + 1;
        k[0] = base, k[1] = mi, k[2] = mj;
        k[3] = mi, k[4] = mi + 1, k[5] = mj + 1;
        k[6] = mi, k[7] = mj + 1, k[8] = mj;
        k += 9;
    }
}

// A single-ring fan fading from the centre colour to the rim: the glow under a sparkle.
void Glow(Mesh& mesh, Vector2 c, Vector2 ax, Vector2 ay, int segments, uint32_t centerRgba) {
    const int base = mesh.NextIndex();
    Vertex* v = GrowVertices(mesh, 1 + segments);
    *v++ = {c.x, c.y, centerRgba};
    const uint32_t rim = Transparent(centerRgba);
    const Vector2 turn = StepTurn(segments);
    const float cs = turn.x;
    const float sn = turn.y;
    float x = 1.0f;
    float y = 0.0f;
    for (int i = 0; i < segments; ++i) {
        const Vector2 p = c + ax * x + ay * y;
        *v++ = {p.x, p.y, rim};
        const float nx = x * cs - y * sn;
        y = x * sn + y * cs;
        x = nx;
    }
    int* k = GrowIndices(mesh, 3 * segments);
    for (int i = 0; i < segments; ++i) {
        // Rim vertex i is base + 1 + i, and the last triangle closes on base + 1.
        k[0] = base, k[1] = base + 1 + i, k[2] = i + 1 < segments ? base + 2 + i : base + 1;
        k += 3;
    }
}

// A fan around `c` through four corners: a diamond with its centre opaque and its tips clear.
void Diamond(Mesh& mesh, Vector2 c, Vector2 along, Vector2 across, uint32_t centerRgba) {
    const int base = mesh.NextIndex();
    const uint32_t tip = Transparent(centerRgba);
    PushVertex(mesh, c, centerRgba);
    PushVertex(mesh, c + along, tip);
    PushVertex(mesh, c + across, tip);
    PushVertex(mesh, c - along, tip);
    PushVertex(mesh, c - across, tip);
    // The tips were pushed in order around the centre, so neighbours share a triangle and the
    // modulo joins the fourth to the first.
    for (int i = 0; i < 4; ++i) mesh.PushTriangle(base, base + 1 + i, base + 1 + (i + 1) % 4);
}

// Soft edges hide coarse outlines, so few segments do: a radius of 30 pixels gets 11, and from 84
// pixels on it stays at 20.
int SoftSegments(float radiusPixels) { return std::clamp(6 + static_cast<int>(radiusPixels / 6.0f), 6, 20); }

}  // namespace

// With children, `fn` runs on each ParticleSystem of this object, this one included, and then down
// the hierarchy, parents first. The component and child lists are walked live, so `fn` must not
// add or remove entries.
template <class Fn>
void ParticleSystem::ForEachSystem(bool withChildren, Fn&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    // Walked by hand rather than through GetComponentsInChildren: no list to allocate
    // when an effect starts in the middle of a race.
    auto visit = [&fn](auto& self, GameObject* object) -> void {
        for (const auto& c : object->components()) {
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) fn(*ps);
        }
        for (Transform* child : object->transform().children()) self(self, child->gameObject());
    };
    visit(visit, gameObject());
}

void ParticleSystem::Awake() { EnsurePool(); }

void ParticleSystem::OnDrawableEnable() {
    // Decided at the next update, so settings written right after AddComponent count.
    isAwaitingAutoPlay_ = true;
    // Forgets the last position, so a move made while disabled counts neither as emitter velocity
    // nor as distance travelled.
    haveOrigin_ = false;
}

// Drops the particles but keeps the pool's memory for the next enable, which arms auto-play again.
void ParticleSystem::OnDrawableDisable() {
    isAwaitingAutoPlay_ = false;
    isEmitting_ = false;
    count_ = 0;
    bounds_ = {};
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& ps) { ps.PlayThis(); });
}

// Resets the clock and both carries, so bursts and rates start from the beginning of a loop.
void ParticleSystem::PlayThis() {
    isAwaitingAutoPlay_ = false;
    EnsurePool();
    // Playing a system that already emits does not restart it; its loop time goes on.
    if (isEmitting_) return;
    isEmitting_ = true;
    playTime_ = 0.0f;
    rateCarry_ = 0.0f;
    distanceCarry_ = 0.0f;
    // With particles alive the system was still being stepped, so its last position is recent.
    // With none it may be stale, and the path from there must not be filled with particles.
    if (count_ == 0) haveOrigin_ = false;
}

// Cancelling the pending auto-play lets a Stop right after enabling keep the system silent.
// Without the clear mode, living particles finish their lives, because LateUpdate keeps stepping
// while count_ is above zero.
void ParticleSystem::Stop(bool withChildren, StopMode mode) {
    ForEachSystem(withChildren, [mode](ParticleSystem& ps) {
        ps.isAwaitingAutoPlay_ = false;
        ps.isEmitting_ = false;
        if (mode == StopMode::StopEmittingAndClear) {
            ps.count_ = 0;
            ps.bounds_ = {};
        }
    });
}

// Emission is left alone: a playing system starts filling up again at its next step.
void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& ps) {
        ps.count_ = 0;
        ps.bounds_ = {};
    });
}

// A system enabled but not yet updated already reports true when auto-play will start it, so a
// caller does not mistake it for finished.
bool ParticleSystem::isEmitting() const { return isEmitting_ || (isAwaitingAutoPlay_ && playOnAwake); }

// Works whether or not the system is playing. The particles are born at the emitter's present
// position with age 0, and those that do not fit in the pool are dropped by Spawn.
void ParticleSystem::Emit(int count) {
    EnsurePool();
    const Affine2 emitter = transform()->localToWorldMatrix();
    for (int i = 0; i < count; ++i) Spawn(emitter, emitter.Translation(), 0.0f);
}

void ParticleSystem::Simulate(float seconds) {
    // Settles auto-play now, since no LateUpdate may have run since enabling.
    if (isAwaitingAutoPlay_) {
        isAwaitingAutoPlay_ = false;
        if (playOnAwake) PlayThis();
    }
    while (seconds > 0.0f) {
        // For example, 0.05 seconds run as one step of about 0.033 and one of about 0.017.
        const float dt = std::min(seconds, kSimulateStep);
        Step(dt);
        seconds -= dt;
    }
}

// Cheap enough to call on each step, and it is what makes a change of maxParticles take effect on
// a running system. A pool of 0 is valid: Spawn then drops everything.
void ParticleSystem::EnsurePool() {
    const int wanted = std::clamp(maxParticles, 0, kMaxPool);
    if (static_cast<int>(particles_.size()) == wanted && particles_.capacity() == particles_.size()) return;
    // Exactly the size asked for, so a pool shrunk for a small effect gives its memory back.
    count_ = std::min(count_, wanted);
    // Only the living particles are copied, which on shrinking are the oldest ones. Reserving
    // first makes the capacity exactly the wanted size, which the early return above tests for.
    std::vector<Particle> pool;
    pool.reserve(static_cast<size_t>(wanted));
    pool.assign(particles_.begin(), particles_.begin() + count_);
    pool.resize(static_cast<size_t>(wanted));
    particles_ = std::move(pool);
}

void ParticleSystem::LateUpdate() {
    if (isAwaitingAutoPlay_) {
        isAwaitingAutoPlay_ = false;
        if (playOnAwake) PlayThis();
    }
    // Nothing to move or emit. The position is forgotten because it is no longer tracked from here
    // on.
    if (!isEmitting_ && count_ == 0) {
        haveOrigin_ = false;
        return;
    }
    const Time& clock = time();
    // Unscaled time is capped here so that a long hitch does not become one huge step.
    const float dt =
        useUnscaledTime ? std::min(clock.unscaledDeltaTime, clock.maximumDeltaTime) : clock.deltaTime;
    Step(dt);
}

// The order matters: existing particles advance first, then new ones are spawned already aged by
// their share of the frame. The other way round, newborns would be moved twice.
void ParticleSystem::Step(float dt) {
    EnsurePool();
    const Affine2 emitter = transform()->localToWorldMatrix();
    const Vector2 origin = emitter.Translation();
    Vector2 last = haveOrigin_ ? lastOrigin_ : origin;
    // A jump is treated as no movement at all: velocity becomes zero, nothing is emitted by
    // distance, and timed births appear at the new position.
    if ((origin - last).SqrMagnitude() > kMaxEmitterStep * kMaxEmitterStep) last = origin;
    // A step of zero length, as under a pause, has no velocity; dividing would not be valid.
    emitterVelocity_ = dt > 0.0f ? (origin - last) / dt : Vector2{};

    if (dt > 0.0f) Advance(dt, emitter);

    if (isEmitting_ && dt > 0.0f) {
        const float loop = std::max(duration, kMinDuration);
        float t = playTime_;
        float remaining = dt;
        float elapsed = 0.0f;
        // Split at loop ends so every burst of every loop crossed this frame fires once.
        for (int guard = 0; guard < 1000 && remaining > 0.0f && isEmitting_; ++guard) {
            // With duration 1, playTime_ 0.9 and dt 0.3, the first pass covers 0.9 to 1.0 and the
            // second 0 to 0.2, so playTime_ ends at 0.2.
            const float end = std::min(t + remaining, loop);
            const bool isLoopEnd = t + remaining >= loop;
            // `elapsed` still excludes this span here, which is what FireBursts needs to place a
            // burst within the frame. The end point counts only in the last pass of a one-shot
            // system, as no later pass would pick it up.
            FireBursts(t, end, elapsed, dt, isLoopEnd && !looping, emitter, last);
            const float span = end - t;
            elapsed += span;
            remaining -= span;
            if (isLoopEnd) {
                if (looping) {
                    t = 0.0f;
                } else {
                    t = loop;
                    // Also ends the splitting loop, so `elapsed` keeps only the part of the frame
                    // in which the system was active.
                    isEmitting_ = false;
                }
            } else {
                t = end;
            }
        }
        playTime_ = t;
        EmitOverTime(elapsed, dt, emitter, last);
    }
    lastOrigin_ = origin;
    haveOrigin_ = true;
}

// Spreads births evenly over the frame and carries the fraction over, so the rate holds at any
// frame rate. At 20 per second and dt 0.016 a frame adds 0.32, and the fourth frame reaches 1.28:
// one particle, with 0.28 carried on.
void ParticleSystem::EmitOverTime(float activeSeconds, float dt, const Affine2& emitter, Vector2 last) {
    const Vector2 origin = emitter.Translation();
    if (rateOverTime > 0.0f && activeSeconds > 0.0f) {
        // Uses the full dt, not activeSeconds, so `f` below is a share of the whole frame and
        // matches the path from `last` to `origin`.
        const float perFrame = rateOverTime * dt;
        const float total = rateCarry_ + rateOverTime * activeSeconds;
        const int n = static_cast<int>(std::floor(total));
        for (int j = 1; j <= n; ++j) {
            // In the fourth frame of that example f = (1 - 0.96) / 0.32 = 0.125: the particle was
            // born an eighth of the way along and starts with an age of 0.014.
            const float f = std::clamp((static_cast<float>(j) - rateCarry_) / perFrame, 0.0f, 1.0f);
            Spawn(emitter, Vector2::Lerp(last, origin, f), (1.0f - f) * dt);
        }
        rateCarry_ = total - static_cast<float>(n);
    }
    // Same scheme with distance in place of time: 10 per unit over 0.25 units gives 2.5, so two
    // particles at 0.4 and 0.8 of the path and 0.5 carried.
    const float moved = Vector2::Distance(last, origin);
    if (rateOverDistance > 0.0f && moved > 0.0f) {
        const float perFrame = rateOverDistance * moved;
        const float total = distanceCarry_ + perFrame;
        const int n = static_cast<int>(std::floor(total));
        for (int j = 1; j <= n; ++j) {
            const float f = std::clamp((static_cast<float>(j) - distanceCarry_) / perFrame, 0.0f, 1.0f);
            Spawn(emitter, Vector2::Lerp(last, origin, f), (1.0f - f) * dt);
        }
        distanceCarry_ = total - static_cast<float>(n);
    }
}

// Fires the bursts whose time falls between `from` and `to` in the loop. `frameOffset` is the part
// of the frame used by earlier passes, and dt must be above zero, which Step ensures.
void ParticleSystem::FireBursts(float from, float to, float frameOffset, float dt, bool includeEnd,
                                const Affine2& emitter, Vector2 last) {
    const Vector2 origin = emitter.Translation();
    for (const Burst& b : bursts) {
        const int cycles = std::max(b.cycles, 1);
        for (int c = 0; c < cycles; ++c) {
            const float at = b.time + static_cast<float>(c) * std::max(b.interval, 0.0f);
            // The window excludes its end, so a burst on the border of two frames fires once, in
            // the later one. Cycles timed past the end of the loop are never reached.
            if (at < from || at > to || (at == to && !includeEnd)) continue;
            // In the second pass of the example in Step, frameOffset is 0.1, so a burst at 0.05
            // gives 0.15 / 0.3: halfway through the frame.
            const float f = std::clamp((frameOffset + at - from) / dt, 0.0f, 1.0f);
            const Vector2 where = Vector2::Lerp(last, origin, f);
            for (int i = 0; i < b.count; ++i) Spawn(emitter, where, (1.0f - f) * dt);
        }
    }
}

// `origin` is the emitter's position at the moment of birth, which may lie back along its path,
// and `age` is the time since then. `emitter` supplies the axes only.
void ParticleSystem::Spawn(const Affine2& emitter, Vector2 origin, float age) {
    // A full pool drops the new particle; living ones are never replaced.
    if (count_ >= static_cast<int>(particles_.size())) return;
    Random& rng = CosmeticRand();
    Particle p;
    p.lifetime = std::max(rng.Range(startLifetime.min, startLifetime.max), kMinLifetime);
    const float speed = rng.Range(startSpeed.min, startSpeed.max);
    p.size = std::max(rng.Range(startSize.min, startSize.max), 0.0f);
    p.rotation = rng.Range(startRotation.min, startRotation.max);
    p.angularVelocity = rng.Range(angularVelocity.min, angularVelocity.max);
    p.color = Color::Lerp(startColor.min, startColor.max, rng.value());

    Vector2 local;
    Vector2 dir;
    switch (shape) {
    case EmitterShape::Point:
        dir = Direction(rng.Range(0.0f, 360.0f));
        break;
    case EmitterShape::Circle: {
        dir = Direction(rng.Range(0.0f, 360.0f));
        // sqrt keeps the disc evenly filled instead of crowding its centre.
        const float r = emitFromEdge ? shapeRadius : shapeRadius * std::sqrt(rng.value());
        local = dir * r;
        break;
    }
    case EmitterShape::Cone: {
        // The base is a line at right angles to `direction`, and the place on it is drawn
        // independently of the angle. With direction 90 it runs left to right.
        const float across = rng.Range(-shapeRadius, shapeRadius);
        dir = Direction(direction + rng.Range(-coneAngle, coneAngle));
        local = Direction(direction + 90.0f) * across;
        break;
    }
    case EmitterShape::Box: {
        // The box follows the emitter's axes; `direction` turns only the way particles fly, not
        // the box.
        local = {rng.Range(-0.5f, 0.5f) * boxSize.x, rng.Range(-0.5f, 0.5f) * boxSize.y};
        dir = Direction(direction + rng.Range(-coneAngle, coneAngle));
        break;
    }
    }
    // Added in local axes, before the emitter's transform, so the offset turns and scales with the
    // object.
    local += shapeOffset;

    if (simulationSpace == SimulationSpace::World) {
        // The shape scales with the emitter, but the speed does not, because the direction is
        // normalized after the transform.
        p.position = origin + emitter.ApplyVector(local);
        // Through the emitter's axes so a mirrored rider blows smoke the other way.
        p.velocity = emitter.ApplyVector(dir).Normalized() * speed + emitterVelocity_ * inheritVelocity;
    } else {
        // Local particles ignore the path and the emitter's velocity: the transform applied when
        // drawing carries them along.
        p.position = local;
        p.velocity = dir * speed;
    }
    // Born and gone within the same frame, so it takes no slot. This also keeps age / lifetime
    // below 1.
    if (age >= p.lifetime) return;
    p.age = age;
    p.position += p.velocity * age;
    p.rotation += p.angularVelocity * age;
    // Tells Draw that this particle has not yet been shifted to the emitter's drawn position.
    p.isPending = true;

    const float extent = ExtentOf(p);
    bounds_.Encapsulate(p.position - Vector2{extent, extent});
    bounds_.Encapsulate(p.position + Vector2{extent, extent});
    particles_[static_cast<size_t>(count_++)] = p;
}

// Radius used for the bounds. It takes the larger end of the size curve, so it does not depend on
// age.
float ParticleSystem::ExtentOf(const Particle& p) const {
    float radius =
        0.5f * p.size * std::max(std::fabs(sizeOverLifetime.start), std::fabs(sizeOverLifetime.end));
    if (look == Look::Streak) radius += p.velocity.Magnitude() * std::max(velocityStretch, 0.0f);
    if (look == Look::Sprite && sprite != nullptr && !sprite->bounds().isEmpty()) {
        const Bounds2& b = sprite->bounds();
        const float reach =
            std::max({std::fabs(b.min.x), std::fabs(b.min.y), std::fabs(b.max.x), std::fabs(b.max.y)});
        // Doubling turns the radius back into the size the sprite is scaled by. Size 0.4 with
        // bounds of 0.5 either way gives 0.4 * 0.5 * 1.414, about 0.28.
        radius = 2.0f * radius * reach * 1.41421356f;  // a corner of the sprite's box, turned
    }
    return radius;
}

void ParticleSystem::Advance(float dt, const Affine2& emitter) {
    Vector2 gravity{0.0f, -gravityModifier * dt};
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0.0f) {
        // Gravity points down in the world, so for local particles it is turned into the emitter's
        // axes; otherwise a tilted emitter would tilt the fall.
        gravity = emitter.Inverse().ApplyVector(gravity);
    }
    // The exponential makes drag independent of the frame rate: with drag 1, about 37 percent of
    // the speed is left after one second, however many steps it took.
    const float damping = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
    // Encapsulate can only grow the box, so it is rebuilt from the survivors on each step.
    bounds_ = {};
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        // Copied out because survivors move down over dead slots. `kept` never passes `i`, so no
        // unread particle is overwritten.
        Particle p = particles_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        // Velocity is updated before position, so gravity and drag already act on this step's
        // movement.
        p.velocity = (p.velocity + gravity) * damping;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        const float extent = ExtentOf(p);
        bounds_.Encapsulate(p.position - Vector2{extent, extent});
        bounds_.Encapsulate(p.position + Vector2{extent, extent});
        // Compacted in order, so older particles keep being painted under newer ones.
        particles_[static_cast<size_t>(kept++)] = p;
    }
    count_ = kept;
}

bool ParticleSystem::GetWorldBounds(const Affine2& world, Bounds2& out) const {
    if (count_ == 0) {
        out = {};
        return true;
    }
    // bounds_ is kept in the space the particles live in, so only local ones need the transform.
    out = simulationSpace == SimulationSpace::Local ? bounds_.Transformed(world) : bounds_;
    // Room for the soft edge, which is a pixel wide whatever the particle size.
    out.Expand(0.05f);
    return true;
}

void ParticleSystem::Draw(DrawList& list, const Affine2& world) {
    if (count_ == 0) return;
    const bool isLocal = simulationSpace == SimulationSpace::Local;
    if (!isLocal) {
        // Interpolated bodies are drawn up to a physics step behind their simulated pose,
        // so particles born this frame move over to where the emitter is actually seen.
        const Vector2 lag = transform()->localToWorldMatrix().Translation() - world.Translation();
        for (int i = 0; i < count_; ++i) {
            Particle& p = particles_[static_cast<size_t>(i)];
            // Each particle is shifted once, at its first draw. Doing it again would drag it along
            // behind the emitter.
            if (!p.isPending) continue;
            p.isPending = false;
            p.position -= lag;
            bounds_.Encapsulate(p.position);
        }
    }
    const float pixelSize = list.pixelSize();
    const float feather = list.tessellator().featherWidth();
    for (int i = 0; i < count_; ++i) {
        // Drawn from the oldest to the newest. A null transform tells DrawParticle that positions
        // are already in world space.
        DrawParticle(list, particles_[static_cast<size_t>(i)], isLocal ? &world : nullptr, pixelSize,
                     feather);
    }
}

void ParticleSystem::DrawParticle(DrawList& list, const Particle& p, const Affine2* local, float pixelSize,
                                  float feather) {
    const float t = p.age / p.lifetime;
    Color c = p.color * Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, t);
    // The fades multiply the tint's alpha: with fadeIn 0.1, a particle at t = 0.05 has half of it.
    // If both fades overlap, both apply.
    if (fadeIn > 0.0f && t < fadeIn) c.a *= t / fadeIn;
    if (fadeOut > 0.0f && t > 1.0f - fadeOut) c.a *= (1.0f - t) / fadeOut;
    // Pack would round such an alpha to 0, so the particle is skipped before it costs any
    // vertices.
    if (c.a < 0.5f / 255.0f) return;
    const float size = p.size * Mathf::LerpUnclamped(sizeOverLifetime.start, sizeOverLifetime.end, t);
    if (size <= 0.0f) return;
    const float half = 0.5f * size;

    const Vector2 center = local != nullptr ? local->Apply(p.position) : p.position;
    auto toWorld = [local](Vector2 v) { return local != nullptr ? local->ApplyVector(v) : v; };
    Mesh& mesh = list.mesh();
    const uint32_t rgba = Pack(c);

    Look drawn = look;
    // A missing or empty sprite falls back to a soft circle, so the Sprite case below can use the
    // pointer unchecked.
    if (drawn == Look::Sprite && (sprite == nullptr || sprite->isEmpty())) drawn = Look::SoftCircle;

    switch (drawn) {
    case Look::SoftCircle: {
        const Vector2 ax = toWorld({half, 0.0f});
        const Vector2 ay = toWorld({0.0f, half});
        const float radiusPixels = std::max(ax.Magnitude(), ay.Magnitude()) / pixelSize;
        // A plateau in the middle and a long falloff: reads as a puff, not a cone.
        Disc(mesh, center, ax, ay, SoftSegments(radiusPixels), rgba, 0.55f, Pack(c, 0.65f), 1.0f,
             Transparent(rgba));
        break;
    }
    case Look::Circle: {
        const Vector2 ax = toWorld({half, 0.0f});
        const Vector2 ay = toWorld({0.0f, half});
        const float radius = std::max(ax.Magnitude(), ay.Magnitude());
        // Chords within half a pixel of the curve (the feather hides the rest): about
        // pi * sqrt(radius in pixels) of them.
        const int segments = std::clamp(
            static_cast<int>(std::ceil(Mathf::PI * std::sqrt(radius / pixelSize))), 8, kMaxSegments);
        // Places the rings half a feather inside and outside the true edge: radius 0.5 and feather
        // 0.02 give scales 0.98 and 1.02. A circle smaller than the feather has its inner ring
        // clamped to the centre.
        const float edge = radius > 0.0f ? 0.5f * feather / radius : 0.0f;
        Disc(mesh, center, ax, ay, segments, rgba, std::max(1.0f - edge, 0.0f), rgba, 1.0f + edge,
             Transparent(rgba));
        break;
    }
    case Look::Square: {
        const Vector2 ax = toWorld(Rotated({half, 0.0f}, p.rotation));
        const Vector2 ay = toWorld(Rotated({0.0f, half}, p.rotation));
        // The shorter half axis sets the feather, so on an unevenly scaled square it is not too
        // thin on either side.
        const float h = std::min(ax.Magnitude(), ay.Magnitude());
        const float edge = h > 0.0f ? 0.5f * feather / h : 0.0f;
        const float in = std::max(1.0f - edge, 0.0f);
        const float out = 1.0f + edge;
        const Vector2 corners[4] = {-ax - ay, ax - ay, ax + ay, -ax + ay};
        const int base = mesh.NextIndex();
        const uint32_t clear = Transparent(rgba);
        // Each corner yields an inner and an outer vertex, so even offsets form the solid square
        // and odd ones the clear rim. Two triangles fill the middle, and two per side form the
        // feather.
        for (const Vector2 k : corners) {
            PushVertex(mesh, center + k * in, rgba);
            PushVertex(mesh, center + k * out, clear);
        }
        mesh.PushTriangle(base, base + 2, base + 4);
        mesh.PushTriangle(base, base + 4, base + 6);
        for (int i = 0; i < 4; ++i) {
            const int a = base + 2 * i;
            const int b = base + 2 * ((i + 1) % 4);
            mesh.PushTriangle(a, a + 1, b + 1);
            mesh.PushTriangle(a, b + 1, b);
        }
        break;
    }
    case Look::Streak: {
        const Vector2 velocity = toWorld(p.velocity);
        const float speed = velocity.Magnitude();
        // A particle that hardly moves has no usable direction, so its rotation decides. The
        // threshold also avoids dividing by a speed near zero.
        const Vector2 dir = speed > 1e-5f ? velocity / speed : toWorld(Direction(p.rotation)).Normalized();
        // The root of the determinant is the average scale of the transform: doubling both axes
        // gives 4, so 2. Velocity went through toWorld already, so only the width needs it.
        const float scale =
            local != nullptr ? std::sqrt(std::fabs(local->a * local->d - local->b * local->c)) : 1.0f;
        const float width = size * scale;
        const Vector2 across{-dir.y * width * 0.5f, dir.x * width * 0.5f};
        // Half the width is added so that a resting particle still has a tail: width 0.1, speed 4
        // and stretch 0.05 give 0.25.
        const float tail = speed * std::max(velocityStretch, 0.0f) + width * 0.5f;
        // A bright head, a core that stays bright for half the tail, and a tail fading out
        // behind: a diamond split along its axis.
        const int head = mesh.NextIndex();
        const int left = head + 1;
        const int core = head + 2;
        const int right = head + 3;
        const int middle = head + 4;
        const int end = head + 5;
        const uint32_t clear = Transparent(rgba);
        PushVertex(mesh, center + dir * (width * 0.5f), Pack(c, 0.7f));
        PushVertex(mesh, center + across, clear);
        PushVertex(mesh, center, rgba);
        PushVertex(mesh, center - across, clear);
        PushVertex(mesh, center - dir * (tail * 0.45f), Pack(c, 0.55f));
        PushVertex(mesh, center - dir * tail, clear);
        // Two triangles form the head, two run from the core to the middle point, and the last two
        // taper to the end of the tail.
        mesh.PushTriangle(head, left, core);
        mesh.PushTriangle(head, core, right);
        mesh.PushTriangle(core, left, middle);
        mesh.PushTriangle(core, middle, right);
        mesh.PushTriangle(left, end, middle);
        mesh.PushTriangle(middle, end, right);
        break;
    }
    case Look::Sparkle: {
        const Vector2 ax = toWorld(Rotated({half, 0.0f}, p.rotation));
        const Vector2 ay = toWorld(Rotated({0.0f, half}, p.rotation));
        // The glow goes into the mesh first so that the two crossed diamonds are painted over it.
        Glow(mesh, center, ax * 0.45f, ay * 0.45f, 8, Pack(c, 0.55f));
        Diamond(mesh, center, ax, ay * 0.14f, rgba);
        Diamond(mesh, center, ay, ax * 0.14f, rgba);
        break;
    }
    case Look::Sprite: {
        Affine2 placement = Affine2::TRS(p.position, p.rotation, {size, size});
        // The particle is placed in the emitter's space first and then taken to the world, so it
        // turns and scales with the emitter.
        if (local != nullptr) placement = *local * placement;
        list.AddMesh(sprite->mesh(), placement, c);
        break;
    }
    }
}

}  // namespace engine
