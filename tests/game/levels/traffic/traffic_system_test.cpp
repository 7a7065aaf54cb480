// Traffic cars on the physics world: kinematic along their lanes, dynamic after a crash,
// back on a lane once the crash is over.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "engine/time/time.h"
#include "game/levels/traffic/traffic_system.h"
#include "tests/game/levels/traffic/lit_crossing.h"
#include "tests/support/engine_fixture.h"

namespace traffic {
namespace {

using lumo::GameObject;
using lumo::Vec2;
using lumo::Vec3;

class TrafficSystemTest : public lumo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TrafficSettings s;
        s.cars = 4;
        system = test::BuildLitCrossing(s);
    }
    TrafficSystem* system = nullptr;
};

TEST_F(TrafficSystemTest, DrivingCarsFollowTheirLanesAsKinematicBodies) {
    RunFor(3);
    for (int i = 0; i < 4; ++i) {
        const TrafficCar& c = system->Sim().Cars()[size_t(i)];
        GameObject* car = system->CarObject(i);
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(car->GetComponent<lumo::Rigidbody>()->IsKinematic());
        Vec3 p = car->transform()->Position();
        EXPECT_LT(Vec2::Distance({p.x, p.z}, c.pos), 0.5f) << i;
        EXPECT_NEAR(p.y, 0, 0.05f);
    }
}

TEST_F(TrafficSystemTest, AHitTurnsACarDynamicAndItComesBackAfterTheCrash) {
    RunFor(1);
    const TrafficCar& c = system->Sim().Cars()[0];
    Vec2 right{c.dir.y, -c.dir.x};
    // The player's car comes in from the side at 8 m/s.
    GameObject* player = GameObject::Create("PlayerCar");
    player->SetTag("Player");
    Vec2 at = c.pos + c.dir * (c.speed * 0.3f) + right * 4.0f;
    player->transform()->SetPosition({at.x, 0.9f, at.y});
    player->transform()->SetRotation(lumo::Quat::AngleAxis(std::atan2(c.dir.x, c.dir.y) * lumo::kRad2Deg, {0, 1, 0}));
    player->AddComponent<lumo::BoxCollider>()->SetSize({1.8f, 1.2f, 4.4f});
    auto* body = player->AddComponent<lumo::Rigidbody>();
    body->SetMass(1200);
    Frames(1);
    body->SetVelocity({-right.x * 8, 0, -right.y * 8});
    RunFor(1.0);
    ASSERT_TRUE(system->IsCrashed(0));
    lumo::Rigidbody* hit = system->CarObject(0)->GetComponent<lumo::Rigidbody>();
    EXPECT_FALSE(hit->IsKinematic());
    // The blow moved it sideways, off its lane.
    Vec3 p = system->CarObject(0)->transform()->Position();
    EXPECT_GT(std::fabs(Vec2::Dot(Vec2{p.x, p.z} - c.pos, right)), 0.3f);
    // At rest (and with no camera to see it go) it is put back on a lane.
    GameObject::Destroy(player);
    RunFor(8);
    EXPECT_FALSE(system->IsCrashed(0));
    EXPECT_TRUE(hit->IsKinematic());
    EXPECT_GE(system->Respawns(), 1);
}

}  // namespace
}  // namespace traffic
