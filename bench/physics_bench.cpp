// One physics step of a busy city: 40 cars driving between 2,000 static buildings and
// through 50 trigger zones. Run in Release; the number that counts is the time per step.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/physics/vehicle.h"

namespace {

using namespace lumo;

struct ZoneCounter : Component {
    long* calls;
    explicit ZoneCounter(long* c) : calls(c) {}
    void OnTriggerEnter(Collider*) override { ++*calls; }
    void OnTriggerStay(Collider*) override { ++*calls; }
    void OnTriggerExit(Collider*) override { ++*calls; }
};

void BuildCity(long* triggerCalls) {
    constexpr float kBlock = 24;  // one building and one road per block
    auto* ground = GameObject::Create("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({1300, 1, 1300});
    // 50 x 40 buildings on a grid; roads run between them along x and z.
    int n = 0;
    for (int i = 0; i < 50; ++i)
        for (int j = 0; j < 40; ++j, ++n) {
            auto* b = GameObject::Create("building" + std::to_string(n));
            float h = 6 + float((i * 7 + j * 13) % 15);
            b->transform()->SetPosition({(float(i) - 25) * kBlock, h / 2, (float(j) - 20) * kBlock});
            b->AddComponent<BoxCollider>()->SetSize({14, h, 14});
        }
    // 50 trigger zones on the road crossings.
    for (int k = 0; k < 50; ++k) {
        auto* z = GameObject::Create("zone" + std::to_string(k));
        z->transform()->SetPosition({(float(k % 10) - 5) * kBlock + kBlock / 2, 1, (float(k / 10) - 2) * kBlock + kBlock / 2});
        auto* box = z->AddComponent<BoxCollider>();
        box->SetSize({8, 2, 8});
        box->SetIsTrigger(true);
        z->AddComponent<ZoneCounter>(triggerCalls);
    }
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

void BM_PhysicsStepCity(benchmark::State& state) {
    Log::SetDefaultSinkEnabled(false);
    Engine::Reset();
    long triggerCalls = 0;
    BuildCity(&triggerCalls);
    for (int i = 0; i < 100; ++i) Engine::Step(1.0 / 50.0);  // settle and get moving
    long before = triggerCalls;
    for (auto _ : state) Engine::Step(1.0 / 50.0);  // exactly one fixed step per frame
    state.counters["trigger_calls_per_step"] =
        benchmark::Counter(double(triggerCalls - before) / double(state.iterations()));
    Engine::Reset();
}
BENCHMARK(BM_PhysicsStepCity)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
