// One physics step of a busy city: 40 cars driving between 2,000 static buildings and
// through 50 trigger zones. Run in Release; the numbers that count are the time per step
// and allocs_per_step (calls of operator new inside the step; Bullet's own pools are not
// counted).
//
// BM_PhysicsStepCity: every building is a root object, as a flat test scene has them.
// BM_PhysicsStepNestedCity: the same city as a level builder makes it: buildings under
// block objects, and 40 traffic cars moved through their Transforms (kinematic lane
// followers) whose body, cabin and bumper colliders sit two levels under the moving root.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/alloc_counter.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/physics/vehicle.h"

namespace {

using namespace lumo;

constexpr float kBlock = 24;  // one building and one road per block

struct ZoneCounter : Component {
    long* calls;
    explicit ZoneCounter(long* c) : calls(c) {}
    void OnTriggerEnter(Collider*) override { ++*calls; }
    void OnTriggerStay(Collider*) override { ++*calls; }
    void OnTriggerExit(Collider*) override { ++*calls; }
};

// A traffic car: drives a circle of its own around a block by moving its root Transform.
struct LaneFollower : Component {
    Vec3 centre;
    float radius = 10, phase = 0;
    void FixedUpdate() override {
        phase += 0.02f * 0.6f;
        transform()->SetPosition(centre + Vec3{radius * std::cos(phase), 0.6f, radius * std::sin(phase)});
        transform()->SetRotation(Quat::Euler(0, -phase * kRad2Deg, 0));
    }
};

void BuildBuildings(bool nested) {
    auto* ground = GameObject::Create("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({1300, 1, 1300});
    // 50 x 40 buildings on a grid; roads run between them along x and z. Nested: one block
    // object per column, each building under it.
    int n = 0;
    for (int i = 0; i < 50; ++i) {
        Transform* block = nested ? GameObject::Create("block" + std::to_string(i))->transform() : nullptr;
        for (int j = 0; j < 40; ++j, ++n) {
            auto* b = GameObject::Create("building" + std::to_string(n), block);
            float h = 6 + float((i * 7 + j * 13) % 15);
            b->transform()->SetPosition({(float(i) - 25) * kBlock, h / 2, (float(j) - 20) * kBlock});
            b->AddComponent<BoxCollider>()->SetSize({14, h, 14});
        }
    }
}

void BuildZones(long* triggerCalls) {
    // 50 trigger zones on the road crossings.
    for (int k = 0; k < 50; ++k) {
        auto* z = GameObject::Create("zone" + std::to_string(k));
        z->transform()->SetPosition({(float(k % 10) - 5) * kBlock + kBlock / 2, 1, (float(k / 10) - 2) * kBlock + kBlock / 2});
        auto* box = z->AddComponent<BoxCollider>();
        box->SetSize({8, 2, 8});
        box->SetIsTrigger(true);
        z->AddComponent<ZoneCounter>(triggerCalls);
    }
}

void BuildCars() {
    // 40 cars on the roads running along z, each driving with its own gentle weave.
    for (int c = 0; c < 40; ++c) {
        auto* car = GameObject::Create("car" + std::to_string(c));
        car->SetTag("Player");
        car->transform()->SetPosition({(float(c % 10) - 5) * kBlock + kBlock / 2, 0.6f, (float(c / 10) - 2) * kBlock * 2});
        auto* body = car->AddComponent<BoxCollider>();
        body->SetSize({1.8f, 0.8f, 4.2f});
        body->SetCenter({0, 0.75f, 0});
        car->AddComponent<Rigidbody>();
        auto* v = car->AddComponent<Vehicle>();
        int seed = c;
        v->SetInputSource([seed] {
            VehicleInput in;
            float t = float(Engine::FrameCount()) * 0.02f + float(seed);
            in.throttle = 0.6f;
            in.steer = 0.15f * std::sin(t * 0.7f);
            return in;
        });
    }
}

void BuildTraffic() {
    for (int c = 0; c < 40; ++c) {
        auto* car = GameObject::Create("traffic" + std::to_string(c));
        auto* follow = car->AddComponent<LaneFollower>();
        follow->centre = {(float(c % 8) - 4) * kBlock * 2, 0, (float(c / 8) - 2) * kBlock * 2 + kBlock / 2};
        follow->phase = float(c);
        car->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* chassis = GameObject::Create("chassis", car->transform());
        auto* body = chassis->AddComponent<BoxCollider>();
        body->SetSize({1.8f, 0.8f, 4.2f});
        body->SetCenter({0, 0.75f, 0});
        auto* cabin = GameObject::Create("cabin", chassis->transform());
        cabin->transform()->SetLocalPosition({0, 1.4f, -0.3f});
        cabin->AddComponent<BoxCollider>()->SetSize({1.6f, 0.6f, 2.2f});
        auto* bumper = GameObject::Create("bumper", chassis->transform());
        bumper->transform()->SetLocalPosition({0, 0.4f, 2.2f});
        bumper->AddComponent<BoxCollider>()->SetSize({1.8f, 0.3f, 0.2f});
    }
}

void RunSteps(benchmark::State& state, const long& triggerCalls) {
    for (int i = 0; i < 100; ++i) Engine::Step(1.0 / 50.0);  // settle and get moving
    long before = triggerCalls;
    bench::ResetAllocations();
    for (auto _ : state) {
        bench::CountAllocations(true);
        Engine::Step(1.0 / 50.0);  // exactly one fixed step per frame
        bench::CountAllocations(false);
    }
    state.counters["trigger_calls_per_step"] =
        benchmark::Counter(double(triggerCalls - before) / double(state.iterations()));
    state.counters["allocs_per_step"] =
        benchmark::Counter(double(bench::Allocations()), benchmark::Counter::kAvgIterations);
}

void BM_PhysicsStepCity(benchmark::State& state) {
    Log::SetDefaultSinkEnabled(false);
    Engine::Reset();
    long triggerCalls = 0;
    BuildBuildings(false);
    BuildZones(&triggerCalls);
    BuildCars();
    RunSteps(state, triggerCalls);
    Engine::Reset();
}
BENCHMARK(BM_PhysicsStepCity)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_PhysicsStepNestedCity(benchmark::State& state) {
    Log::SetDefaultSinkEnabled(false);
    Engine::Reset();
    long triggerCalls = 0;
    BuildBuildings(true);
    BuildZones(&triggerCalls);
    BuildCars();
    BuildTraffic();
    RunSteps(state, triggerCalls);
    Engine::Reset();
}
BENCHMARK(BM_PhysicsStepNestedCity)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
