/*
 * Passes Box2D's contact callbacks on to the world, which queues begins and ends and answers the
 * layer question.
 */
#include "engine/physics/ContactRecorder.hpp"

#include "engine/physics/Box2DMath.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

void ContactRecorder::BeginContact(b2Contact* contact) { world_->Record(contact, true); }

void ContactRecorder::EndContact(b2Contact* contact) { world_->Record(contact, false); }

bool ContactRecorder::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const Collider2D* a = ColliderOf(fixtureA);
    const Collider2D* b = ColliderOf(fixtureB);
    // A pair with a fixture that no collider owns skips the layer matrix and collides.
    if (a == nullptr || b == nullptr) return true;
    return world_->GetLayerCollision(a->layer(), b->layer());
}

}  // namespace engine
