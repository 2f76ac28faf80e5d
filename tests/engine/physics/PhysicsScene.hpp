/*
 * Gives the physics tests a scene with a world already in it, short builders for common bodies and
 * colliders, and a component that records contact callbacks as text. A test builds its objects,
 * calls Steps() to advance time, then reads the bodies or counts log entries. The builders set
 * fields after adding each component, so outside a build scope those are changes to a live object.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/EdgeCollider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace physics_test {

using namespace engine;

// Seconds per step, so Steps(50) is one second and a body at 1 unit per second covers 2 units in
// Steps(100).
constexpr float kStep = 0.02f;

// A scene with a physics world, stepped one fixed step per frame.
struct PhysicsScene {
    // Must stay declared before world: members are initialised in declaration order, and world is
    // obtained from the scene.
    Scene scene;
    PhysicsWorld* world;

    PhysicsScene() : world(scene.AddSystem<PhysicsWorld>()) {}

    void Steps(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kStep);
    }

    GameObject* Object(const std::string& name, Vector2 position, GameObject* parent = nullptr) {
        GameObject* go = scene.CreateObject(name, parent);
        // Relative to the parent when one is given, otherwise a world position.
        go->transform().SetLocalPosition(position);
        return go;
    }
    // A body with a box collider.
    Rigidbody2D* BoxBody(const std::string& name, Vector2 position, Vector2 size = {1, 1},
                         RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        GameObject* go = Object(name, position);
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        go->AddComponent<BoxCollider2D>()->size = size;
        return rb;
    }
    Rigidbody2D* Ball(const std::string& name, Vector2 position, float radius = 0.5f) {
        GameObject* go = Object(name, position);
        auto* rb = go->AddComponent<Rigidbody2D>();
        go->AddComponent<CircleCollider2D>()->radius = radius;
        return rb;
    }
    // A static box with no body of its own.
    BoxCollider2D* StaticBox(const std::string& name, Vector2 position, Vector2 size) {
        auto* box = Object(name, position)->AddComponent<BoxCollider2D>();
        box->size = size;
        return box;
    }
    EdgeCollider2D* Ground(float y = 0.0f, float halfWidth = 50.0f) {
        auto* edge = Object("ground", {0, y})->AddComponent<EdgeCollider2D>();
        edge->points = {{-halfWidth, 0}, {halfWidth, 0}};
        return edge;
    }
};

// Writes every contact callback it receives as "Call:otherObject".
class ContactLog : public Component {
public:
    // The log is borrowed, so the vector must outlive this component.
    explicit ContactLog(std::vector<std::string>* log) : log_(log) {}
    void OnTriggerEnter2D(Collider2D* other) override { Add("Enter", other); }
    void OnTriggerStay2D(Collider2D* other) override { Add("Stay", other); }
    void OnTriggerExit2D(Collider2D* other) override { Add("Exit", other); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        last = c;
        Add("Collision", c.collider);
    }
    Collision2D last;

private:
    void Add(const char* what, Collider2D* other) {
        // The receiver's own name comes first, as in "a.Enter:b", so several components can share
        // one log. A null collider is written as "null".
        log_->push_back(name() + "." + what + ":" + (other != nullptr ? other->name() : std::string("null")));
    }
    std::vector<std::string>* log_;
};

inline int Count(const std::vector<std::string>& log, const std::string& entry) {
    int n = 0;
    for (const auto& e : log) n += e == entry ? 1 : 0;
    return n;
}

}  // namespace physics_test
