// Timed routines and delayed calls: what they wait for, and how they end.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/time/time.h"
#include "tests/support/engine_fixture.h"

namespace lumo {
namespace {

using Events = std::vector<std::string>;

// Stamps an event with the current frame, as in "child@3", so one comparison checks both order and
// timing.
std::string At(const std::string& what) { return what + "@" + std::to_string(Engine::FrameCount()); }

// The name is taken by value because the routine outlives the call that starts it. The log is only
// pointed to, so it must live until the routine has ended.
Routine WaitThenLog(Events* log, std::string name, int frames) {
    co_await WaitFrames{frames};
    log->push_back(At(name));
}

Routine Parent(Component* owner, Events* log) {
    log->push_back(At("parent"));
    // StartRoutine runs the child up to its first wait and returns a handle; awaiting the handle
    // holds the parent until the child has ended.
    co_await owner->StartRoutine(WaitThenLog(log, "child", 3));
    log->push_back(At("parent resumed"));
}

// The first tick happens inside StartRoutine, before any frame, so after n frames the count is n +
// 1.
Routine Ticker(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame{};
    }
}

class RoutineTest : public test::EngineTest {
protected:
    Component* Host(const char* name = "host") { return GameObject::Create(name)->AddComponent<Component>(); }
};

TEST_F(RoutineTest, WaitsForAnotherRoutineToEnd) {
    auto* h = Host();
    Events log;
    auto parent = h->StartRoutine(Parent(h, &log));
    Frames(5);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "parent@0");
    EXPECT_EQ(log[1], "child@3");
    EXPECT_EQ(log[2], "parent resumed@4");  // the frame after the child ended
    EXPECT_FALSE(parent.IsRunning());

    // A routine that already ended, or was stopped, does not keep its waiter waiting.
    auto waitOn = [](RoutineHandle other, Events* l) -> Routine {
        co_await WaitRoutine{other};
        l->push_back(At("after stopped"));
    };
    int ticks = 0;
    auto endless = h->StartRoutine(Ticker(&ticks));
    log.clear();
    h->StartRoutine(waitOn(endless, &log));
    // Stopped while the waiter is already waiting on it. The waiter must still resume, in the next
    // frame: 5 frames have passed, so the event carries 6.
    endless.Stop();
    Frames(1);
    EXPECT_EQ(log, Events{"after stopped@6"});
}

TEST_F(RoutineTest, WaitUntilResumesInTheFirstFrameItsConditionHolds) {
    auto* h = Host();
    bool ready = false;
    int checks = 0;
    long resumedAt = -1;
    // These lambdas capture nothing and take what they need as parameters. A coroutine copies its
    // parameters into its own frame, but captures stay in the lambda object, which may be gone
    // when the routine resumes.
    auto body = [](bool* r, int* c, long* at) -> Routine {
        co_await WaitUntil{[r, c] { ++*c; return *r; }};
        *at = Engine::FrameCount();
    };
    h->StartRoutine(body(&ready, &checks, &resumedAt));
    Frames(3);
    EXPECT_EQ(resumedAt, -1);
    // No check is made when the routine starts, or the count would be 4.
    EXPECT_EQ(checks, 3);  // once per frame
    ready = true;
    Frames(1);
    EXPECT_EQ(resumedAt, 4);
    Frames(2);
    // Still 4 after two more frames: a condition is not called again once it has held.
    EXPECT_EQ(checks, 4);
}

// Conditions that own things (here a shared request, as a background load gives) are
// held exactly once: nothing is released twice, and nothing is kept after the wait.
WaitUntil DoneOf(std::shared_ptr<bool> request) {
    // Captures a copy of the pointer, so the use count of the request shows whether the condition
    // is still held.
    return WaitUntil{[request] { return *request; }};
}
Routine WaitForRequest(std::shared_ptr<bool> request, int* resumed) {
    co_await DoneOf(request);
    ++*resumed;
    // This condition already holds when it is built, yet the wait still passes through the
    // scheduler before the second increment.
    auto again = WaitUntil{[request, resumed] { return *resumed > 0 && *request; }};
    co_await again;  // built on its own line: it owns a shared_ptr (see routine.h)
    ++*resumed;
}

TEST_F(RoutineTest, ConditionsOwningStateAreReleasedOnce) {
    auto* h = Host();
    auto request = std::make_shared<bool>(false);
    int resumed = 0;
    h->StartRoutine(WaitForRequest(request, &resumed));
    Frames(2);
    EXPECT_EQ(resumed, 0);
    *request = true;
    Frames(3);
    EXPECT_EQ(resumed, 2);
    // Only the test's own pointer is left: the routine's parameter and both conditions have given
    // theirs back.
    EXPECT_EQ(request.use_count(), 1);

    // Made but never awaited: dropped after a frame. Awaited late: one log line, one frame.
    LogCapture cap;
    WaitUntil stale{[request] { return true; }};
    EXPECT_EQ(request.use_count(), 2);
    Frames(2);
    // The count drops while stale is still in scope, so the condition is not kept alive by the
    // WaitUntil object itself.
    EXPECT_EQ(request.use_count(), 1);
    auto late = [](WaitUntil w, long* at) -> Routine {
        co_await w;
        *at = Engine::FrameCount();
    };
    long at = -1;
    // The condition behind stale has already been dropped. The routine must not wait forever for
    // it: it goes on after one frame, with one line in the log.
    h->StartRoutine(late(stale, &at));
    Frames(1);
    EXPECT_EQ(at, Engine::FrameCount());
    EXPECT_EQ(cap.Count("WaitUntil awaited"), 1);
}

