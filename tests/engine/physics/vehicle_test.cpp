#include <cmath>

#include "tests/engine/physics/physics_fixture.h"


namespace lumo {
namespace {

class VehicleTest : public test::PhysicsTest {
protected:
    static constexpr float kCarLength = 4.2f;
    VehicleInput pedals;  // what the hook hands over
    int hookCalls = 0;
    Vehicle* car = nullptr;

    // Also stores the car in the fixture, where Pos and Yaw read it, so call this before either.
    // The collider's underside is 0.35 above the object's origin (0.75 - 0.8 / 2).
    Vehicle* MakeCar(Vec3 at = {0, 0.6f, 0}) {
        auto* go = GameObject::Create("car");
        go->SetTag("Player");
        go->transform()->SetPosition(at);
        auto* body = go->AddComponent<BoxCollider>();
        body->SetSize({1.8f, 0.8f, kCarLength});
        body->SetCenter({0, 0.75f, 0});
        go->AddComponent<Rigidbody>();
        car = go->AddComponent<Vehicle>();
        // The hook captures the fixture and reads pedals at each call, so a test can change them
        // between steps without installing it again.
        car->SetInputSource([this] {
            ++hookCalls;
            return pedals;
        });
        return car;
    }
    Vec3 Pos() const { return car->transform()->Position(); }
    // Heading in degrees: 0 along +z, 90 along +x, positive to the right. It wraps at 180, so
    // differences go through std::remainder: from 170 to -170 is -340, which becomes 20. Turns of
    // more than 180 degrees between two readings would come out with the wrong sign.
    float Yaw() const {
        Vec3 f = car->transform()->Forward();
        return std::atan2(f.x, f.z) * kRad2Deg;
    }
    // Runs whole frames of one physics step each for the given seconds.
    void Drive(float seconds) { Steps(int(std::lround(seconds * 50))); }
};

TEST_F(VehicleTest, AcceleratesBrakesAndTurnsFromHookInputs) {
    Ground(1000);
    MakeCar();
    Drive(1);  // settles on its springs and holds still without input
    EXPECT_EQ(car->GroundedWheelCount(), 4);
    EXPECT_NEAR(car->Body()->Mass(), 1200, 1e-3f);
    Vec3 parked = Pos();
    EXPECT_LT(car->SpeedKmh(), 0.5f);

    pedals.throttle = 1;
    Drive(1);
    EXPECT_GT(car->SpeedKmh(), 20) << "quick to start";
    Drive(3);
    EXPECT_GT(car->SpeedKmh(), 60);
    EXPECT_GT(car->Gear(), 1);  // the gearbox has shifted up
    EXPECT_GT(Pos().z - parked.z, 40);
    EXPECT_LT(std::fabs(Pos().x - parked.x), 0.5f);  // straight on
    Vec3 v = car->Body()->Velocity();
    // Speed is measured in the ground plane only, so bobbing on the springs doesn't count; 3.6
    // turns m/s into km/h.
    EXPECT_NEAR(car->SpeedKmh(), Vec3(v.x, 0, v.z).Length() * 3.6f, 0.5f);
    EXPECT_EQ(car->Input().throttle, 1.0f);  // copied unchanged

    pedals = {};
    pedals.brake = 1;
    int steps = 0;
    // The cap of 250 steps, 5 s, ends the loop if the brakes fail to stop the car, and the check
    // below then reports it. Stopping at 1 km/h also leaves the loop before the held brake starts
    // to reverse the car.
    while (car->SpeedKmh() > 1 && steps < 250) {
        Steps(1);
        ++steps;
    }
    EXPECT_LT(steps, 150) << "brakes stop the car from 60+ km/h within 3 s";

    // Holding brake at a standstill reverses.
    Drive(2);
    EXPECT_EQ(car->Gear(), -1);
    EXPECT_LT(car->ForwardSpeed(), -1);

    // Right and left turns.
    pedals = {};
    pedals.throttle = 0.6f;
    Drive(1);
    // Read after a second of throttle, which first has to undo the reversing, so only the steered
    // part is measured.
    float yaw = Yaw();
    pedals.steer = 1;
    Drive(2);
    float right = std::remainder(Yaw() - yaw, 360.0f);
    EXPECT_GT(right, 45);
    pedals.steer = -1;
    yaw = Yaw();
    Drive(2);
    EXPECT_LT(std::remainder(Yaw() - yaw, 360.0f), -45);
    EXPECT_GT(car->transform()->Up().y, 0.95f);  // flat through the turns
}

TEST_F(VehicleTest, IgnoresTheHookWhileControlIsDisabled) {
    Ground(1000);
    MakeCar();
    car->SetCanControl(false);
    pedals.throttle = 1;
    pedals.steer = 1;
    Drive(1);
    // Taken after a second of settling, so the drop onto the springs isn't counted as movement.
    Vec3 start = Pos();
    Drive(3);
    EXPECT_EQ(hookCalls, 0);
    EXPECT_LT(Vec3::Distance(Pos(), start), 0.05f);
    EXPECT_EQ(car->Input().throttle, 0.0f);

    car->SetCanControl(true);
    Drive(2);
    EXPECT_GT(hookCalls, 0);
    EXPECT_GT(car->SpeedKmh(), 20);
    // Disabled at speed: it takes no more input, coasts down and holds itself.
    car->SetCanControl(false);
    // The hook has already been called many times here, so the check is that the count stays the
    // same over the next 1000 steps.
    int calls = hookCalls;
    Drive(20);
    EXPECT_EQ(hookCalls, calls);
    EXPECT_LT(car->SpeedKmh(), 0.5f);
}

TEST_F(VehicleTest, HandbrakeStopsWithinAFewCarLengthsAndKeepsTheCarStraight) {
    Ground(1000);
    MakeCar();
    Drive(0.5f);
    pedals.throttle = 1;
    while (car->SpeedKmh() < 50) Steps(1);
    pedals = {};
    pedals.handbrake = 1;
    Vec3 from = Pos();
    float yaw = Yaw();
    Drive(5);
    EXPECT_LT(car->SpeedKmh(), 0.5f);
    // From 50 km/h, 13.9 m/s, stopping within 16.8 m needs an average deceleration of at least
    // about 5.7 m/s².
    EXPECT_LT(Vec3::Distance(Pos(), from), 4 * kCarLength);
    EXPECT_LT(std::fabs(std::remainder(Yaw() - yaw, 360.0f)), 10);
}

TEST_F(VehicleTest, StaysUprightInAFullLockTurnAtSpeedWithLessLock) {
    Ground(1000);
    MakeCar();
    Drive(0.5f);
    pedals.steer = 1;
    Drive(0.5f);
    EXPECT_NEAR(car->SteerAngle(), car->Settings().maxSteerAngle, 1e-3f);  // full lock standing
    // The wheels are straightened before the run-up, so the car reaches speed going straight and
    // the turn starts from zero lock.
    pedals.steer = 0;
    Drive(0.5f);
    pedals.throttle = 1;
    while (car->SpeedKmh() < 70) Steps(1);
    pedals.throttle = 0.5f;
    pedals.steer = 1;
    float lowestUp = 1;
    int airborne = 0;
    float mostLock = 0;
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        // Half a second was enough to reach full lock standing still, so a smaller peak over these
        // 25 steps comes from the speed and not from too short a wait.
        if (i < 25) mostLock = std::max(mostLock, car->SteerAngle());  // still near 70 km/h
        lowestUp = std::min(lowestUp, car->transform()->Up().y);
        // One lifted wheel is tolerated; fewer than three on the ground counts as airborne.
        if (car->GroundedWheelCount() < 3) ++airborne;
    }
    // Up().y is the cosine of the tilt, so 0.9 allows a lean of about 26 degrees.
    EXPECT_GT(lowestUp, 0.9f);
    EXPECT_EQ(airborne, 0);
    EXPECT_LT(mostLock, 0.6f * car->Settings().maxSteerAngle);  // the lock shrinks with speed
}

TEST_F(VehicleTest, KinematicPauseHoldsTheCarAndResumeStartsFromRest) {
    Ground(1000);
    MakeCar();
    Drive(0.5f);
    pedals.throttle = 1;
    Drive(2);
    car->Body()->SetIsKinematic(true);
    Vec3 held = Pos();
    Drive(1);
    // Exact equality, with the throttle still fully pressed: while kinematic, the car must not
    // creep at all.
    EXPECT_EQ(Pos(), held);
    // Cleared before the body turns dynamic again, so speed found afterwards could only be left
    // over from before the pause.
    pedals = {};
    car->Body()->SetIsKinematic(false);
    Drive(0.2f);
    EXPECT_LT(car->SpeedKmh(), 3);
}

TEST_F(VehicleTest, AStepSlidUnderOneSideOfAStandingCarLiftsThatSide) {
    // The wheels' ground is looked up afresh once the world changed: a kerb pushed under
    // the car's left wheels between two steps, then taken away again.
    Ground(1000);
    MakeCar();
    BoxCollider* kerb = Box("kerb", {-30, 0.1f, 0}, {1, 0.2f, 8});
    Drive(2);
    float level = Pos().y;
    kerb->transform()->SetPosition({-0.9f, 0.1f, 0});
    Drive(1);
    Vec3 right = car->transform()->Right();
    EXPECT_LT(right.y, -0.02f);  // the left side stands higher
    EXPECT_GT(Pos().y, level + 0.05f);
    kerb->transform()->SetPosition({-30, 0.1f, 0});
    Drive(5);
    EXPECT_NEAR(car->transform()->Right().y, 0.0f, 0.01f);
    EXPECT_NEAR(Pos().y, level, 0.02f);
}

TEST_F(VehicleTest, DeactivatedMovedAndReactivatedCarRestsAtItsNewPlaceAndDrivesOn) {
    Ground(1000);
    MakeCar();
    pedals.throttle = 1;
    Drive(2);
    car->gameObject()->SetActive(false);  // hidden during the wash
    Drive(1);
    car->transform()->SetPosition({50, 0.6f, -50});
    car->transform()->SetRotation(Quat::Euler(0, 90, 0));
    // The throttle was held throughout the inactive time; it is released before reactivation so
    // that the car can be checked at rest.
    pedals = {};
    car->gameObject()->SetActive(true);
    Drive(1);
    // The car's own height is used for the target, so only sideways drift counts and not where the
    // springs settle.
    EXPECT_LT(Vec3::Distance(Pos(), {50, Pos().y, -50}), 0.1f);
    EXPECT_LT(car->SpeedKmh(), 0.5f);  // it came back standing, not with its old speed
    pedals.throttle = 1;
    Drive(1);
    EXPECT_GT(Pos().x, 53);  // along its new heading, +x
}

// The same inputs give the same positions, bit for bit, run after run.
TEST_F(VehicleTest, TwoIdenticalRunsGiveIdenticalPositions) {
    auto run = [&] {
        Engine::Reset();
        hookCalls = 0;
        Ground(1000);
        // The crates start at heights 2 to 9 around z 30 in three columns, so they fall and
        // collide with each other. That puts contacts between bodies into the comparison as well
        // as the car.
        for (int i = 0; i < 8; ++i) Body("crate" + std::to_string(i), {float(i % 3) - 1, 2.0f + i, 30.0f + i * 0.3f});
        Trigger("zone", {0, 1, 60}, {8, 2, 8});
        MakeCar();
        std::vector<Vec3> trace;
        for (int i = 0; i < 400; ++i) {
            pedals = {};
            // Full throttle for 250 steps, coasting for 50, then braking for 100, while the
            // steering changes side every 60 steps.
            pedals.throttle = i < 250 ? 1.0f : 0.0f;
            pedals.steer = (i / 60) % 2 ? 0.4f : -0.3f;
            pedals.brake = i >= 300 ? 1.0f : 0.0f;
            Steps(1);
            if (i % 20 == 0) {
                trace.push_back(Pos());
                trace.push_back(GameObject::Find("crate3")->transform()->Position());
            }
        }
        return trace;
    };
    auto a = run();
    auto b = run();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "sample " << i;
    // Samples alternate car and crate, so the first entry is the car's first position and the
    // second to last its final one. Without this check two runs in which the car stood still would
    // pass too.
    EXPECT_GT(Vec3::Distance(a.front(), a[a.size() - 2]), 50);  // it did go somewhere
}

}  // namespace
}  // namespace lumo
