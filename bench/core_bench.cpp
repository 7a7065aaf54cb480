// Frame costs of the engine foundation: component updates, tween steps, and the
// allocations a steady frame makes (there should be none).
//
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/release --target core_bench && build/release/bench/core_bench
//
// ns_per_update and ns_per_tween divide the whole frame by the number of components or
// tweens, so they include the frame's fixed costs.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/core/core.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"

namespace {

using namespace lumo;

constexpr int kObjects = 10000;
constexpr int kTweens = 1000;
constexpr double kFrame = 1.0 / 60.0;

// A typical small behaviour: integrates a value and writes the transform.
struct Mover : Component {
    float phase = 0;
    void Update() override {
        phase += Time::DeltaTime();
        transform()->SetLocalPosition({phase, 0, 0});
    }
};

void Fresh() {
    Log::SetDefaultSinkEnabled(false);
    Engine::Reset();
}

void AddMovers(int n) {
    for (int i = 0; i < n; ++i) GameObject::Create("mover")->AddComponent<Mover>();
}

// Endless back-and-forth pulses on real time, as the menu buttons run them.
void AddPulses(int n) {
    for (int i = 0; i < n; ++i) {
        Transform* t = GameObject::Create("pulse")->transform();
        Tweens::Scale(t, 1.15f, 0.25f + 0.001f * float(i)).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
    }
}

// Runs the timed frames, counting allocations inside them only.
void RunFrames(benchmark::State& state) {
    for (int i = 0; i < 10; ++i) Engine::Step(kFrame);  // starts, first fixed steps, buffers grown
    bench::ResetAllocations();
    for (auto _ : state) {
        bench::CountAllocations(true);
        Engine::Step(kFrame);
        bench::CountAllocations(false);
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(double(bench::Allocations()), benchmark::Counter::kAvgIterations);
}

void PerItem(benchmark::State& state, const char* name, int items) {
    // Seconds per item, shown with an SI prefix (n = nanoseconds).
    state.counters[name] = benchmark::Counter(double(items), benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}

void BM_EmptyFrame(benchmark::State& state) {
    Fresh();
    RunFrames(state);
    Fresh();
}
BENCHMARK(BM_EmptyFrame);

void BM_Frame_10kUpdatingComponents(benchmark::State& state) {
    Fresh();
    AddMovers(kObjects);
    RunFrames(state);
    PerItem(state, "ns_per_update", kObjects);
    Fresh();
}
BENCHMARK(BM_Frame_10kUpdatingComponents)->Unit(benchmark::kMicrosecond);

void BM_Frame_1kRunningTweens(benchmark::State& state) {
    Fresh();
    AddPulses(kTweens);
    RunFrames(state);
    PerItem(state, "ns_per_tween", kTweens);
    Fresh();
}
BENCHMARK(BM_Frame_1kRunningTweens)->Unit(benchmark::kMicrosecond);

void BM_Frame_10kComponentsAnd1kTweens(benchmark::State& state) {
    Fresh();
    AddMovers(kObjects);
    AddPulses(kTweens);
    RunFrames(state);
    Fresh();
}
BENCHMARK(BM_Frame_10kComponentsAnd1kTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