TEST_F(RoutineTest, FailingRoutineOrConditionEndsWithALogLine) {
    LogCapture cap;
    auto* h = Host();
    auto throwsInBody = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    auto throwsInCondition = []() -> Routine {
        // The exception comes out of the condition, not out of the routine's own code, and must
        // still end just this routine.
        co_await WaitUntil{[]() -> bool { throw std::runtime_error("bad condition"); }};
    };
    int ticks = 0;
    auto a = h->StartRoutine(throwsInBody());
    auto b = h->StartRoutine(throwsInCondition());
    auto c = h->StartRoutine(Ticker(&ticks));
    Frames(3);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    EXPECT_TRUE(c.IsRunning());
    // One tick at the start and one in each of 3 frames: the two failures did not disturb the
    // healthy routine.
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(cap.Contains("boom"));
    EXPECT_TRUE(cap.Contains("wait condition failed"));
}

TEST_F(RoutineTest, StopAllStopsOnlyThatComponentsRoutines) {
    auto* a = Host("a");
    auto* b = Host("b");
    int ta = 0, tb = 0;
    // Both routines of a add to the same counter, so ta would go on rising if only one of them
    // were stopped.
    auto a1 = a->StartRoutine(Ticker(&ta));
    auto a2 = a->StartRoutine(Ticker(&ta));
    auto b1 = b->StartRoutine(Ticker(&tb));
    Frames(2);
    a->StopAllRoutines();
    EXPECT_FALSE(a1.IsRunning());
    EXPECT_FALSE(a2.IsRunning());
    EXPECT_TRUE(b1.IsRunning());
    int taThen = ta;
    Frames(2);
    EXPECT_EQ(ta, taThen);
    // One tick at the start and four frames; stopping a's routines did not cost b a single one.
    EXPECT_EQ(tb, 5);
    EXPECT_EQ(RunningRoutineCount(), 1);
}

TEST_F(RoutineTest, InactiveComponentStartsNoRoutine) {
    LogCapture cap;
    auto* h = Host();
    h->gameObject()->SetActive(false);
    int ticks = 0;
    auto r = h->StartRoutine(Ticker(&ticks));
    EXPECT_FALSE(r.IsRunning());
    // Not even the first step runs, which on an active component would have made this 1.
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(cap.Contains("inactive"));
}

// A routine that ends its own component's routines from inside itself finishes the step it
// is in (up to its next wait) and is never resumed again; nothing it was running on is
// freed under it.
enum class SelfStop { StopAll, StopOwnHandle, DeactivateObject, DisableComponent, DestroyObject, DestroyComponent };

// Carries the way to stop and the counters that show how far the routine got. They live in the
// component, so they can be read only while it exists.
struct SelfStopper : Component {
    SelfStop how{};
    RoutineHandle self;
    int before = 0, after = 0, resumedLater = 0;
    int siblingTicks = 0;
    void Act() {
        switch (how) {
            case SelfStop::StopAll: StopAllRoutines(); break;
            case SelfStop::StopOwnHandle: StopRoutine(self); break;
            case SelfStop::DeactivateObject: gameObject()->SetActive(false); break;
            case SelfStop::DisableComponent: SetEnabled(false); break;
            case SelfStop::DestroyObject: GameObject::Destroy(gameObject()); break;
            case SelfStop::DestroyComponent: GameObject::Destroy(this); break;
        }
    }
};

Routine StopsItself(SelfStopper* s) {
    // Waits a frame before acting, because self is assigned only after StartRoutine has returned.
    // Without this wait, StopOwnHandle would stop an empty handle.
    co_await NextFrame{};
    ++s->before;
    s->Act();
    // Touches the component right after Act, so even a destroyed component has to stay in memory
    // until this step ends.
    ++s->after;
    // The ended routine gets as far as this wait and is not resumed, so resumedLater stays 0.
    co_await NextFrame{};
    ++s->resumedLater;
}

class SelfStopTest : public RoutineTest, public ::testing::WithParamInterface<SelfStop> {};

