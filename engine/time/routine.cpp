#include "engine/time/routine.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/time/game_time.h"

namespace lumo {

struct RoutineState {
    Routine::Handle h;
    Component* owner = nullptr;
    std::shared_ptr<Life> ownerLife;
    bool done = false;
    bool running = false;      // inside resume: the frame must not be destroyed now
    bool stopRequested = false;
    // A frame still held here (a routine left at process exit) is freed with its state.
    ~RoutineState() { if (h && !running) h.destroy(); }
};

namespace {
struct DelayedCall {
    Component* owner;
    std::shared_ptr<Life> ownerLife;
    std::function<void()> fn;
    double until;
    bool realtime;
    long sinceFrame;
    bool done;
};
std::vector<std::shared_ptr<RoutineState>> g_routines;
std::vector<DelayedCall> g_calls;

void Finish(RoutineState& s) {
    if (s.done && !s.h) return;
    s.done = true;
    if (s.running) { s.stopRequested = true; return; }
    if (s.h) { s.h.destroy(); s.h = {}; }
}

void ResumeOnce(const std::shared_ptr<RoutineState>& sp) {
    RoutineState& s = *sp;
    s.running = true;
    s.h.resume();
    s.running = false;
    auto& promise = s.h.promise();
    if (promise.error) {
        try { std::rethrow_exception(promise.error); }
        catch (const std::exception& e) { Log::Error(std::string("Routine: ") + e.what()); }
        catch (...) { Log::Error("Routine: unknown error"); }
        promise.error = nullptr;
        s.done = true;
    }
    if (s.h.done() || s.stopRequested) s.done = true;
    if (s.done) { s.h.destroy(); s.h = {}; }
}

bool WaitOver(const WaitSpec& w) {
    long frame = Engine::FrameCount();
    if (frame <= w.sinceFrame && w.kind != WaitKind::None) return false;
    switch (w.kind) {
        case WaitKind::None: return true;
        case WaitKind::Frames: return frame >= w.frame;
        case WaitKind::Scaled: return Time::TimeSinceStart() + 1e-9 >= w.until;
        case WaitKind::Realtime: return Time::UnscaledTime() + 1e-9 >= w.until;
        case WaitKind::Until: return !w.predicate || w.predicate();
        case WaitKind::Routine: return !w.other || w.other->done;
    }
    return true;
}
}  // namespace

bool RoutineHandle::IsRunning() const { return state_ && !state_->done; }
void RoutineHandle::Stop() { if (state_) Finish(*state_); }

namespace detail {
WaitSpec MakeWait(const WaitForSeconds& w) {
    WaitSpec s; s.kind = WaitKind::Scaled; s.until = Time::TimeSinceStart() + w.seconds; s.sinceFrame = Engine::FrameCount(); return s;
}
WaitSpec MakeWait(const WaitForSecondsRealtime& w) {
    WaitSpec s; s.kind = WaitKind::Realtime; s.until = Time::UnscaledTime() + w.seconds; s.sinceFrame = Engine::FrameCount(); return s;
}
WaitSpec MakeWait(const NextFrame&) {
    WaitSpec s; s.kind = WaitKind::Frames; s.frame = Engine::FrameCount() + 1; s.sinceFrame = Engine::FrameCount(); return s;
}
WaitSpec MakeWait(const WaitFrames& w) {
    WaitSpec s; s.kind = WaitKind::Frames; s.frame = Engine::FrameCount() + std::max(1, w.frames); s.sinceFrame = Engine::FrameCount(); return s;
}
WaitSpec MakeWait(const WaitUntil& w) {
    WaitSpec s; s.kind = WaitKind::Until; s.predicate = w.predicate; s.sinceFrame = Engine::FrameCount(); return s;
}
WaitSpec MakeWait(const WaitRoutine& w) {
    WaitSpec s; s.kind = WaitKind::Routine; s.other = w.routine.State(); s.sinceFrame = Engine::FrameCount() - 1; return s;
}
}  // namespace detail

RoutineHandle StartRoutine(Component* owner, Routine routine) {
    auto st = std::make_shared<RoutineState>();
    st->h = routine.Release();
    if (!st->h) { st->done = true; return RoutineHandle(st); }
    st->owner = owner;
    if (owner) st->ownerLife = owner->LifeToken();
    if (owner && !(owner->Enabled() && owner->gameObject()->ActiveInHierarchy() && !owner->gameObject()->IsDestroying())) {
        Log::Warning("StartRoutine: '" + owner->name() + "' is inactive; the routine does not start");
        st->h.destroy(); st->h = {}; st->done = true;
        return RoutineHandle(st);
    }
    g_routines.push_back(st);
    ResumeOnce(st);  // runs up to its first wait, as callers expect
    return RoutineHandle(st);
}

void StopRoutines(Component* owner) {
    for (auto& r : g_routines)
        if (r->owner == owner && !r->done) Finish(*r);
}

void StopAllRoutines() {
    for (auto& r : g_routines) Finish(*r);
    g_calls.clear();
}

int RunningRoutineCount() {
    int n = 0;
    for (auto& r : g_routines) n += !r->done;
    return n;
}

void ResumeRoutines() {
    size_t n = g_routines.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<RoutineState> r = g_routines[i];
        if (r->done) continue;
        if (r->ownerLife && !r->ownerLife->alive) { Finish(*r); continue; }
        bool over = false;
        try {
            over = WaitOver(r->h.promise().wait);
        } catch (...) {
            // A WaitUntil condition that throws ends its routine, like an error in its body.
            Log::Error("Routine: the wait condition failed; the routine ends");
            Finish(*r);
            continue;
        }
        if (!over) continue;
        r->h.promise().wait = {};
        ResumeOnce(r);
    }
    g_routines.erase(std::remove_if(g_routines.begin(), g_routines.end(), [](auto& r) { return r->done && !r->h; }),
                     g_routines.end());

    size_t m = g_calls.size();
    for (size_t i = 0; i < m && i < g_calls.size(); ++i) {
        DelayedCall& c = g_calls[i];
        if (c.done) continue;
        if (c.owner && (!c.ownerLife || !c.ownerLife->alive)) { c.done = true; continue; }
        if (Engine::FrameCount() <= c.sinceFrame) continue;
        double now = c.realtime ? Time::UnscaledTime() : Time::TimeSinceStart();
        if (now + 1e-9 < c.until) continue;
        c.done = true;
        auto fn = std::move(c.fn);  // c may move when fn schedules more calls
        Engine::Guard("Invoke", fn);
    }
    g_calls.erase(std::remove_if(g_calls.begin(), g_calls.end(), [](auto& c) { return c.done; }), g_calls.end());
}

void ScheduleCall(Component* owner, std::function<void()> fn, float seconds, bool realtime) {
    double now = realtime ? Time::UnscaledTime() : Time::TimeSinceStart();
    g_calls.push_back({owner, owner ? owner->LifeToken() : nullptr, std::move(fn), now + seconds, realtime,
                       Engine::FrameCount(), false});
}

void CancelCalls(Component* owner) {
    for (auto& c : g_calls)
        if (c.owner == owner) c.done = true;
}

}  // namespace lumo
