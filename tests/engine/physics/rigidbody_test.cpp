#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace lumo {
namespace {

using test::PhysicsTest;

TEST_F(PhysicsTest, DragSlowsAFreeBodyLikeTheUsualEngines) {
    // Linear and angular alike: v *= 1 / (1 + drag * dt) each 1/50 s step, so after one second v0 / (1 + drag / 50)^50.
    struct Case {
        float drag;
        float expected;
    };
    for (Case c : {Case{3.0f, 10.0f * std::pow(1.0f / 1.06f, 50.0f)}, Case{0.05f, 10.0f * std::pow(1.0f / 1.001f, 50.0f)},
                   Case{0.0f, 10.0f}}) {
        SCOPED_TRACE(c.drag);
        Engine::Reset();
        Rigidbody* rb = Body("puck", {0, 5, 0});
        rb->SetUseGravity(false);
        rb->SetDrag(c.drag);
        rb->SetAngularDrag(c.drag);
        rb->SetVelocity({10, 0, 0});
        rb->SetAngularVelocity({0, 1, 0});  // a cube spinning about one axis: no wobble
        Steps(50);
        EXPECT_NEAR(rb->Velocity().Length(), c.expected, 1e-3f);
        EXPECT_NEAR(rb->AngularVelocity().Length(), c.expected / 10, 1e-4f);
        EXPECT_NEAR(rb->transform()->Position().y, 5.0f, 1e-4f);
    }
    // Drag 3 leaves about 5 % after one second; drag 0.05 about 95 %.
}

TEST_F(PhysicsTest, FallingBodyWritesItsPoseToTheTransformAndLandsOnStaticGround) {
    Ground();
    Rigidbody* rb = Body("crate", {0, 3, 0});
    Steps(10);  // 0.2 s: about 0.5 * 9.81 * 0.04 = 0.196 fallen
    EXPECT_NEAR(rb->transform()->Position().y, 3.0f - 0.5f * 9.81f * 0.2f * 0.2f, 0.03f);
    EXPECT_LT(rb->Velocity().y, -1.5f);
    Steps(150);
    EXPECT_NEAR(rb->transform()->Position().y, 0.5f, 0.03f);  // resting on the ground's top at y 0
    EXPECT_NEAR(rb->Velocity().Length(), 0.0f, 0.05f);
}

TEST_F(PhysicsTest, KinematicToggleStopsTheBodyAndDynamicAgainStartsFromRest) {
    Ground();
    Rigidbody* rb = Body("car", {0, 10, 0});
    Steps(25);
    ASSERT_LT(rb->Velocity().y, -3.0f);
    rb->SetIsKinematic(true);
    float held = rb->transform()->Position().y;
    Steps(25);
    EXPECT_FLOAT_EQ(rb->transform()->Position().y, held);
    // A kinematic body follows its Transform, and queries see it there.
    rb->transform()->SetPosition({5, 4, 0});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{5, 20, 0}, {0, -1, 0}}, &hit));
    EXPECT_EQ(hit.collider->gameObject(), rb->gameObject());
    EXPECT_NEAR(hit.point.y, 4.5f, 1e-3f);
    // Back to dynamic: it falls from rest, not with the speed it had before.
    rb->SetIsKinematic(false);
    EXPECT_EQ(rb->Velocity(), Vec3{});
    Steps(5);  // 0.1 s from rest: about -0.98 m/s, not the -5 it had
    EXPECT_NEAR(rb->Velocity().y, -9.81f * 0.1f, 0.05f);
    EXPECT_NEAR(rb->transform()->Position().x, 5.0f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicMovePositionPushesDynamicBodiesAndTransformJumpsTeleport) {
    Ground();
    Rigidbody* pusher = Body("pusher", {0, 0.5f, 0});
    pusher->SetIsKinematic(true);
    Rigidbody* crate = Body("crate", {1.5f, 0.5f, 0});
    Steps(5);
    for (int i = 0; i < 50; ++i) {
        pusher->MovePosition(pusher->Position() + Vec3{0.05f, 0, 0});  // 2.5 m/s
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform()->Position().x, 2.5f, 1e-3f);
    EXPECT_GT(crate->transform()->Position().x, 3.0f - 0.05f);  // shoved ahead of the pusher

    // Setting a dynamic body's Transform teleports it and keeps its velocity.
    crate->SetVelocity({0, 0, 0});
    crate->transform()->SetPosition({-20, 0.5f, 0});
    Steps(1);
    EXPECT_NEAR(crate->transform()->Position().x, -20.0f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicPusherMeetingSeveralRestingBodiesAtOnceShovesEach) {
    // A wide kinematic blade that stood still long enough to count as fixed, then sweeps
    // into three crates asleep side by side (and a fourth out of its way).
    Ground();
    Rigidbody* blade = Body("blade", {0, 0.5f, 0}, {7, 1, 0.5f});
    blade->SetIsKinematic(true);
    std::vector<Rigidbody*> crates;
    for (int i = 0; i < 3; ++i) crates.push_back(Body("crate" + std::to_string(i), {-2.2f + 2.2f * float(i), 0.5f, 1.5f}));
    Rigidbody* aside = Body("aside", {10, 0.5f, 1.5f});
    Steps(200);
    for (Rigidbody* c : crates) ASSERT_TRUE(c->IsSleeping());
    for (int i = 0; i < 50; ++i) {
        blade->MovePosition(blade->Position() + Vec3{0, 0, 0.05f});
        Steps(1);
    }
    for (Rigidbody* c : crates) EXPECT_GT(c->transform()->Position().z, 2.5f + 0.75f - 0.05f) << c->gameObject()->name();
    EXPECT_NEAR(aside->transform()->Position().z, 1.5f, 1e-3f);
}

TEST_F(PhysicsTest, ForceModesScaleWithMassAsExpected) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one step, for 10 units on a 2 kg body
    };
    for (Case c : {Case{ForceMode::Force, 10.0f / 2 * 0.02f}, Case{ForceMode::Acceleration, 10.0f * 0.02f},
                   Case{ForceMode::Impulse, 10.0f / 2}, Case{ForceMode::VelocityChange, 10.0f}}) {
        SCOPED_TRACE(int(c.mode));
        Engine::Reset();
        Rigidbody* rb = Body("b", {0, 5, 0});
        rb->SetUseGravity(false);
        rb->SetMass(2);
        rb->AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->Velocity().x, c.expectedSpeed, 1e-4f);
    }
}

