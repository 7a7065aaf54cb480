// A steady frame allocates nothing: updates, fixed steps, waiting and resuming routines,
// repeating delayed calls and running tweens all reuse what earlier frames set up.
#include <gtest/gtest.h>

#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "tests/support/engine_fixture.h"

namespace lumo::test {
extern bool g_countAllocations;
extern long g_allocations;

namespace {

struct Busy : Component {
    float t = 0;
    int fixedSteps = 0;
    void Update() override {
        t += Time::DeltaTime();
        transform()->SetLocalPosition({t, 0, 0});
    }
    void FixedUpdate() override { ++fixedSteps; }
    void LateUpdate() override { transform()->SetLocalEulerAngles({0, t, 0}); }
    void Repeat() {
        Invoke([this] { Repeat(); }, 0.05f);
    }
};

Routine EveryFrame(int* n) {
    for (;;) { ++*n; co_await NextFrame{}; }
}
Routine EveryWhile(int* n) {
    for (;;) {
        ++*n;
        co_await WaitForSeconds{0.05f};
        co_await WaitForSecondsRealtime{0.03f};
        co_await WaitFrames{2};
        co_await WaitUntil{[n] { return *n > 0; }};
    }
}

class FrameAllocationTest : public EngineTest {};

TEST_F(FrameAllocationTest, SteadyFramesAllocateNothing) {
    int frames = 0, loops = 0;
    for (int i = 0; i < 200; ++i) {
        auto* b = GameObject::Create("busy")->AddComponent<Busy>();
        if (i % 20 == 0) {
            b->StartRoutine(EveryFrame(&frames));
            b->StartRoutine(EveryWhile(&loops));
            b->Repeat();
        }
        if (i % 2 == 0)
            Tweens::Scale(b->transform(), 1.2f, 0.3f).SetLoops(-1, LoopType::Yoyo).SetUpdate(i % 4 == 0);
        if (i % 50 == 0)
            Tweens::Sequence()
                .Append(Tweens::Scale(b->transform(), 1.5f, 0.1f))
                .Append(Tweens::LocalMoveY(b->transform(), 3.0f, 0.2f))
                .SetLoops(-1, LoopType::Yoyo);
    }
    Frames(30);  // starts done, buffers grown to their working size

    g_allocations = 0;
    g_countAllocations = true;
    for (int i = 0; i < 240; ++i) {
        if (i == 120) Time::SetTimeScale(0);  // paused: no fixed steps, real-time work goes on
        Engine::Step(kFrame);
    }
    g_countAllocations = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_GT(frames, 240);  // the work did run
    EXPECT_GT(loops, 10);
    EXPECT_EQ(Tweens::ActiveCount(), 104);
}

}  // namespace
}  // namespace lumo::test
