#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace lumo {
namespace {

using test::CallLog;

// Records contact begins as "owner.Hit(other,body)" and keeps the last record.
struct HitSpy : Component {
    CallLog* log;
    Collision last;
    explicit HitSpy(CallLog* l) : log(l) {}
    void OnCollisionEnter(const Collision& c) override {
        last = c;
        log->Add(gameObject()->name() + ".Hit(" + c.gameObject()->name() + "," +
                 (c.rigidbody ? c.rigidbody->gameObject()->name() : "-") + ")");
    }
};

class ContactTest : public test::PhysicsTest {
protected:
    CallLog log;
};

TEST_F(ContactTest, FallingBoxBeginsOnceWithItsImpactSpeedOnBothSides) {
    auto* ground = Ground();
    auto* groundSpy = ground->gameObject()->AddComponent<HitSpy>(&log);
    // The box's bottom falls 1.25 m: it meets the ground at sqrt(2 g h) = 4.95 m/s.
    Rigidbody* box = Body("box", {0, 1.75f, 0});
    auto* boxSpy = box->gameObject()->AddComponent<HitSpy>(&log);
    Steps(60);  // lands at about step 25, then rests
    EXPECT_EQ(log.Joined(), "ground.Hit(box,box),box.Hit(ground,-)");
    EXPECT_NEAR(boxSpy->last.impactSpeed, 4.95f, 0.25f);
    EXPECT_EQ(groundSpy->last.impactSpeed, boxSpy->last.impactSpeed);
    EXPECT_NEAR(boxSpy->last.normal.y, 1, 1e-3f);  // from the ground towards the box
    EXPECT_NEAR(groundSpy->last.normal.y, -1, 1e-3f);
    EXPECT_LT(boxSpy->last.relativeVelocity.y, -4.5f);  // the box was falling onto the ground
    EXPECT_NEAR(boxSpy->last.point.y, 0, 0.05f);

    // Resting and sliding are the same contact; disabling the collider ends it, and
    // enabled again on the ground it begins anew, at rest.
    box->SetVelocity({2, 0, 0});
    Steps(20);
    EXPECT_EQ(log.calls.size(), 2u);
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    box->GetComponent<BoxCollider>()->SetEnabled(true);
    box->SetVelocity({});
    Steps(3);
    ASSERT_EQ(log.calls.size(), 4u);
    EXPECT_LT(boxSpy->last.impactSpeed, 0.5f);
}

TEST_F(ContactTest, ChildColliderOfABodyTellsTheChildAndTheBodyWhichBodyHitThem) {
    Box("wall", {0, 0, 5}, {10, 10, 1})->gameObject()->AddComponent<HitSpy>(&log);
    auto* car = GameObject::Create("car");
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    car->AddComponent<HitSpy>(&log);
    auto* bumper = Box("bumper", {0, 0, 0.5f}, {1, 0.5f, 0.2f}, car->transform());
    bumper->gameObject()->AddComponent<HitSpy>(&log);
    Box("roof", {0, 1, -1.5f}, {1, 0.2f, 1}, car->transform());
    rb->SetVelocity({0, 0, 6});
    Steps(50);
    EXPECT_EQ(log.Joined(), "wall.Hit(bumper,car),bumper.Hit(wall,-),car.Hit(wall,-)");
    EXPECT_NEAR(car->GetComponent<HitSpy>()->last.impactSpeed, 6, 0.3f);
}

TEST_F(ContactTest, TwoStaticCollidersAndIgnoredLayersNeverBegin) {
    Ground()->gameObject()->AddComponent<HitSpy>(&log);
    Box("crate", {0, 0.25f, 0}, {1, 1, 1})->gameObject()->AddComponent<HitSpy>(&log);  // sunk in the ground
    Rigidbody* ghost = Body("ghost", {3, 1, 0});
    ghost->gameObject()->SetLayer(8);
    Physics::IgnoreLayerCollision(0, 8);
    Steps(60);
    EXPECT_EQ(log.Joined(), "");
}

}  // namespace
}  // namespace lumo
