// A steady physics step allocates nothing: trigger stays and contacts are gathered into
// buffers the world keeps from step to step.
#include "tests/engine/physics/physics_fixture.h"

namespace lumo::test {
extern bool g_countAllocations;
extern long g_allocations;

namespace {

struct Counter : Component {
    long* calls;
    explicit Counter(long* c) : calls(c) {}
    void OnTriggerStay(Collider*) override { ++*calls; }
    void OnCollisionEnter(const Collision&) override { ++*calls; }
};

class EventAllocationTest : public PhysicsTest {};

TEST_F(EventAllocationTest, TwentyTriggerPairsStayingAllocateNothingPerStep) {
    long stays = 0;
    Ground();
    for (int i = 0; i < 20; ++i) {
        float x = float(i) * 4;
        Trigger("zone" + std::to_string(i), {x, 1, 0}, {3, 2, 3})->gameObject()->AddComponent<Counter>(&stays);
        // A resting body on a child collider, inside the zone and on the ground.
        auto* car = GameObject::Create("car" + std::to_string(i));
        car->transform()->SetPosition({x, 0.5f, 0});
        car->AddComponent<Rigidbody>();
        car->AddComponent<Counter>(&stays);
        Box("shell", {x, 0.5f, 0}, {1, 1, 1}, car->transform());
    }
    Steps(20);  // entered, landed, buffers grown
    stays = 0;
    g_allocations = 0;
    g_countAllocations = true;
    Steps(50);
    g_countAllocations = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_EQ(stays, 50 * 20 * 2);  // both sides of every pair, every step
}

// The city keeps hundreds of colliders on one object, and a car meeting it for the first
// time mid-drive calls all of its components: the world has room for them from the start.
TEST_F(EventAllocationTest, FirstTouchOfAnObjectWithManyCollidersAllocatesNothing) {
    long calls = 0;
    auto* city = GameObject::Create("CityColliders");
    city->AddComponent<Counter>(&calls);
    auto* floor = city->AddComponent<BoxCollider>();
    floor->SetSize({200, 1, 200});
    floor->SetCenter({0, -0.5f, 0});
    for (int i = 0; i < 300; ++i) {
        auto* box = city->AddComponent<BoxCollider>();
        box->SetCenter({float(i % 20) * 6 - 60, 1, float(i / 20) * 6 + 20});
    }
    auto* zone = city->AddComponent<BoxCollider>();
    zone->SetIsTrigger(true);
    zone->SetSize({4, 4, 4});
    zone->SetCenter({0, 1, 0});
    Body("car", {0, 6, 0});
    Steps(2);  // falling, nothing met yet
    ASSERT_EQ(calls, 0);
    g_allocations = 0;
    g_countAllocations = true;
    Steps(60);  // into the zone, onto the floor, staying
    g_countAllocations = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_GT(calls, 0);
}

}  // namespace
}  // namespace lumo::test
