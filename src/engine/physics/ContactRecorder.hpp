#pragma once

#include <box2d/b2_world_callbacks.h>

namespace engine {

class PhysicsWorld;

// Box2D's contact listener and filter. Begins and ends are only recorded, for the world to
// handle after the step, since nothing may change Box2D from inside these calls. Pairs are
// filtered by the world's layer matrix (Box2D's own category bits stop at 16 layers).
class ContactRecorder final : public b2ContactListener, public b2ContactFilter {
public:
    explicit ContactRecorder(PhysicsWorld& world) : world_(&world) {}

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

private:
    PhysicsWorld* world_;
};

}  // namespace engine
