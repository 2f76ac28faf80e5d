/*
 * Steps small scenes by hand and checks what a ParticleSystem emits, how its particles move and
 * die, and what it draws. Most tests share a fixture with a seeded scene, a camera, a render
 * system and one quiet emitter, on which a test switches on just the features it examines.
 * Settings go in first, then Play or Emit starts particles, Run advances the clock, and the
 * counts, the particle list or the draw list are read back. Tables of cases cover child trees,
 * emission counts, shapes, simulation spaces and looks. The expected counts are exact because the
 * frame length and the rates are binary fractions, so a changed rate or duration should stay one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Mathf.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/NullRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteBuilder.hpp"
#include "engine/render/TrailRenderer.hpp"

using namespace engine;

namespace {

// Frames of 1/64 s keep clocks and emission carries exact in floats, so counts are exact.
constexpr float kDt = 1.0f / 64.0f;

using Look = ParticleSystem::Look;
using EmitterShape = ParticleSystem::EmitterShape;
using Space = ParticleSystem::SimulationSpace;

// A still emitter with no rate, no bursts and long-lived, motionless particles: each test
// switches on only what it looks at.
ParticleSystem* AddQuietSystem(Scene& scene, const std::string& name, Transform* parent = nullptr) {
    // Stays open until the function returns, so playOnAwake is off before the system wakes.
    // Outside such a scope a new system is already emitting right after AddComponent, as the
    // playOnAwake test shows.
    const Scene::BuildScope scope = scene.Build();
    auto* ps = scene.CreateObject(name, parent)->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->rateOverTime = 0.0f;
    // Outlives the runs in this file, so unless a test shortens it, particleCount() equals the
    // number emitted so far.
    ps->startLifetime = {100.0f, 100.0f};
    ps->startSpeed = {0.0f, 0.0f};
    ps->duration = 10.0f;
    ps->maxParticles = 1000;
    return ps;
}

class ParticleSystemTest : public testing::Test {
protected:
    void SetUp() override {
        render = scene.AddSystem<RenderSystem>(scene);
        camera = scene.CreateObject("Camera")->AddComponent<Camera>();
        // The drawing tests render through this camera, and the culling test moves it.
        render->SetCamera(camera);
        ps = AddQuietSystem(scene, "Emitter");
    }
    // Turns seconds into whole frames: 0.25 s is 16 steps. Other values are rounded, so 0.3 s
    // becomes 19 steps, or about 0.297 s.
    void Run(float seconds) { scene.Step(static_cast<int>(std::lround(seconds / kDt)), kDt); }

    // The fixed seed makes the random lifetimes, positions and headings repeat from run to run.
    Scene scene{42};
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
    ParticleSystem* ps = nullptr;
};

// --- play, stop, clear ---------------------------------------------------------------

TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinishTheirLife) {
    ps->startLifetime = {1.0f, 1.0f};
    ps->bursts = {{0.0f, 10}};
    ps->Play();
    Run(0.25f);
    ASSERT_EQ(ps->particleCount(), 10);

    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    // Emitting and playing are separate states: a stopped system still counts as playing while
    // particles are alive.
    EXPECT_TRUE(ps->isPlaying());
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_TRUE(ps->isPlaying());

    // Brings the total to 1.25 s, past the 1 s lifetime. The check before it was at 0.75 s, when
    // the ten were still alive.
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, StopAndClearEndsAtOnce) {
    ps->bursts = {{0.0f, 10}};
    ps->Play();
    Run(0.25f);
    // The first argument extends the call to the children; the second removes live particles
    // instead of letting them age out.
    ps->Stop(true, ParticleSystem::StopMode::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ClearRemovesParticlesButEmissionGoesOn) {
    ps->rateOverTime = 16.0f;
    ps->Play();
    Run(0.5f);
    // 16 a second for half a second gives 8. At 0.25 particles per frame the carry is exactly 0
    // here, so the half second after Clear yields 8 again and not 7 or 9.
    ASSERT_EQ(ps->particleCount(), 8);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isEmitting());
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 8);
}

TEST_F(ParticleSystemTest, EmitWorksWithoutPlayingAndKeepsItAlive) {
    ps->startLifetime = {0.5f, 0.5f};
    // Emit creates particles at once, with no step and no Play. The system counts as playing for
    // as long as they live, without ever emitting by itself.
    ps->Emit(7);
    EXPECT_EQ(ps->particleCount(), 7);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    Run(0.75f);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, NonLoopingSystemFinishesAndPlayRestartsIt) {
    ps->looping = false;
    ps->duration = 0.25f;
    ps->bursts = {{0.0f, 3}};
    ps->Play();
    Run(0.125f);
    ps->Play();  // already playing: the loop is not restarted, the burst not repeated
    // Now 0.5 s in, past the 0.25 s duration. Had the second Play restarted the loop, the count
    // would be 6 instead of 3.
    Run(0.375f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 3);

    // Live particles keep isPlaying() true here, yet Play starts a new run: what makes it a no-op
    // is emission in progress, not particles being alive. The burst fires again and 3 + 3 gives 6.
    ps->Play();
    EXPECT_TRUE(ps->isEmitting());
    Run(0.125f);
    EXPECT_EQ(ps->particleCount(), 6);
}

TEST_F(ParticleSystemTest, PlayOnAwakeIsReadAfterTheBuilderHasSetIt) {
    auto* loose = scene.CreateObject("Loose")->AddComponent<ParticleSystem>();
    loose->playOnAwake = false;  // set after AddComponent, outside a build scope
    auto* eager = scene.CreateObject("Eager")->AddComponent<ParticleSystem>();
    // Starts as soon as it is added. The loose system starts the same way, but its flag is cleared
    // before the first step and must still be honoured then.
    EXPECT_TRUE(eager->isEmitting());
    Run(0.25f);
    EXPECT_FALSE(loose->isPlaying());
    EXPECT_TRUE(eager->isEmitting());
    EXPECT_GT(eager->particleCount(), 0);
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingPlaysOnAwake) {
    // The emitter has woken already, so setting the flag now starts nothing and Play is still
    // needed. The flag matters at the reactivation below.
    ps->playOnAwake = true;
    ps->rateOverTime = 16.0f;
    ps->Play();
    Run(0.5f);
    ASSERT_GT(ps->particleCount(), 0);

    ps->gameObject()->SetActive(false);
    // Checked without a step in between, so the clearing happens inside SetActive.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    ps->gameObject()->SetActive(true);
    Run(0.5f);
    EXPECT_TRUE(ps->isEmitting());
    // Half a second at 16 a second, with none of the earlier particles left over.
    EXPECT_EQ(ps->particleCount(), 8);
}

// --- with children -----------------------------------------------------------------------

struct ChildCase {
    const char* name;
    bool withChildren;
    // Switches off the grandchild, not the child, so the call has to pass through an active system
    // to reach it.
    bool childInactive;
};

class ParticleChildrenTest : public ParticleSystemTest, public testing::WithParamInterface<ChildCase> {
protected:
    void SetUp() override {
        // The base fixture must run first, as the children are attached to the emitter it creates.
        ParticleSystemTest::SetUp();
        child = AddQuietSystem(scene, "Child", ps->transform());
        grandchild = AddQuietSystem(scene, "Grandchild", child->transform());
        for (ParticleSystem* s : {ps, child, grandchild}) {
            s->rateOverTime = 16.0f;
            // Shorter than the half second run after Stop, so a stopped system is empty and no
            // longer playing by then.
            s->startLifetime = {0.25f, 0.25f};
        }
        if (GetParam().childInactive) grandchild->gameObject()->SetActive(false);
    }
    // The root is always reached; its descendants only when the call was made with children.
    bool Reaches(const ParticleSystem* s) const { return GetParam().withChildren || s == ps; }

    ParticleSystem* child = nullptr;
    ParticleSystem* grandchild = nullptr;
};

TEST_P(ParticleChildrenTest, PlayStopAndClearReachTheTreeOnlyWhenAsked) {
    const bool with = GetParam().withChildren;
    ps->Play(with);
    // In the inactive grandchild case this expects it to be marked as emitting, so the walk down
    // the tree must not skip inactive objects.
    for (ParticleSystem* s : {ps, child, grandchild}) EXPECT_EQ(s->isEmitting(), Reaches(s)) << s->name();

    // Brings the whole tree to the same state whatever the case. The root is emitting already, and
    // the call must still be passed on to the children.
    ps->Play(true);
    Run(0.5f);
    ps->Clear(with);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(child->particleCount() == 0, with);

    ps->Stop(with);
    // The reverse of the check after Play: systems that Stop did not reach are still emitting.
    for (ParticleSystem* s : {ps, child, grandchild}) EXPECT_EQ(s->isEmitting(), !Reaches(s)) << s->name();
    Run(0.5f);
    EXPECT_FALSE(ps->isPlaying());
    // After half a second a stopped child has lost its last particle, while an untouched one goes
    // on replacing its own.
    EXPECT_EQ(child->isPlaying(), !with);

    ps->Play(true);
    ps->Stop(with, ParticleSystem::StopMode::StopEmittingAndClear);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(child->isEmitting(), !with);
}

INSTANTIATE_TEST_SUITE_P(Trees, ParticleChildrenTest,
                         testing::Values(ChildCase{"OnlyThis", false, false},
                                         ChildCase{"WithChildren", true, false},
                                         ChildCase{"WithInactiveGrandchild", true, true}),
                         [](const testing::TestParamInfo<ChildCase>& info) {
                             return std::string(info.param.name);
                         });

// --- emission counts ---------------------------------------------------------------------------

struct EmissionCase {
    const char* name;
    float rate;
    // Written as time, count, cycles, interval: {0, 3, 4, 0.25} fires 3 particles at 0, 0.25, 0.5
    // and 0.75 s, 12 in total.
    std::vector<ParticleSystem::Burst> bursts;
    bool looping;
    float duration;
    // How long the test runs, which may be longer than the duration.
    float seconds;
    int expected;
};

class EmissionCountTest : public ParticleSystemTest, public testing::WithParamInterface<EmissionCase> {};

// Particles outlive the run here, so the live count is the total emitted.
TEST_P(EmissionCountTest, EmitsTheExpectedNumberOverTime) {
    const EmissionCase& c = GetParam();
    ps->rateOverTime = c.rate;
    ps->bursts = c.bursts;
    ps->looping = c.looping;
    ps->duration = c.duration;
    ps->Play();
    Run(c.seconds);
    EXPECT_EQ(ps->particleCount(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmissionCountTest,
    testing::Values(EmissionCase{"RateOneSecond", 16.0f, {}, true, 10.0f, 1.0f, 16},
                    EmissionCase{"RateHalfSecond", 16.0f, {}, true, 10.0f, 0.5f, 8},
                    EmissionCase{"RateStopsAtEndOfNonLoopingDuration", 16.0f, {}, false, 0.5f, 1.0f, 8},
                    EmissionCase{"BurstAtStart", 0.0f, {{0.0f, 5}}, true, 10.0f, 0.25f, 5},
                    EmissionCase{"SecondBurstNotYetDue", 0.0f, {{0.0f, 5}, {0.5f, 7}}, true, 10.0f, 0.25f, 5},
                    EmissionCase{"BothBursts", 0.0f, {{0.0f, 5}, {0.5f, 7}}, true, 10.0f, 0.75f, 12},
                    EmissionCase{"BurstCyclesSoFar", 0.0f, {{0.0f, 3, 4, 0.25f}}, true, 10.0f, 0.5f, 6},
                    EmissionCase{"AllBurstCycles", 0.0f, {{0.0f, 3, 4, 0.25f}}, true, 10.0f, 2.0f, 12},
                    EmissionCase{"BurstRepeatsEveryLoop", 0.0f, {{0.0f, 4}}, true, 0.5f, 1.25f, 12},
                    EmissionCase{"BurstAtTheVeryEndOfNonLoopingRun", 0.0f, {{0.5f, 4}}, false, 0.5f, 1.0f, 4},
                    EmissionCase{"RateAndBurstTogether", 16.0f, {{0.25f, 10}}, true, 10.0f, 0.5f, 18}),
    [](const testing::TestParamInfo<EmissionCase>& info) { return std::string(info.param.name); });

TEST_F(ParticleSystemTest, RateOverDistanceFollowsHowFarTheEmitterTravels) {
    ps->rateOverDistance = 4.0f;
    ps->Play();
    // One frame at the origin before the first move, so that the distance is counted from there.
    scene.Frame(kDt);
    for (int i = 0; i < 32; ++i) {
        // 0.125 units a frame at 4 per unit is half a particle, so the remainder has to be carried
        // from frame to frame for the total to reach 16.
        ps->transform()->SetPosition({0.125f * static_cast<float>(i + 1), 0.0f});
        scene.Frame(kDt);
    }
    EXPECT_EQ(ps->particleCount(), 16);  // 4 units travelled
    Run(0.5f);                           // standing still emits nothing
    EXPECT_EQ(ps->particleCount(), 16);
}

TEST_F(ParticleSystemTest, SeededScenesEmitIdenticalParticles) {
    // Each call builds its own scene, so nothing but the seed can differ between the results.
    auto positions = [](uint64_t seed) {
        Scene s(seed);
        ParticleSystem* p = AddQuietSystem(s, "E");
        p->shape = EmitterShape::Circle;
        p->shapeRadius = 1.0f;
        p->startSpeed = {0.5f, 2.0f};
        p->rateOverTime = 64.0f;
        p->Play();
        s.Step(32, kDt);
        std::vector<float> out;
        for (const auto& q : p->particles()) {
            out.push_back(q.position.x);
            out.push_back(q.position.y);
        }
        return out;
    };
    const std::vector<float> a = positions(7);
    // 64 a second over 32 frames of 1/64 s is 32 particles, with two coordinates each.
    EXPECT_EQ(a.size(), 64u);
    EXPECT_EQ(a, positions(7));
    EXPECT_NE(a, positions(8));
}

TEST_F(ParticleSystemTest, ParticlesNeverDrawFromTheGeneratorThatDecidesWhatHappens) {
    // However many particles a scene's frames spawn, its gameplay draws stay the same.
    auto nextDraws = [](float rate, int frames) {
        // The same seed in each call: the two numbers drawn at the end differ if anything took
        // from scene.random in between.
        Scene s(9);
        ParticleSystem* p = AddQuietSystem(s, "E");
        p->shape = EmitterShape::Circle;
        p->rateOverTime = rate;
        p->Play();
        s.Step(frames, kDt);
        return std::vector<uint32_t>{s.random.NextU32(), s.random.NextU32()};
    };
    const std::vector<uint32_t> quiet = nextDraws(0.0f, 10);
    EXPECT_EQ(nextDraws(64.0f, 10), quiet);
    // More particles and also more frames, so neither spawning nor stepping may advance that
    // generator.
    EXPECT_EQ(nextDraws(500.0f, 37), quiet);
}

// --- lifetime and motion ----------------------------------------------------------------------

TEST_F(ParticleSystemTest, ParticlesExpireAtTheEndOfTheirLifetime) {
    ps->startLifetime = {0.25f, 0.75f};
    ps->bursts = {{0.0f, 50}};
    ps->Play();
    Run(0.125f);
    EXPECT_EQ(ps->particleCount(), 50);
    Run(0.375f);  // half way through the range
    const int middle = ps->particleCount();
    // Lifetimes are random between 0.25 and 0.75 s, so at 0.5 s about half of the 50 should
    // remain. The wide bounds rule out a range that is ignored without relying on the exact draw.
    EXPECT_GT(middle, 5);
    EXPECT_LT(middle, 45);
    for (const auto& p : ps->particles()) EXPECT_LT(p.age, p.lifetime);
    // 19 more steps bring the time to about 0.797 s, past the longest possible lifetime.
    Run(0.3f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, GravityAndDragShapeTheMotion) {
    ps->gravityModifier = 2.0f;
    ps->Emit(1);
    Run(1.0f);
    ASSERT_EQ(ps->particleCount(), 1);
    // The wide tolerance allows for stepping: with 1/64 s steps the position can be off by a * t *
    // dt / 2 = 2 * 1 / 128, about 0.016.
    EXPECT_NEAR(ps->particles()[0].position.y, -1.0f, 0.05f);  // y = -g t^2 / 2
    EXPECT_NEAR(ps->particles()[0].velocity.y, -2.0f, 1e-3f);

    ps->Clear();
    ps->gravityModifier = 0.0f;
    ps->drag = 1.0f;
    ps->startSpeed = {10.0f, 10.0f};
    ps->Emit(1);
    Run(1.0f);
    // Drag has to be a true exponential decay, here to about 3.68. Multiplying by (1 - drag * dt)
    // in each step would end near 3.65 and fail the 0.01 tolerance.
    EXPECT_NEAR(ps->particles()[0].velocity.Magnitude(), 10.0f * std::exp(-1.0f), 0.01f);
}

TEST_F(ParticleSystemTest, UnscaledSystemsKeepRunningWhileTimeIsStopped) {
    ParticleSystem* ui = AddQuietSystem(scene, "Fireworks");
    ui->useUnscaledTime = true;
    for (ParticleSystem* s : {ps, ui}) {
        s->rateOverTime = 16.0f;
        s->Play();
    }
    // Stops scaled time after both have begun to play. The ordinary system then gets no time at
    // all, while the unscaled one still emits 16 * 0.5 = 8.
    scene.time.timeScale = 0.0f;
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(ui->particleCount(), 8);
}

// --- shapes ---------------------------------------------------------------------------------------

struct ShapeCase {
    const char* name;
    EmitterShape shape;
    // Restricts births to the outline of the shape instead of its whole area.
    bool edge;
    float rotation;  // of the emitter
    float scaleX;    // -1 mirrors it, like a rider facing left
    // Checks one particle (world position, velocity) born at the emitter at the origin.
    bool (*isValid)(Vector2 position, Vector2 velocity);
};

// Degrees from -180 to 180, counter-clockwise from the x axis. Headings near the left jump between
// the two ends, which the mirrored case has to handle.
float AngleOf(Vector2 v) { return std::atan2(v.y, v.x) * Mathf::Rad2Deg; }

class EmitterShapeTest : public ParticleSystemTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(EmitterShapeTest, ParticlesStartInsideTheShapeAndHeadTheRightWay) {
    const ShapeCase& c = GetParam();
    ps->shape = c.shape;
    ps->emitFromEdge = c.edge;
    ps->shapeRadius = 0.5f;
    // Measured to each side of the direction, so headings span 40 degrees in total.
    ps->coneAngle = 20.0f;
    ps->direction = 0.0f;
    ps->boxSize = {2.0f, 1.0f};
    ps->startSpeed = {1.0f, 1.0f};
    ps->transform()->SetRotation(c.rotation);
    ps->transform()->SetLocalScale({c.scaleX, 1.0f});
    // Nothing runs between this and the checks, so the positions are those at birth.
    ps->Emit(200);
    for (const auto& p : ps->particles()) {
        // The speed must stay 1 under a mirroring scale as well. ASSERT ends the test at the first
        // bad particle instead of reporting up to 200.
        ASSERT_NEAR(p.velocity.Magnitude(), 1.0f, 1e-4f);
        ASSERT_TRUE(c.isValid(p.position, p.velocity))
            << "at (" << p.position.x << ", " << p.position.y << ") heading " << AngleOf(p.velocity);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, EmitterShapeTest,
    testing::Values(ShapeCase{"Point", EmitterShape::Point, false, 0.0f, 1.0f,
                              [](Vector2 p, Vector2) { return p.Magnitude() < 1e-6f; }},
                    ShapeCase{"CircleOutward", EmitterShape::Circle, false, 0.0f, 1.0f,
                              [](Vector2 p, Vector2 v) {
                                  // Outward means that the velocity points the same way as the
                                  // position. Right at the centre the position has no usable
                                  // direction, so the angle is not checked there.
                                  return p.Magnitude() <= 0.5f + 1e-5f &&
                                         (p.Magnitude() < 1e-4f || Vector2::Angle(p, v) < 0.1f);
                              }},
                    ShapeCase{"CircleRim", EmitterShape::Circle, true, 0.0f, 1.0f,
                              [](Vector2 p, Vector2) { return std::fabs(p.Magnitude() - 0.5f) < 1e-4f; }},
                    ShapeCase{"Cone", EmitterShape::Cone, false, 0.0f, 1.0f,
                              [](Vector2 p, Vector2 v) {
                                  // A cone starts its particles on a line across its direction, up
                                  // to shapeRadius to each side: x is 0 and y lies within 0.5.
                                  // Headings stay within 20 degrees of the direction.
                                  return std::fabs(p.x) < 1e-5f && std::fabs(p.y) <= 0.5f + 1e-5f &&
                                         std::fabs(AngleOf(v)) <= 20.0f + 1e-3f;
                              }},
                    ShapeCase{"ConeTurnedUp", EmitterShape::Cone, false, 90.0f, 1.0f,
                              [](Vector2 p, Vector2 v) {
                                  // Turned by 90 degrees, the starting line lies along x and the
                                  // headings centre on 90, so the emitter's rotation applies to
                                  // both position and velocity.
                                  return std::fabs(p.y) < 1e-5f &&
                                         std::fabs(AngleOf(v) - 90.0f) <= 20.0f + 1e-3f;
                              }},
                    ShapeCase{"ConeMirrored", EmitterShape::Cone, false, 0.0f, -1.0f,
                              [](Vector2, Vector2 v) {
                                  // Mirrored headings centre on 180, where the angle changes sign.
                                  // Taking the absolute value first joins both sides: -175 becomes
                                  // 175, which is 5 degrees off.
                                  return std::fabs(std::fabs(AngleOf(v)) - 180.0f) <= 20.0f + 1e-3f;
                              }},
                    ShapeCase{"Box", EmitterShape::Box, false, 0.0f, 1.0f,
                              [](Vector2 p, Vector2 v) {
                                  // The box size is the full extent, so 2 by 1 means at most 1 and
                                  // 0.5 from the centre. Its headings are spread by coneAngle too.
                                  return std::fabs(p.x) <= 1.0f + 1e-5f && std::fabs(p.y) <= 0.5f + 1e-5f &&
                                         std::fabs(AngleOf(v)) <= 20.0f + 1e-3f;
                              }}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// --- simulation space -------------------------------------------------------------------------

class SimulationSpaceTest : public ParticleSystemTest, public testing::WithParamInterface<Space> {};

TEST_P(SimulationSpaceTest, WorldParticlesStayBehindLocalOnesFollow) {
    ps->simulationSpace = GetParam();
    ps->look = Look::Square;
    ps->Emit(1);
    // The particle is born and ages a little while the emitter is still at the origin. The move
    // comes afterwards, so just the simulation space decides whether it follows.
    Run(0.125f);
    ps->transform()->SetPosition({5.0f, 2.0f});
    Run(0.125f);

    scene.BeginRender();
    // Bounds and drawing get the same pose, as the culling box is only meaningful for the pose
    // that is drawn.
    const Affine2 pose = ps->transform()->RenderMatrix();
    Bounds2 box;
    ASSERT_TRUE(ps->GetWorldBounds(pose, box));
    DrawList list;
    ps->Draw(list, pose);
    Bounds2 drawn;
    for (int i = 0; i < list.vertexCount(); ++i)
        drawn.Encapsulate({list.mesh().vertices[i].x, list.mesh().vertices[i].y});

    // In world space the particle stays where it was born; in local space it has moved along with
    // the emitter.
    const Vector2 expected = GetParam() == Space::World ? Vector2{0.0f, 0.0f} : Vector2{5.0f, 2.0f};
    EXPECT_NEAR(drawn.Center().x, expected.x, 1e-4f);
    EXPECT_NEAR(drawn.Center().y, expected.y, 1e-4f);
    // A box that missed part of the particle would let the system be culled while it is still in
    // view.
    EXPECT_TRUE(box.Contains(drawn.min) && box.Contains(drawn.max)) << "culling box misses the particle";
}

INSTANTIATE_TEST_SUITE_P(Spaces, SimulationSpaceTest, testing::Values(Space::World, Space::Local),
                         [](const testing::TestParamInfo<Space>& info) {
                             return std::string(info.param == Space::World ? "World" : "Local");
                         });

TEST_F(ParticleSystemTest, LocalParticlesTurnWithTheEmitter) {
    ps->simulationSpace = Space::Local;
    ps->shape = EmitterShape::Box;
    // A box without extent removes the randomness: the particle starts exactly at shapeOffset.
    ps->boxSize = {0.0f, 0.0f};
    ps->shapeOffset = {1.0f, 0.0f};
    ps->gravityModifier = 4.0f;
    ps->Emit(1);
    // Turned after the birth, so the particle has to be carried round by the emitter's pose.
    ps->transform()->SetRotation(90.0f);
    Run(0.5f);
    scene.BeginRender();
    Bounds2 box;
    ps->GetWorldBounds(ps->transform()->RenderMatrix(), box);
    // Offset (1, 0) turned to (0, 1); gravity still pulls down in the world: y = 1 - 0.5.
    EXPECT_NEAR(box.Center().x, 0.0f, 1e-3f);
    EXPECT_NEAR(box.Center().y, 0.5f, 0.02f);
}

TEST_F(ParticleSystemTest, MovingEmitterSpreadsParticlesAlongItsPath) {
    ps->rateOverTime = 256.0f;  // four per frame
    ps->Play();
    // Gives the emitter a known previous position; the particles of this frame are then cleared so
    // that the next four can be looked at alone.
    scene.Frame(kDt);
    ps->Clear();
    ps->transform()->SetPosition({1.0f, 0.0f});
    scene.Frame(kDt);
    // The frame covers one unit, and its four births are spread evenly over it, at x = 0.25, 0.5,
    // 0.75 and 1, instead of piling up at the end.
    ASSERT_EQ(ps->particleCount(), 4);
    std::vector<float> xs;
    for (const auto& p : ps->particles()) xs.push_back(p.position.x);
    // Sorted so that the test does not depend on the order inside the pool.
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs.front(), 0.25f, 1e-4f);
    EXPECT_NEAR(xs.back(), 1.0f, 1e-4f);
    EXPECT_LT(xs[1] - xs[0], 0.3f);
    EXPECT_GT(xs[1] - xs[0], 0.2f);
}

TEST_F(ParticleSystemTest, TeleportingEmitterLeavesNothingAlongTheJump) {
    ps->rateOverTime = 256.0f;
    ps->Play();
    scene.Frame(kDt);
    // Far more than a plausible movement in one frame. Unlike the one unit move above, it must not
    // be filled in, so particles may sit at the old place or the new one but not between.
    ps->transform()->SetPosition({100.0f, 0.0f});
    scene.Frame(kDt);
    for (const auto& p : ps->particles()) {
        EXPECT_TRUE(p.position.x < 1e-4f || p.position.x > 100.0f - 1e-4f) << p.position.x;
    }
}

TEST_F(ParticleSystemTest, InheritVelocityCarriesTheEmittersMotion) {
    ps->inheritVelocity = 0.5f;
    // One particle per frame, with no start speed of its own, so the velocity is purely what it
    // inherited: half of 16 units/s.
    ps->rateOverTime = 64.0f;
    ps->Play();
    for (int i = 1; i <= 8; ++i) {
        ps->transform()->SetPosition({static_cast<float>(i) * 0.25f, 0.0f});  // 16 units/s
        scene.Frame(kDt);
    }
    ASSERT_GT(ps->particleCount(), 0);
    // The last entry comes from the latest frame, when the emitter was already moving steadily.
    EXPECT_NEAR(ps->particles().back().velocity.x, 8.0f, 1e-3f);
}

// A body stepped by physics is drawn between its last two states; particles born this
// frame must start where the body is seen, not up to a step ahead of it.
class StepMover : public Component {
public:
    void FixedUpdate() override {
        const Vector3 p = transform()->position();
        // 0.25 units per fixed step of 0.02 s is 12.5 units/s, so a particle placed at the
        // simulated pose could be off by up to 0.25, far beyond the tolerance below.
        transform()->SetPosition({p.x + 0.25f, p.y});
    }
};

TEST_F(ParticleSystemTest, NewParticlesStartAtTheDrawnPoseOfAnInterpolatedBody) {
    // Ten births per frame along a path of about 0.21 units leave roughly 0.02 between neighbours,
    // so the newest one alone should lie within 0.01 of the drawn pose.
    ps->rateOverTime = 600.0f;
    ps->startLifetime = {0.05f, 0.05f};
    ps->gameObject()->AddComponent<StepMover>();
    ps->transform()->SetInterpolated(true);
    ps->Play();
    // Longer than the 1/60 s frame, so frames and physics steps do not line up and the drawn pose
    // falls between two states by a changing amount.
    scene.time.fixedDeltaTime = 0.02f;
    for (int frame = 0; frame < 10; ++frame) {
        scene.Frame(1.0f / 60.0f);
        render->BuildFrame();
        const Vector2 drawn = ps->transform()->RenderPosition();
        const Vector2 simulated = ps->transform()->position().xy();
        const ParticleSystem::Particle* newest = nullptr;
        for (const auto& p : ps->particles()) {
            // Looks for the smallest age instead of trusting the order of the pool. The pointer is
            // used only within this frame, before the pool changes again.
            if (newest == nullptr || p.age < newest->age) newest = &p;
        }
        ASSERT_NE(newest, nullptr);
        EXPECT_NEAR(newest->position.x, drawn.x, 0.01f)
            << "frame " << frame << ", simulated at " << simulated.x;
    }
}

// --- pool and allocation ------------------------------------------------------------------------

TEST_F(ParticleSystemTest, PoolNeverGrowsPastMaxParticles) {
    ps->maxParticles = 50;
    ps->rateOverTime = 10000.0f;
    // Burst and rate each exceed the cap many times over. The surplus is dropped, and the capacity
    // is held at the limit as well as the count.
    ps->bursts = {{0.0f, 500}};
    ps->Play();
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 50);
    EXPECT_EQ(ps->poolCapacity(), 50);

    // Raising the limit during play takes effect without a restart, and the rate fills the new
    // room.
    ps->maxParticles = 80;
    Run(0.125f);
    EXPECT_EQ(ps->particleCount(), 80);
    EXPECT_EQ(ps->poolCapacity(), 80);

    // These particles live for 100 s, so the drop to 20 comes from trimming the pool and not from
    // expiry.
    ps->maxParticles = 20;
    Run(0.125f);
    EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(ParticleSystemTest, SteadyUpdateAndDrawAllocateNothing) {
    std::vector<ParticleSystem*> systems{ps};
    const Look looks[] = {Look::SoftCircle, Look::Circle, Look::Square, Look::Streak, Look::Sparkle};
    for (int i = 1; i < 5; ++i) systems.push_back(AddQuietSystem(scene, "E" + std::to_string(i)));
    for (size_t i = 0; i < systems.size(); ++i) {
        ParticleSystem* s = systems[i];
        s->look = looks[i];
        // 200 a second living 0.5 to 1 s, with the bursts on top, push against the cap of 150, so
        // the pool is exercised where it is full.
        s->rateOverTime = 200.0f;
        s->startLifetime = {0.5f, 1.0f};
        s->startSpeed = {1.0f, 3.0f};
        s->shape = EmitterShape::Circle;
        s->shapeRadius = 0.3f;
        s->bursts = {{0.0f, 20, 3, 0.2f}};
        s->duration = 1.0f;
        s->maxParticles = 150;
        s->Play();
    }
    auto* trail = scene.CreateObject("Trail")->AddComponent<TrailRenderer>();
    trail->minVertexDistance = 0.01f;

    DrawList list;
    // Drives LateUpdate and Draw by hand rather than through scene.Frame, which limits the work to
    // the path being measured. The caller has to advance the scene's clock itself.
    auto frame = [&](int i) {
        const float x = std::sin(static_cast<float>(i) * 0.1f);
        ps->transform()->SetPosition({x, 0.0f});
        trail->transform()->SetPosition({x, 1.0f});
        scene.BeginRender();
        // Emptied for each frame, and it has to keep its memory, or the buffer comparison below
        // would fail.
        list.Clear();
        for (ParticleSystem* s : systems) {
            s->LateUpdate();
            s->Draw(list, s->transform()->RenderMatrix());
        }
        trail->Draw(list, trail->transform()->RenderMatrix());
    };
    // A warm-up of almost 1.9 s, nearly two loops of the bursts, lets the buffers reach their full
    // size before their addresses are recorded.
    for (int i = 0; i < 120; ++i) {
        scene.time.deltaTime = kDt;
        scene.time.time += kDt;
        frame(i);
    }
    // Every buffer on the path keeps its block: no growth, no reallocation.
    auto buffers = [&] {
        std::vector<const void*> out;
        out.reserve(systems.size() + 2);
        // A vector that reallocates moves its data, so comparing addresses reveals growth without
        // hooking the allocator.
        for (ParticleSystem* s : systems) out.push_back(s->particles().data());
        out.push_back(list.mesh().vertices.data());
        out.push_back(list.mesh().indices.data());
        return out;
    };
    const std::vector<const void*> before = buffers();
    const int capacity = ps->poolCapacity();
    // Another 280 frames, over 4 s. The index carries on from the warm-up so that the emitter's
    // path has no jump.
    for (int i = 120; i < 400; ++i) {
        scene.time.time += kDt;
        frame(i);
    }
    EXPECT_EQ(buffers(), before);
    EXPECT_EQ(ps->poolCapacity(), capacity);
    // Guards against passing for the wrong reason: buffers would also stay put if nothing were
    // drawn.
    EXPECT_GT(list.triangleCount(), 1000);
}

// --- drawing -------------------------------------------------------------------------------------

struct LookCase {
    const char* name;
    Look look;
    int trianglesPerParticle;  // 0: depends on the size on screen, the same for equal particles
};

class ParticleLookTest : public ParticleSystemTest, public testing::WithParamInterface<LookCase> {
protected:
    // Belongs to the fixture because the system is given only a pointer to it, so it has to
    // outlive the rendering.
    Sprite heart =
        SpriteBuilder()
            .Circle({-0.2f, 0.1f}, 0.25f, ShapeStyle::Filled(Color::Red()))
            .Circle({0.2f, 0.1f}, 0.25f, ShapeStyle::Filled(Color::Red()))
            .Polygon({{-0.42f, -0.02f}, {0.42f, -0.02f}, {0.0f, -0.5f}}, ShapeStyle::Filled(Color::Red()))
            .Build();
};

TEST_P(ParticleLookTest, EveryParticleBecomesTheLooksTriangles) {
    const LookCase& c = GetParam();
    ps->look = c.look;
    ps->sprite = &heart;
    ps->startSpeed = {1.0f, 1.0f};
    // Equal sizes make the particles cost the same number of triangles, which the division by 12
    // below relies on.
    ps->startSize = {0.3f, 0.3f};
    ps->Emit(12);
    Run(0.125f);

    NullRenderer renderer;
    render->Render(renderer);
    renderer.Present();
    const int triangles = render->stats().triangles;
    // The renderer's own count must agree with the render system's statistics, so nothing is lost
    // on the way.
    EXPECT_EQ(renderer.lastFrame().triangles, triangles);
    // For the sprite look the number comes from the heart itself, which is why its row in the
    // table holds 0. Squares, for example, make 12 * 10 = 120.
    const int expected = c.look == Look::Sprite ? heart.triangleCount() : c.trianglesPerParticle;
    if (expected > 0) {
        EXPECT_EQ(triangles, 12 * expected);
    } else {
        // Round looks choose their segments by size on screen, so an exact number would tie the
        // test to the camera. Divisibility still shows that the twelve are alike.
        EXPECT_EQ(triangles % 12, 0);
        EXPECT_GE(triangles / 12, 18);  // a ring of at least six segments
    }
}

INSTANTIATE_TEST_SUITE_P(
    Looks, ParticleLookTest,
    testing::Values(LookCase{"SoftCircle", Look::SoftCircle, 0}, LookCase{"Circle", Look::Circle, 0},
                    LookCase{"Square", Look::Square, 10}, LookCase{"Streak", Look::Streak, 6},
                    LookCase{"Sparkle", Look::Sparkle, 16}, LookCase{"Sprite", Look::Sprite, 0}),
    [](const testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

TEST_F(ParticleSystemTest, SpriteLookWithoutASpriteFallsBackToSoftCircles) {
    ps->look = Look::Sprite;
    // No sprite was assigned, so this would draw nothing without the fallback.
    ps->Emit(3);
    DrawList list;
    ps->Draw(list, ps->transform()->localToWorldMatrix());
    EXPECT_GT(list.triangleCount(), 0);
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheLifetimeCurves) {
    ps->look = Look::Square;
    ps->startLifetime = {1.0f, 1.0f};
    ps->startSize = {1.0f, 1.0f};
    ps->colorOverLifetime = {Color::White(), Color{1.0f, 1.0f, 1.0f, 0.0f}};
    ps->sizeOverLifetime = {1.0f, 0.5f};
    // Multiplies with the colour curve. At 0.125 s the fade is half done and the curve is at
    // 0.875: 0.5 * 0.875 * 255 is about 112. From 0.25 s on the curve acts alone, giving 128 at
    // 0.5 s and 64 at 0.75 s.
    ps->fadeIn = 0.25f;
    ps->Emit(1);
    struct Sample {
        float seconds;
        float alpha;  // of the centre colour, 0..255
        float size;
    };
    float at = 0.0f;
    for (const Sample s :
         {Sample{0.125f, 112.0f, 0.9375f}, Sample{0.5f, 128.0f, 0.75f}, Sample{0.75f, 64.0f, 0.625f}}) {
        // Sample times count from the birth, so this runs just the difference to the previous
        // sample.
        Run(s.seconds - at);
        at = s.seconds;
        DrawList list;
        ps->Draw(list, ps->transform()->localToWorldMatrix());
        // The first vertex of a square carries the full centre colour, with alpha in the lowest
        // byte.
        const Vertex& inner = list.mesh().vertices[0];
        EXPECT_NEAR(static_cast<float>(inner.rgba & 0xFFu), s.alpha, 2.0f) << "at " << s.seconds;
        Bounds2 box;
        for (const Vertex& v : list.mesh().vertices) box.Encapsulate({v.x, v.y});
        // The size shrinks from 1 to 0.5 over the life: at 0.125 s it is 1 - 0.5 * 0.125 = 0.9375.
        EXPECT_NEAR(box.Size().x, s.size, 0.02f) << "at " << s.seconds;
    }
}

TEST_F(ParticleSystemTest, InvisibleParticlesDrawNothing) {
    ps->startColor = {Color::Clear(), Color::Clear()};
    ps->Emit(5);
    DrawList list;
    ps->Draw(list, ps->transform()->localToWorldMatrix());
    EXPECT_EQ(list.triangleCount(), 0);

    ps->Clear();
    // Back to the default colour, so that the zero size is now the sole reason for drawing
    // nothing. The list needs no clearing in between, as the first half left it empty.
    ps->startColor = {};
    ps->startSize = {0.0f, 0.0f};
    ps->Emit(5);
    ps->Draw(list, ps->transform()->localToWorldMatrix());
    EXPECT_EQ(list.triangleCount(), 0);
}

TEST_F(ParticleSystemTest, EmptyOrFarAwaySystemsAreCulled) {
    NullRenderer renderer;
    render->Render(renderer);
    EXPECT_EQ(render->stats().culled, 1);  // nothing alive yet

    ps->transform()->SetPosition({50.0f, 0.0f});
    // Alive but 50 units away from the camera, so it is culled for its position this time and not
    // for being empty.
    ps->Emit(10);
    render->Render(renderer);
    EXPECT_EQ(render->stats().culled, 1);
    EXPECT_EQ(render->stats().triangles, 0);

    // Moves the camera instead of the emitter: the same particles become visible without another
    // step.
    camera->transform()->SetPosition({50.0f, 0.0f});
    render->Render(renderer);
    EXPECT_EQ(render->stats().culled, 0);
    EXPECT_GT(render->stats().triangles, 0);
}

TEST_F(ParticleSystemTest, SimulatePrewarmsAtOnce) {
    ps->rateOverTime = 16.0f;
    ps->playOnAwake = true;
    // Runs a whole second within the call, with no scene step and no Play, and leaves the system
    // emitting. At 16 a second that makes 16 particles, or 15 if rounding holds the last one back.
    ps->Simulate(1.0f);
    EXPECT_TRUE(ps->isEmitting());
    // 1/30 s steps are not exact in floats: the last particle may be a hair from due.
    EXPECT_GE(ps->particleCount(), 15);
    EXPECT_LE(ps->particleCount(), 16);
}

}  // namespace
