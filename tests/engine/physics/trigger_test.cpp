/*
 * Drives boxes, spheres and a character controller through trigger volumes and checks which enter,
 * stay and exit calls arrive, in what order and at which step. Spy components on both sides append
 * one line per call to a shared log, stamped from the fixture's step counter, and the tests
 * compare that log with exact text. The expected text therefore depends on three things: the start
 * position, the 0.1 m moved per step, and the order in which components were added. Calls made
 * between two runs carry the number of the step that ran last.
 */
#include "tests/engine/physics/physics_fixture.h"

namespace lumo {
namespace {

using test::CallLog;

// Records trigger calls as "owner.Enter(other)@step".
struct TriggerSpy : Component {
    CallLog* log;
    // Points at the fixture's counter and is read when a call arrives, so a spy added before the
    // first step still stamps later calls correctly.
    const int* step;
    explicit TriggerSpy(CallLog* l, const int* s) : log(l), step(s) {}
    void Add(const char* what, Collider* other) {
        log->Add(gameObject()->name() + "." + what + "(" + other->gameObject()->name() + ")@" + std::to_string(*step));
    }
    void OnTriggerEnter(Collider* o) override { Add("Enter", o); }
    void OnTriggerStay(Collider* o) override { Add("Stay", o); }
    void OnTriggerExit(Collider* o) override { Add("Exit", o); }
};

class TriggerTest : public test::PhysicsTest {
protected:
    CallLog log;
    int step = 0;
    void Run(int n, const std::function<void()>& each = nullptr) {
        for (int i = 0; i < n; ++i) {
            // Counts before stepping, so the first step is 1 and calls made during a step carry
            // that step's own number.
            ++step;
            if (each) each();
            Steps(1);
        }
    }
    // Zone: a 2 x 2 x 2 trigger at the origin. Car: a 1 m kinematic box that moves 0.1 m
    // along x per step from x = -3.05, so it overlaps from step 16 (x -1.45) to step 45.
    BoxCollider* zone = nullptr;
    Rigidbody* car = nullptr;
    void MakeZoneAndCar() {
        zone = Trigger("zone", {0, 0, 0}, {2, 2, 2});
        zone->gameObject()->AddComponent<TriggerSpy>(&log, &step);
        car = Body("car", {-3.05f, 0, 0});
        car->gameObject()->SetTag("Player");
        car->SetIsKinematic(true);
        car->gameObject()->AddComponent<TriggerSpy>(&log, &step);
    }
    // The target builds on the current position, so this has to be called once before each step to
    // keep the car at 0.1 m per step.
    void Drive() { car->MovePosition(car->Position() + Vec3{0.1f, 0, 0}); }
    // Matches only at the start of an entry: "zone." counts what the zone heard, not
    // "car.Enter(zone)".
    int Count(const std::string& prefix) const {
        int n = 0;
        for (auto& c : log.calls)
            if (c.rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

TEST_F(TriggerTest, EnterStayExitReachBothObjectsOncePerStep) {
    MakeZoneAndCar();
    Run(60, [&] { Drive(); });
    // 29 stays (steps 17..45) on each side, one enter and one exit each.
    ASSERT_EQ(log.calls.size(), 2u * (1 + 29 + 1));
    EXPECT_EQ(log.calls[0], "zone.Enter(car)@16");
    EXPECT_EQ(log.calls[1], "car.Enter(zone)@16");
    EXPECT_EQ(log.calls[2], "zone.Stay(car)@17");
    EXPECT_EQ(log.calls[3], "car.Stay(zone)@17");
    EXPECT_EQ(log.calls[log.calls.size() - 3], "car.Stay(zone)@45");
    // At step 46 the car's centre is at -3.05 + 4.6 = 1.55, past the zone's half width plus its
    // own (1 + 0.5). The exit takes the place of a stay in that step.
    EXPECT_EQ(log.calls[log.calls.size() - 2], "zone.Exit(car)@46");
    EXPECT_EQ(log.calls.back(), "car.Exit(zone)@46");
    EXPECT_EQ(Count("zone.Stay"), 29);
}

TEST_F(TriggerTest, RigidbodyObjectHearsAboutItsChildColliderAndSeesTheTag) {
    zone = Trigger("zone", {0, 0, 0}, {2, 2, 2});
    std::vector<std::string> tags;
    struct TagSpy : Component {
        std::vector<std::string>* tags;
        explicit TagSpy(std::vector<std::string>* t) : tags(t) {}
        void OnTriggerEnter(Collider* o) override { tags->push_back(o->gameObject()->tag()); }
    };
    zone->gameObject()->AddComponent<TagSpy>(&tags);
    auto* root = GameObject::Create("car");
    root->SetTag("Player");
    root->transform()->SetPosition({0, 5, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    root->AddComponent<TriggerSpy>(&log, &step);
    auto* shell = Box("shell", {0, 5, 0}, {1, 1, 1}, root->transform());
    // The zone is handed the shell's collider, so the tag it reads is the shell's; tagging only
    // the root would not reach it.
    shell->gameObject()->SetTag("Player");
    shell->gameObject()->AddComponent<TriggerSpy>(&log, &step);
    Run(1);
    EXPECT_EQ(log.Joined(), "");
    root->transform()->SetPosition({0, 0, 0});
    Run(1);
    // The root has no collider of its own, yet it hears the call through its Rigidbody, after the
    // object that owns the collider.
    EXPECT_EQ(log.Joined(), "shell.Enter(zone)@2,car.Enter(zone)@2");
    // One collider entered, so the zone hears one enter although two objects on the car's side
    // were told.
    EXPECT_EQ(tags, std::vector<std::string>{"Player"});
}

TEST_F(TriggerTest, OverlapIsExactNotTheBoundingBox) {
    auto* ball = GameObject::Create("ball");
    auto* sphere = ball->AddComponent<SphereCollider>();
    sphere->SetRadius(1);
    sphere->SetIsTrigger(true);
    ball->AddComponent<TriggerSpy>(&log, &step);
    // A small body inside the sphere's box corner but outside the sphere.
    Rigidbody* rb = Body("pebble", {0.85f, 0.85f, 0.85f}, {0.2f, 0.2f, 0.2f});
    // The pebble's nearest corner is at 0.75 on each axis, about 1.30 from the centre and outside
    // the radius of 1. Moved to 0.5, that corner is at 0.4, about 0.69 away and inside.
    rb->SetIsKinematic(true);
    Run(3);
    EXPECT_EQ(log.Joined(), "");
    rb->transform()->SetPosition({0.5f, 0.5f, 0.5f});
    Run(1);
    EXPECT_EQ(log.Joined(), "ball.Enter(pebble)@4");
}

TEST_F(TriggerTest, TimeScaleZeroMakesNoCallsAndTheStayResumesAfter) {
    MakeZoneAndCar();
    Run(20, [&] { Drive(); });
    log.Clear();
    Time::SetTimeScale(0);
    Run(30, [&] { Drive(); });  // MovePosition waits for a step that never comes
    EXPECT_EQ(log.Joined(), "");
    Time::SetTimeScale(1);
    // The car stood at -1.05 when time stopped. Had the 30 frozen moves added up, it would now be
    // at 1.95, beyond the zone, and this step would log exits instead of stays.
    Run(1);
    EXPECT_EQ(log.Joined(), "zone.Stay(car)@51,car.Stay(zone)@51");
}

TEST_F(TriggerTest, DeactivatingOrDestroyingInsideSendsExitToTheOtherSide) {
    MakeZoneAndCar();
    Run(20, [&] { Drive(); });
    log.Clear();
    car->gameObject()->SetActive(false);  // at once, not at the next step
    // The car's own spy is silent here because its object is already inactive.
    EXPECT_EQ(log.Joined(), "zone.Exit(car)@20");
    Run(5);
    EXPECT_EQ(log.Joined(), "zone.Exit(car)@20");
    car->gameObject()->SetActive(true);
    Run(1);
    // Coming back inside the zone counts as a new enter, not as a continued stay.
    EXPECT_EQ(log.calls.back(), "car.Enter(zone)@26");
    log.Clear();

    // Disabling just the collider counts as leaving; the car's object still hears it.
    car->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(log.Joined(), "zone.Exit(car)@26,car.Exit(zone)@26");
    car->GetComponent<BoxCollider>()->SetEnabled(true);
    Run(1);
    log.Clear();

    // Destroying: the exit comes when the object goes, at the end of that frame.
    GameObject::Destroy(car->gameObject());
    Run(1);
    // The car still takes part in step 28, so both sides get a stay before the zone hears the
    // exit.
    EXPECT_EQ(log.Joined(), "zone.Stay(car)@28,car.Stay(zone)@28,zone.Exit(car)@28");
    Run(3);
    EXPECT_EQ(Count("zone."), 2);
}

TEST_F(TriggerTest, HandlerThatDeactivatesTheOtherOnEnterGetsOneExitAndNoStay) {
    MakeZoneAndCar();
    struct Eater : Component {
        void OnTriggerEnter(Collider* o) override {
            if (o->gameObject()->CompareTag("Player")) o->gameObject()->SetActive(false);
        }
    };
    // Added after the zone's spy, so the spy logs the enter before the car is switched off. The
    // car's side then misses its own enter, and the remaining steps add nothing.
    zone->gameObject()->AddComponent<Eater>();
    Run(20, [&] { Drive(); });
    EXPECT_EQ(log.Joined(), "zone.Enter(car)@16,zone.Exit(car)@16");
}

TEST_F(TriggerTest, DisabledComponentsHearNothingAndAHandlerCanDisableTheNextOne) {
    // The zone's first handler disables the zone's spy before the spy's turn comes.
    struct Silencer : Component {
        Component* next = nullptr;
        void OnTriggerEnter(Collider*) override { next->SetEnabled(false); }
    };
    zone = Trigger("zone", {0, 0, 0}, {2, 2, 2});
    auto* silencer = zone->gameObject()->AddComponent<Silencer>();
    auto* zoneSpy = zone->gameObject()->AddComponent<TriggerSpy>(&log, &step);
    // Must be set before the car arrives, since the handler uses the pointer without a check.
    silencer->next = zoneSpy;
    car = Body("car", {-3.05f, 0, 0});
    car->SetIsKinematic(true);
    auto* carSpy = car->gameObject()->AddComponent<TriggerSpy>(&log, &step);
    carSpy->SetEnabled(false);
    Run(20, [&] { Drive(); });
    EXPECT_EQ(log.Joined(), "");
    zoneSpy->SetEnabled(true);
    carSpy->SetEnabled(true);
    Run(1, [&] { Drive(); });
    // The pair has been overlapping since step 16, so spies enabled later join with a stay; the
    // enter they missed is not sent again.
    EXPECT_EQ(log.Joined(), "zone.Stay(car)@21,car.Stay(zone)@21");
}

TEST_F(TriggerTest, StaticPairsAndIgnoredLayersNeverTrigger) {
    zone = Trigger("zone", {0, 0, 0}, {2, 2, 2});
    zone->gameObject()->AddComponent<TriggerSpy>(&log, &step);
    Box("wall", {0.5f, 0, 0}, {1, 1, 1});  // static inside a static trigger
    Rigidbody* ghost = Body("ghost", {0, 0, 0});
    ghost->SetUseGravity(false);
    ghost->gameObject()->SetLayer(8);
    Physics::IgnoreLayerCollision(0, 8);
    Run(3);
    EXPECT_EQ(log.Joined(), "");
    // Nothing moves here: allowing the layer pair again is enough for the next step to report the
    // enter.
    Physics::IgnoreLayerCollision(0, 8, false);
    Run(1);
    EXPECT_EQ(log.Joined(), "zone.Enter(ghost)@4");
}

TEST_F(TriggerTest, AZoneMovedOntoAStandingCarOrAnotherAddedThereIsEntered) {
    // The zone jumps over the parked car and back off it; a second zone then opens on it.
    MakeZoneAndCar();
    // The car is parked at x -3.05, clear of the zone until the zone jumps to -3.
    Run(2);
    zone->transform()->SetPosition({-3, 0, 0});
    Run(2);
    zone->transform()->SetPosition({10, 0, 0});
    Run(1);
    BoxCollider* second = Trigger("second", {-3, 0, 0}, {2, 2, 2});
    second->gameObject()->AddComponent<TriggerSpy>(&log, &step);
    Run(1);
    EXPECT_EQ(log.Joined(),
              "zone.Enter(car)@3,car.Enter(zone)@3,zone.Stay(car)@4,car.Stay(zone)@4,zone.Exit(car)@5,car.Exit(zone)@5,"
              "second.Enter(car)@6,car.Enter(second)@6");
}

TEST_F(TriggerTest, CharacterControllerEntersTriggers) {
    zone = Trigger("zone", {0, 1, 0}, {2, 2, 2});
    zone->gameObject()->AddComponent<TriggerSpy>(&log, &step);
    auto* walker = GameObject::Create("walker");
    walker->transform()->SetPosition({-5, 1, 0});
    auto* cc = walker->AddComponent<CharacterController>();
    Run(40, [&] { cc->Move({0.25f, 0, 0}); });
    EXPECT_EQ(Count("zone.Enter(walker)"), 1);
    EXPECT_EQ(Count("zone.Exit(walker)"), 1);
    // The walker goes from x -5 to 5 in 40 moves, and the zone's 2 m alone take 8 of them, so more
    // than 5 stays leaves a margin.
    EXPECT_GT(Count("zone.Stay(walker)"), 5);
}

}  // namespace
}  // namespace lumo
