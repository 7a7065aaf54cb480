/*
 * Schedules coroutines and delayed calls on the frame loop. StartRoutine puts a coroutine frame in
 * a slot and runs it to its first co_await, where MakeWait records what it waits for;
 * ResumeRoutines later checks the waits and resumes the routines whose wait is over. Stopping a
 * routine leaves its slot in g_order until the sweep in ResumeRoutines, so the list does not
 * shrink while it is walked. Handles and parked conditions carry a generation, which makes them
 * stale once their slot is released. The state is global and has no locking.
 */
#include "engine/time/routine.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/time/game_time.h"

namespace lumo {
namespace {

// Owns the coroutine frame behind h, so it cannot be copied: two copies would destroy the same
// frame. done can be true while h is still set, when a routine was stopped during its own run.
struct RoutineState {
    Routine::Handle h;
    Component* owner = nullptr;
    std::shared_ptr<Life> ownerLife;
    bool done = false;
    bool running = false;      // inside resume: the frame must not be destroyed now
    bool stopRequested = false;

    RoutineState() = default;
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;
    // A frame still held here (a routine left at process exit) is freed with its state.
    ~RoutineState() { if (h && !running) h.destroy(); }
};

struct RoutineSlot {
    RoutineState state;
    uint32_t generation = 1;
    bool inUse = false;
};

struct ConditionSlot {
    std::function<bool()> condition;
    uint32_t generation = 1;
    long frame = 0;
    bool inUse = false;
};

struct DelayedCall {
    Component* owner;
    std::shared_ptr<Life> ownerLife;
    std::function<void()> fn;
    double until;
    bool realtime;
    long sinceFrame;
    bool done;
};

// A deque keeps every state at its address while routines start routines mid-resume.
std::deque<RoutineSlot> g_slots;
std::vector<uint32_t> g_freeSlots;
std::vector<uint32_t> g_order;  // slots of live routines, in the order they started
std::vector<ConditionSlot> g_conditions;
std::vector<uint32_t> g_freeConditions;
int g_parkedConditions = 0;
std::vector<DelayedCall> g_calls;

// A free slot of slots (one freed earlier, else a new one at the end): its index.
template <class Slots>
uint32_t TakeSlot(Slots& slots, std::vector<uint32_t>& free) {
    if (free.empty()) {
        slots.emplace_back();
        return uint32_t(slots.size() - 1);
    }
    uint32_t index = free.back();
    free.pop_back();
    return index;
}

}  // namespace

namespace detail {
struct RoutineAccess {
    static RoutineHandle Make(uint32_t index, uint32_t generation) {
        RoutineHandle h;
        h.slot_ = index + 1;
        h.generation_ = generation;
        return h;
    }
    // Null for an empty handle and for a stale one: slot 0 at generation 1 gives the handle {1,
    // 1}, which no longer matches once the sweep in ResumeRoutines raises the generation to 2.
    static RoutineState* Find(const RoutineHandle& h) {
        if (h.slot_ == 0 || h.slot_ > g_slots.size()) return nullptr;
        RoutineSlot& s = g_slots[h.slot_ - 1];
        return s.inUse && s.generation == h.generation_ ? &s.state : nullptr;
    }
};
}  // namespace detail

namespace {
using detail::RoutineAccess;

// A suspended frame is destroyed here. A running one cannot be, so it is only marked, and
// ResumeOnce destroys it after resume() returns. Calling this again on an ended routine does
// nothing.
void Finish(RoutineState& s) {
    if (s.done && !s.h) return;
    s.done = true;
    if (s.running) { s.stopRequested = true; return; }
    if (s.h) { s.h.destroy(); s.h = {}; }
}

void ResumeOnce(RoutineState& s) {
    s.running = true;
    s.h.resume();
    s.running = false;
    auto& promise = s.h.promise();
    // The promise is still readable after the body has ended, since final_suspend always suspends;
    // the frame lives until the destroy() below. The error is logged and goes no further, so one
    // failing routine does not stop the others.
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
    // A wait begun in frame 10 is first looked at in frame 11, even for zero seconds.
    if (frame <= w.sinceFrame && w.kind != WaitKind::None) return false;
    switch (w.kind) {
        case WaitKind::None: return true;
        case WaitKind::Frames: return frame >= w.frame;
        case WaitKind::Scaled: return Time::TimeSinceStart() + 1e-9 >= w.until;
        case WaitKind::Realtime: return Time::UnscaledTime() + 1e-9 >= w.until;
        case WaitKind::Until: return !w.predicate || w.predicate();
        case WaitKind::Routine: {
            RoutineState* other = RoutineAccess::Find(w.other);
            // A handle that finds no routine counts as ended, so waiting on a stale or empty
            // handle does not hang.
            return !other || other->done;
        }
    }
    return true;
}

void ReleaseCondition(uint32_t index) {
    ConditionSlot& c = g_conditions[index];
    c.condition = nullptr;
    c.inUse = false;
    ++c.generation;
    --g_parkedConditions;
    g_freeConditions.push_back(index);
}

void DropStaleConditions() {
    if (g_parkedConditions == 0) return;
    // A condition parked in frame 10 survives that frame's sweep and is released in frame 11's,
    // which leaves its maker the rest of the frame to await it.
    long frame = Engine::FrameCount();
    for (uint32_t i = 0; i < g_conditions.size(); ++i)
        if (g_conditions[i].inUse && g_conditions[i].frame < frame) ReleaseCondition(i);
}
}  // namespace

bool RoutineHandle::IsRunning() const {
    RoutineState* s = RoutineAccess::Find(*this);
    return s && !s->done;
}
void RoutineHandle::Stop() {
    if (RoutineState* s = RoutineAccess::Find(*this)) Finish(*s);
}

namespace detail {
void StoreCondition(std::function<bool()> condition, uint32_t& slot, uint32_t& generation) {
    uint32_t index = TakeSlot(g_conditions, g_freeConditions);
    ConditionSlot& c = g_conditions[index];
    c.condition = std::move(condition);
    c.frame = Engine::FrameCount();
    c.inUse = true;
    ++g_parkedConditions;
    slot = index + 1;
    generation = c.generation;
}

WaitSpec MakeWait(const WaitForSeconds& w) {
    WaitSpec s; s.kind = WaitKind::Scaled; s.until = Time::TimeSinceStart() + w.seconds; s.sinceFrame = Engine::FrameCount(); return s;
}
WaitSpec MakeWait(const WaitForSecondsRealtime& w) {
    WaitSpec s; s.kind = WaitKind::Realtime; s.until = Time::UnscaledTime() + w.seconds; s.sinceFrame = Engine::FrameCount(); return s;
}
WaitSpec MakeWait(const NextFrame&) {
    WaitSpec s; s.kind = WaitKind::Frames; s.frame = Engine::FrameCount() + 1; s.sinceFrame = Engine::FrameCount(); return s;
}
// Waits at least one frame: WaitFrames{0} acts like NextFrame, and WaitFrames{3} in frame 10
// resumes in frame 13.
WaitSpec MakeWait(const WaitFrames& w) {
    WaitSpec s; s.kind = WaitKind::Frames; s.frame = Engine::FrameCount() + std::max(1, w.frames); s.sinceFrame = Engine::FrameCount(); return s;
}
WaitSpec MakeWait(const WaitUntil& w) {
    WaitSpec s;
    s.sinceFrame = Engine::FrameCount();
    uint32_t index = w.slot - 1;
    if (w.slot == 0 || index >= g_conditions.size() || !g_conditions[index].inUse ||
        g_conditions[index].generation != w.generation) {
        Log::Error("WaitUntil awaited twice or after the frame it was made in; it waits one frame instead");
        s.kind = WaitKind::Frames;
        s.frame = s.sinceFrame + 1;
        return s;
    }
    s.kind = WaitKind::Until;
    // Moved out before the release, which clears the slot's condition and frees the slot for
    // reuse.
    s.predicate = std::move(g_conditions[index].condition);
    ReleaseCondition(index);
    return s;
}
WaitSpec MakeWait(const WaitRoutine& w) {
    // A child that ends in this frame's routine phase lets its waiter go in the next.
    WaitSpec s; s.kind = WaitKind::Routine; s.other = w.routine; s.sinceFrame = Engine::FrameCount() - 1; return s;
}
}  // namespace detail

RoutineHandle StartRoutine(Component* owner, Routine routine) {
    // Release empties the Routine, so from here each path must either destroy the frame or store
    // it in a slot.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner && !(owner->Enabled() && owner->gameObject()->ActiveInHierarchy() && !owner->gameObject()->IsDestroying())) {
        Log::Warning("StartRoutine: '" + owner->name() + "' is inactive; the routine does not start");
        h.destroy();
        return {};
    }
    uint32_t index = TakeSlot(g_slots, g_freeSlots);
    RoutineSlot& slot = g_slots[index];
    slot.inUse = true;
    RoutineState& st = slot.state;
    st.h = h;
    st.owner = owner;
    st.ownerLife = owner ? owner->LifeToken() : nullptr;
    st.done = st.running = st.stopRequested = false;
    // Listed before the first run, so a routine stands ahead of the children it starts and is
    // looked at before them.
    g_order.push_back(index);
    RoutineHandle handle = RoutineAccess::Make(index, slot.generation);
    ResumeOnce(st);  // runs up to its first wait, as callers expect
    return handle;
}