TEST_F(PhysicsTest, ChildCollidersMoveWithTheirBodyAndTimeScaleZeroFreezesIt) {
    Ground();
    auto* root = GameObject::Create("cart");
    root->transform()->SetPosition({0, 3, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    auto* child = Box("wheelbox", {2, 3, 0}, {1, 1, 1}, root->transform());
    EXPECT_EQ(child->AttachedRigidbody(), rb);
    Steps(200);
    // The child rests on the ground too: the compound spans x in -0.5 .. 2.5.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{2, 5, 0}, {0, -1, 0}}, &hit));
    EXPECT_EQ(hit.collider, child);
    EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);

    Time::SetTimeScale(0);
    rb->SetVelocity({0, 5, 0});
    Vec3 before = root->transform()->Position();
    Steps(20);
    EXPECT_EQ(root->transform()->Position(), before);
    Time::SetTimeScale(1);
}

TEST_F(PhysicsTest, AddingOrRemovingARigidbodyTurnsItsCollidersDynamicOrStatic) {
    Ground();
    BoxCollider* box = Box("crate", {0, 5, 0}, {1, 1, 1});
    Steps(10);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    EXPECT_EQ(box->transform()->Position().y, 5.0f);  // static geometry stays put
    auto* rb = box->gameObject()->AddComponent<Rigidbody>();
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    Steps(10);
    EXPECT_LT(box->transform()->Position().y, 4.9f);
    GameObject::Destroy(rb);
    Steps(1);
    float y = box->transform()->Position().y;
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    Steps(20);
    EXPECT_EQ(box->transform()->Position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 10, 0}, {0, -1, 0}}, &hit));
    EXPECT_EQ(hit.collider, box);
    // Static again, it follows its Transform again.
    box->transform()->SetPosition({3, 2, 0});
    ASSERT_TRUE(Physics::Raycast(Ray{{3, 10, 0}, {0, -1, 0}}, &hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

// A drawn frame shows a moving body the frame's share of a step past its state before the
// last step, moves its followers by as much, and puts everything back bit for bit; a body
// the game moved since the step, or one standing still, is drawn where it is.
using test::PhysicsTest;

TEST_F(PhysicsTest, DrawnFramesShowBodiesBetweenTheirLastTwoStatesAndChangeNothing) {
    Rigidbody* rb = Body("puck", {0, 5, 0});
    rb->SetUseGravity(false);
    rb->SetVelocity({10, 0, 0});
    rb->SetAngularVelocity({0, 2, 0});
    Rigidbody* still = Body("still", {5, 5, 5});
    still->SetUseGravity(false);
    GameObject* camera = GameObject::Create("camera");
    camera->transform()->SetPosition({-6, 7, 0});
    rb->AddDrawnFollower(camera->transform());
    Steps(3);
    Engine::Step(0.3 / 50);  // no step: the frame lies 0.3 of a step past the last one
    const Vec3 at = rb->transform()->Position(), cam = camera->transform()->Position();
    const Quat turn = rb->transform()->LocalRotation(), stillTurn = still->transform()->LocalRotation();
    ASSERT_NEAR(Engine::FixedStepShare(), 0.3f, 1e-4f);

    Engine::BeginDraw();
    // A step is 0.2 m at 10 m/s: drawn 0.7 of a step behind the simulated state.
    EXPECT_NEAR(rb->transform()->Position().x, at.x - 0.14f, 1e-3f);
    EXPECT_NEAR(camera->transform()->Position().x, cam.x - 0.14f, 1e-3f);
    EXPECT_NEAR(camera->transform()->Position().y, cam.y, 1e-5f);
    EXPECT_NEAR(Quat::Angle(rb->transform()->Rotation(), turn), 2 * 0.7f / 50 * kRad2Deg, 0.05f);
    EXPECT_EQ(still->transform()->Position(), Vec3(5, 5, 5));
    Engine::EndDraw();
    EXPECT_EQ(rb->transform()->Position(), at);
    EXPECT_EQ(camera->transform()->Position(), cam);
    const Quat back = rb->transform()->LocalRotation();
    EXPECT_TRUE(back.x == turn.x && back.y == turn.y && back.z == turn.z && back.w == turn.w);
    EXPECT_TRUE(still->transform()->LocalRotation().w == stillTurn.w);

    // Moved by the game after the step: drawn where the game put it.
    rb->transform()->SetPosition({20, 5, 0});
    Engine::BeginDraw();
    EXPECT_EQ(rb->transform()->Position(), Vec3(20, 5, 0));
    Engine::EndDraw();
    // The next step goes on from there as if nothing had been drawn.
    Steps(1);
    EXPECT_NEAR(rb->transform()->Position().x, 20.2f, 1e-3f);
}

}  // namespace
}  // namespace lumo
