// One physics step of a race-sized scene: three 200-unit ground chains (one per round,
// 20 units apart), six riders of fourteen hinged bodies each, and 100 bullet projectiles.

#include <benchmark/benchmark.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/EdgeCollider2D.hpp"
#include "engine/physics/HingeJoint2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr int kRounds = 3;
constexpr float kRoundSpacing = 20.0f;
constexpr float kGroundLength = 200.0f;
constexpr int kRiders = 6;
constexpr int kProjectiles = 100;
constexpr int kResetEvery = 600;  // steps, before the riders run off the end

enum Layer { kGround = 8, kRider = 9, kRagdoll = 10, kProjectile = 11 };

struct RaceScene {
    // A rider's bodies are children of a root without one, so a rider is put back on the
    // track body by body, where each started.
    struct PartStart {
        Rigidbody2D* body;
        Vector2 position;
        float rotation;
    };
    Scene scene;
    PhysicsWorld* world = nullptr;
    std::vector<GameObject*> riders;
    std::vector<PartStart> partStarts;
    std::vector<Rigidbody2D*> projectiles;
    int steps = 0;

    RaceScene() {
        world = scene.AddSystem<PhysicsWorld>();
        world->SetLayerName(kGround, "Ground");
        world->SetLayerName(kRider, "Rider");
        world->SetLayerName(kRagdoll, "Ragdoll");
        world->SetLayerName(kProjectile, "Projectile");
        world->SetLayerCollision(kRagdoll, kRider, false);
        world->SetLayerCollision(kRagdoll, kRagdoll, false);
        world->SetLayerCollision(kProjectile, kProjectile, false);
        for (int r = 0; r < kRounds; ++r) MakeGround(-kRoundSpacing * static_cast<float>(r));
        for (int i = 0; i < kRiders; ++i) {
            const float y = -kRoundSpacing * static_cast<float>(i % kRounds) + 1.5f;
            MakeRider(i, {5.0f + 4.0f * static_cast<float>(i / kRounds), y, 0.0f});
        }
        for (int i = 0; i < kProjectiles; ++i) MakeProjectile(i);
        for (GameObject* rider : riders) {
            for (Rigidbody2D* rb : rider->GetComponentsInChildren<Rigidbody2D>())
                partStarts.push_back({rb, rb->position(), rb->rotation()});
        }
    }

    // Riders whose bike is no longer above its round's ground (fallen through or off an end).
    int FallenRiders() const {
        int fallen = 0;
        for (size_t i = 0; i < riders.size(); ++i) {
            const Vector2 p = riders[i]->transform().GetChild(0)->position().xy();
            const float ground = -kRoundSpacing * static_cast<float>(i % kRounds);
            if (p.y < ground - 2.0f || p.x < 0.0f || p.x > kGroundLength) ++fallen;
        }
        return fallen;
    }

    void MakeGround(float y) {
        GameObject* go = scene.CreateObject("ground");
        go->layer = kGround;
        go->transform().SetPosition({0, y, 0});
        auto* edge = go->AddComponent<EdgeCollider2D>();
        edge->points.clear();
        for (float x = 0.0f; x <= kGroundLength; x += 1.0f) {
            edge->points.push_back({x, 0.6f * std::sin(x * 0.21f) + 0.3f * std::sin(x * 0.73f)});
        }
    }

    Rigidbody2D* Part(GameObject* root, const std::string& name, Vector2 local, int layer, Vector2 box,
                      float radius = 0.0f) {
        GameObject* go = scene.CreateObject(name, root);
        go->layer = layer;
        go->transform().SetLocalPosition(local);
        auto* rb = go->AddComponent<Rigidbody2D>();
        if (radius > 0.0f) {
            go->AddComponent<CircleCollider2D>()->radius = radius;
        } else {
            go->AddComponent<BoxCollider2D>()->size = box;
        }
        return rb;
    }

    static HingeJoint2D* Hinge(Rigidbody2D* on, Rigidbody2D* to, Vector2 anchor) {
        auto* h = on->gameObject()->AddComponent<HingeJoint2D>();
        h->anchor = anchor;
        h->SetConnectedBody(to);
        return h;
    }