void StopRoutines(Component* owner) {
    for (uint32_t index : g_order) {
        RoutineState& r = g_slots[index].state;
        if (r.owner == owner && !r.done) Finish(r);
    }
}

void StopAllRoutines() {
    for (uint32_t index : g_order) Finish(g_slots[index].state);
    for (uint32_t i = 0; i < g_conditions.size(); ++i)
        if (g_conditions[i].inUse) ReleaseCondition(i);
    g_calls.clear();
}

int RunningRoutineCount() {
    int n = 0;
    for (uint32_t index : g_order) n += !g_slots[index].state.done;
    return n;
}

void ResumeRoutines() {
    // Routines started during this pass have already run to their first wait, so they are left for
    // the next pass.
    size_t n = g_order.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState& r = g_slots[g_order[i]].state;  // stays put: slots live in a deque
        if (r.done) continue;
        // This comes before the wait check, so a WaitUntil predicate that uses its component is
        // not called after that component has died.
        if (r.ownerLife && !r.ownerLife->alive) { Finish(r); continue; }
        bool over = false;
        try {
            over = WaitOver(r.h.promise().wait);
        } catch (...) {
            // A WaitUntil condition that throws ends its routine, like an error in its body.
            Log::Error("Routine: the wait condition failed; the routine ends");
            Finish(r);
            continue;
        }
        if (!over) continue;
        // Cleared before resuming, because the next co_await writes its new wait here during the
        // resume.
        r.h.promise().wait = {};
        ResumeOnce(r);
    }
    // Ended routines give their slot back; the generation makes old handles stale.
    std::erase_if(g_order, [](uint32_t index) {
        RoutineSlot& slot = g_slots[index];
        if (!slot.state.done || slot.state.h) return false;
        slot.inUse = false;
        ++slot.generation;
        slot.state.owner = nullptr;
        slot.state.ownerLife.reset();
        g_freeSlots.push_back(index);
        return true;
    });
    DropStaleConditions();

    size_t m = g_calls.size();
    // m leaves calls scheduled in this pass for a later one; the size test covers StopAllRoutines
    // clearing the list from inside a call.
    for (size_t i = 0; i < m && i < g_calls.size(); ++i) {
        DelayedCall& c = g_calls[i];
        if (c.done) continue;
        if (c.owner && (!c.ownerLife || !c.ownerLife->alive)) { c.done = true; continue; }
        if (Engine::FrameCount() <= c.sinceFrame) continue;
        double now = c.realtime ? Time::UnscaledTime() : Time::TimeSinceStart();
        if (now + 1e-9 < c.until) continue;
        // Marked before the call, since c may dangle once fn has run.
        c.done = true;
        auto fn = std::move(c.fn);  // c may move when fn schedules more calls
        Engine::CountEvent();
        Engine::Guard("Invoke", fn);
    }
    g_calls.erase(std::remove_if(g_calls.begin(), g_calls.end(), [](auto& c) { return c.done; }), g_calls.end());
}

void ScheduleCall(Component* owner, std::function<void()> fn, float seconds, bool realtime) {
    double now = realtime ? Time::UnscaledTime() : Time::TimeSinceStart();
    g_calls.push_back({owner, owner ? owner->LifeToken() : nullptr, std::move(fn), now + seconds, realtime,
                       Engine::FrameCount(), false});
}

// Marks rather than erases, because a delayed call may cancel others while ResumeRoutines walks
// g_calls by index; the erase follows at the end of that walk. A null owner cancels the calls that
// have no owner.
void CancelCalls(Component* owner) {
    for (auto& c : g_calls)
        if (c.owner == owner) c.done = true;
}

}  // namespace lumo
