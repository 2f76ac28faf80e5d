#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "PhysicsScene.hpp"
#include "engine/physics/HingeJoint2D.hpp"

using namespace physics_test;

namespace {

// A cart with a box riding on top of it and a ball hinged to that box, as a rider's
// figure sits on a bike: the box carried, the ball a limb hanging from it.
struct CartScene : PhysicsScene {
    Rigidbody2D* cart;
    Rigidbody2D* box;
    Rigidbody2D* ball;
    HingeJoint2D* elbow;
    std::vector<std::string> log;

    CartScene() {
        Ground();
        Scene::BuildScope scope(scene);
        cart = BoxBody("cart", {0, 0.5f}, {2, 1});
        box = BoxBody("box", {0.5f, 1.5f}, {0.5f, 1});
        box->gameObject()->AddComponent<ContactLog>(&log);
        ball = Ball("ball", {0.5f, 2.5f}, 0.2f);
        elbow = ball->gameObject()->AddComponent<HingeJoint2D>();
        elbow->anchor = {0, -0.5f};
        elbow->SetConnectedBody(box);
    }
    // Where a body sits in the cart's frame.
    Vector2 OnCart(const Rigidbody2D* body) const {
        return cart->transform()->InverseTransformPoint(body->transform()->position()).xy();
    }
    int b2Bodies() {
        int n = 0;
        for (b2Body* b = world->box2d().GetBodyList(); b != nullptr; b = b->GetNext())
            n += b->IsEnabled() ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST(Carry, ACarriedBodyRidesAsOnePieceWithItsCarrierAndCostsNoBodyOfItsOwn) {
    CartScene s;
    s.Steps(30);
    const int before = s.b2Bodies();
    const float cartMass = s.cart->mass();
    const float boxMass = s.box->mass();
    const Vector2 seat = s.OnCart(s.box);
    const float seatAngle = Mathf::DeltaAngle(s.cart->rotation(), s.box->rotation());
    s.box->SetCarrier(s.cart);
    s.ball->SetCarrier(s.cart);
    ASSERT_TRUE(s.box->isCarried());
    EXPECT_EQ(s.b2Bodies(), before - 2);
    EXPECT_FALSE(s.elbow->isJointActive());  // both ends on the cart: nothing to hold
    EXPECT_NEAR(s.cart->mass(), cartMass + boxMass + s.ball->mass(), 1e-4f);
    EXPECT_NEAR(s.box->mass(), boxMass, 1e-6f);

    // Pushed and turned, the cart takes the box along exactly.
    s.cart->SetVelocity({4, 6});
    s.cart->SetAngularVelocity(90.0f);
    for (int i = 0; i < 20; ++i) {
        s.Steps(1);
        EXPECT_NEAR(Vector2::Distance(s.OnCart(s.box), seat), 0.0f, 1e-3f);
        EXPECT_NEAR(Vector2::Distance(s.box->position(), s.box->transform()->position().xy()), 0.0f, 1e-4f);
    }
    EXPECT_NEAR(Mathf::DeltaAngle(s.cart->rotation(), s.box->rotation()), seatAngle, 1e-3f);
    EXPECT_NEAR(Vector2::Distance(s.box->velocity(), s.cart->GetPointVelocity(s.box->worldCenterOfMass())),
                0.0f, 1e-4f);
    // Setting its own motion does nothing; a push on it pushes the cart where it sits.
    s.box->SetVelocity({100, 0});
    EXPECT_NEAR(s.box->velocity().x, s.cart->GetPointVelocity(s.box->worldCenterOfMass()).x, 1e-4f);
    const Vector2 v0 = s.cart->velocity();
    s.box->AddForce({0, s.cart->mass()}, ForceMode2D::Impulse);
    EXPECT_NEAR(s.cart->velocity().y - v0.y, 1.0f, 1e-3f);
}

TEST(Carry, CarriedCollidersTouchForTheirOwnObjectOnTheCarriersBody) {
    CartScene s;
    s.Steps(30);
    s.box->SetCarrier(s.cart);
    s.ball->SetCarrier(s.cart);
    auto* wall = s.StaticBox("wall", {3.5f, 1.6f}, {1, 1});  // only the box is tall enough to meet it
    s.cart->SetVelocity({5, 0});
    s.Steps(60);
    EXPECT_EQ(Count(s.log, "box.Collision:wall"), 1);
    EXPECT_TRUE(s.box->IsTouchingLayers());
    // The wall stopped the cart by its load, which rests against the wall's face (the cart
    // itself passes under it).
    EXPECT_NEAR(s.box->position().x + 0.25f, wall->transform()->position().x - 0.5f, 0.05f);
    EXPECT_NEAR(s.cart->velocity().x, 0.0f, 0.05f);
    const Vector2 above = s.ball->position() + Vector2{0, 2};
    RaycastHit2D hit = s.world->Raycast(above, {0, -1}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.rigidbody, s.ball);  // found on the cart, reported as the ball's
}

TEST(Carry, LetGoItFallsFromWhereItRodeMovingAsItRodeAndItsHingesHoldAgain) {
    CartScene s;
    s.Steps(30);
    s.box->SetCarrier(s.cart);
    s.ball->SetCarrier(s.cart);
    s.world->SetGravity({0, 0});
    s.cart->SetVelocity({3, 0});
    s.cart->SetAngularVelocity(45.0f);
    s.Steps(10);
    const Vector2 at = s.box->position();
    const Vector2 moving = s.box->velocity();
    const float cartMass = s.cart->mass();
    s.box->SetCarrier(nullptr);
    s.ball->SetCarrier(nullptr);
    EXPECT_FALSE(s.box->isCarried());
    EXPECT_NEAR(Vector2::Distance(s.box->position(), at), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector2::Distance(s.box->velocity(), moving), 0.0f, 1e-3f);
    EXPECT_NEAR(s.cart->mass(), cartMass - s.box->mass() - s.ball->mass(), 1e-3f);
    // The elbow is made afresh where the two parts are: it pins the ball to the box's top.
    ASSERT_TRUE(s.elbow->isJointActive());
    s.box->AddForce({0, 3}, ForceMode2D::Impulse);
    s.Steps(30);
    const Vector2 pin = s.box->transform()->TransformPoint({0, 0.5f}).xy();
    EXPECT_NEAR(Vector2::Distance(s.ball->transform()->TransformPoint(s.elbow->anchor).xy(), pin), 0.0f,
                0.02f);
    EXPECT_GT(Vector2::Distance(s.OnCart(s.box), {0.5f, 1.0f}), 0.5f);  // off the cart now
}

TEST(Carry, AHingeFromACarriedBodyHoldsOnToItsCarrier) {
    CartScene s;
    s.Steps(30);
    s.box->SetCarrier(s.cart);  // the ball stays a body of its own, hanging from the box
    ASSERT_TRUE(s.elbow->isJointActive());
    s.cart->SetVelocity({4, 0});
    s.Steps(40);
    const Vector2 pin = s.box->transform()->TransformPoint({0, 0.5f}).xy();
    EXPECT_NEAR(Vector2::Distance(s.ball->transform()->TransformPoint(s.elbow->anchor).xy(), pin), 0.0f,
                0.02f);
    EXPECT_GT(s.ball->position().x, 2.0f);  // dragged along with the cart
}

TEST(Carry, MovingACarriedTransformCarriesItThereAndAGoneCarrierLetsGoFirst) {
    CartScene s;
    s.Steps(30);
    s.box->SetCarrier(s.cart);
    s.box->transform()->SetPosition({-0.5f, 1.5f, 0});
    s.cart->SetVelocity({2, 0});
    s.Steps(10);
    EXPECT_NEAR(s.OnCart(s.box).x, -0.5f, 1e-3f);
    // A body that carries cannot be carried, and a body never carries itself.
    s.cart->SetCarrier(s.ball);
    EXPECT_FALSE(s.cart->isCarried());
    s.ball->SetCarrier(s.ball);
    EXPECT_FALSE(s.ball->isCarried());
    // Carried by a carried body, it rides on that one's carrier.
    s.ball->SetCarrier(s.box);
    EXPECT_EQ(s.ball->carrier(), s.cart);
    s.scene.DestroyImmediate(s.cart->gameObject());
    EXPECT_FALSE(s.box->isCarried());
    EXPECT_TRUE(s.box->isSimulating());
    const float y = s.box->position().y;
    s.Steps(10);
    EXPECT_LT(s.box->position().y, y);  // falling on its own
}