    void MakeRider(int index, Vector3 start) {
        Scene::BuildScope scope(scene);
        GameObject* root = scene.CreateObject("rider" + std::to_string(index));
        root->transform().SetPosition(start);
        riders.push_back(root);

        Rigidbody2D* bike = Part(root, "bike", {0, 0.5f}, kRider, {1.6f, 0.4f});
        for (const float x : {-0.7f, 0.7f}) {
            Rigidbody2D* wheel = Part(root, "wheel", {x, 0.0f}, kRider, {}, 0.35f);
            wheel->GetComponent<CircleCollider2D>()->friction = 0.9f;
            HingeJoint2D* axle = Hinge(wheel, bike, {0, 0});
            axle->useMotor = true;
            axle->motorSpeed = -540.0f;
            axle->maxMotorTorque = 40.0f;
        }
        // Ten small ragdoll boxes and a head, chained up from the seat.
        Rigidbody2D* torso = Part(root, "torso", {0, 1.1f}, kRagdoll, {0.25f, 0.6f});
        Hinge(torso, bike, {0, -0.3f})->useLimits = true;
        Rigidbody2D* head = Part(root, "head", {0, 1.6f}, kRagdoll, {}, 0.15f);
        Hinge(head, torso, {0, -0.15f});
        const Vector2 limbs[] = {{0.2f, 1.2f}, {0.4f, 1.1f},    {-0.2f, 1.2f}, {-0.4f, 1.1f}, {0.15f, 0.75f},
                                 {0.3f, 0.5f}, {-0.15f, 0.75f}, {-0.3f, 0.5f}, {0.5f, 1.0f}};
        Rigidbody2D* previous = torso;
        for (int i = 0; i < 9; ++i) {
            Rigidbody2D* limb = Part(root, "limb" + std::to_string(i), limbs[i], kRagdoll, {0.12f, 0.3f});
            // Upper limbs hang off the torso, lower ones off the limb before them.
            Rigidbody2D* parent = i % 2 == 0 ? torso : previous;
            HingeJoint2D* joint = Hinge(limb, parent, {0, 0.12f});
            joint->useLimits = true;
            joint->lowerAngle = -60.0f;
            joint->upperAngle = 60.0f;
            previous = limb;
        }
    }

    void MakeProjectile(int index) {
        GameObject* go = scene.CreateObject("bullet" + std::to_string(index));
        go->layer = kProjectile;
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->isBullet = true;
        rb->gravityScale = 0.2f;
        go->AddComponent<CircleCollider2D>()->radius = 0.05f;
        projectiles.push_back(rb);
        Launch(index);
    }

    void Launch(int index) {
        Rigidbody2D* rb = projectiles[static_cast<size_t>(index)];
        const float round = static_cast<float>(index % kRounds);
        const float x = 2.0f + static_cast<float>((index * 37 + steps) % 180);
        const float y = -kRoundSpacing * round + 2.0f + static_cast<float>(index % 5) * 0.5f;
        rb->SetPosition({x, y});
        rb->SetVelocity({index % 2 == 0 ? 25.0f : -25.0f, 1.0f});
    }

    // Straight on the world, or through a whole scene frame of one fixed step (which adds
    // the components' FixedUpdate and the interpolation snapshots).
    void Step(bool throughScene = false) {
        if (throughScene) {
            scene.Frame(kStep);
        } else {
            world->FixedStep(kStep);
        }
        ++steps;
        // Spent projectiles (stopped, or off the track) fire again, one per step, the way
        // weapons keep about a hundred alive in a race.
        const int next = steps % kProjectiles;
        const Rigidbody2D* shot = projectiles[static_cast<size_t>(next)];
        const Vector2 p = shot->position();
        if (shot->velocity().SqrMagnitude() < 25.0f || p.x < 0.0f || p.x > kGroundLength) Launch(next);
        if (steps % kResetEvery != 0) return;
        for (const PartStart& part : partStarts) {
            part.body->SetPosition(part.position);
            part.body->SetRotation(part.rotation);
            part.body->SetVelocity({0, 0});
            part.body->SetAngularVelocity(0.0f);
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    auto race = std::make_unique<RaceScene>();
    for (int i = 0; i < 100; ++i) race->Step();  // settle, and let buffers reach size
    for (auto _ : state) race->Step();
    state.counters["bodies"] = static_cast<double>(race->world->box2d().GetBodyCount());
    state.counters["joints"] = static_cast<double>(race->world->box2d().GetJointCount());
    // Stays 0 however long the run: the reset puts every rider back on the track.
    state.counters["fallen"] = race->FallenRiders();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The same through the scene's frame, one fixed step per frame.
void BM_SceneFrameOneStep(benchmark::State& state) {
    auto race = std::make_unique<RaceScene>();
    for (int i = 0; i < 100; ++i) race->Step(true);
    for (auto _ : state) race->Step(true);
    state.counters["fallen"] = race->FallenRiders();
}
BENCHMARK(BM_SceneFrameOneStep)->Unit(benchmark::kMicrosecond);

}  // namespace