TEST_P(SelfStopTest, RoutineStoppingItsOwnerDoesNotCrash) {
    auto* s = GameObject::Create("s")->AddComponent<SelfStopper>();
    s->how = GetParam();
    // Started first, so it ticks before the stopping routine in each frame: once at the start and
    // once in frame 1, which gives the 2 expected below.
    s->StartRoutine(Ticker(&s->siblingTicks));
    s->self = s->StartRoutine(StopsItself(s));
    // Turns false once the component is destroyed. The plain pointer s must not be read after
    // that, hence the checks on ref.
    Ref<SelfStopper> ref(s);
    Frames(4);
    bool destroyed = GetParam() == SelfStop::DestroyObject || GetParam() == SelfStop::DestroyComponent;
    EXPECT_EQ(bool(ref), !destroyed);
    if (ref) {
        EXPECT_EQ(s->before, 1);
        EXPECT_EQ(s->after, 1);
        EXPECT_EQ(s->resumedLater, 0);
        EXPECT_FALSE(s->self.IsRunning());
    }
    if (GetParam() == SelfStop::StopOwnHandle) {
        // One tick at the start plus 4 frames.
        EXPECT_EQ(s->siblingTicks, 5);  // only the one handle stopped
        EXPECT_EQ(RunningRoutineCount(), 1);
    } else {
        if (ref) {
            EXPECT_EQ(s->siblingTicks, 2);  // the sibling ended with it
        }
        EXPECT_EQ(RunningRoutineCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, SelfStopTest,
                         ::testing::Values(SelfStop::StopAll, SelfStop::StopOwnHandle, SelfStop::DeactivateObject,
                                           SelfStop::DisableComponent, SelfStop::DestroyObject,
                                           SelfStop::DestroyComponent));

TEST_F(RoutineTest, RealtimeWaitOfZeroIsTheNextFrame) {
    auto* h = Host();
    long at = -1;
    auto body = [](long* a) -> Routine {
        co_await WaitForSecondsRealtime{0};
        *a = Engine::FrameCount();
    };
    // Game time stands still, so the wait can end only by real time.
    Time::SetTimeScale(0);
    h->StartRoutine(body(&at));
    // A wait of zero still gives up the current step; the routine does not run on inside
    // StartRoutine.
    EXPECT_EQ(at, -1);
    Frames(1);
    EXPECT_EQ(at, 1);
}

class InvokeTest : public RoutineTest {};

TEST_F(InvokeTest, ScaledCallsWaitForGameTimeRealCallsDoNot) {
    auto* h = Host();
    int scaled = 0, real = 0;
    Time::SetTimeScale(0);
    h->Invoke([&] { ++scaled; }, 0.5f);
    // The third argument makes the delay count real time, so this call comes due although the time
    // scale is 0.
    h->Invoke([&] { ++real; }, 0.5f, true);
    RunFor(0.45);
    EXPECT_EQ(real, 0);
    RunFor(0.1);
    EXPECT_EQ(real, 1);
    RunFor(2);
    EXPECT_EQ(scaled, 0);
    Time::SetTimeScale(1);
    // The 2.55 seconds spent paused add nothing: the scaled call needs its full 0.5 seconds from
    // here, so it is still waiting at 0.45 and has run by 0.55.
    RunFor(0.45);
    EXPECT_EQ(scaled, 0);
    RunFor(0.1);
    EXPECT_EQ(scaled, 1);
    RunFor(1);
    EXPECT_EQ(scaled + real, 2);  // once each
}

TEST_F(InvokeTest, ZeroDelayRunsNextFrameAndCallsMayScheduleMore) {
    auto* h = Host();
    std::vector<long> frames;
    h->Invoke([&] {
        frames.push_back(Engine::FrameCount());
        // Scheduled while frame 1 is working through its calls. It runs in frame 2 rather than at
        // once, so a call that keeps rescheduling itself cannot hold up a frame.
        h->Invoke([&] { frames.push_back(Engine::FrameCount()); }, 0);
    }, 0);
    EXPECT_TRUE(frames.empty());
    Frames(3);
    EXPECT_EQ(frames, (std::vector<long>{1, 2}));
}

TEST_F(InvokeTest, CancelledOrDestroyedOwnersCallsAreDroppedDisabledOnesStillRun) {
    auto* cancelled = Host("cancelled");
    auto* destroyed = Host("destroyed");
    auto* disabled = Host("disabled");
    Events ran;
    cancelled->Invoke([&] { ran.push_back("cancelled"); }, 0.1f);
    destroyed->Invoke([&] { ran.push_back("destroyed"); }, 0.1f);
    disabled->Invoke([&] { ran.push_back("disabled"); }, 0.1f);
    cancelled->CancelInvoke();
    GameObject::Destroy(destroyed->gameObject());
    // Deactivating the object ends its routines, as the tests above show, but leaves its delayed
    // calls in place.
    disabled->gameObject()->SetActive(false);
    RunFor(0.5);
    EXPECT_EQ(ran, Events{"disabled"});
}

TEST_F(InvokeTest, TimedDestroyUsesGameTime) {
    auto* go = GameObject::Create("doomed");
    Ref<GameObject> ref(go);
    GameObject::Destroy(go, 0.5f);
    Time::SetTimeScale(0);
    // A second passes on the real clock, twice the delay, but none of it counts while game time is
    // stopped.
    RunFor(1);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(1);
    RunFor(0.55);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace lumo
