#pragma once
// Timed routines as C++20 coroutines.
//
//   lumo::Routine Blink(Image* img) {
//       for (;;) { img->SetEnabled(!img->Enabled()); co_await lumo::WaitForSeconds(0.5f); }
//   }
//   component->StartRoutine(Blink(img));
//
// A routine runs synchronously up to its first co_await when started, then resumes in the
// frame loop's routine phase once its wait is over. A wait of 0 (or NextFrame) resumes in
// the next frame, never the same one. The routine belongs to the component that started
// it: it stops (its frame is destroyed at the next resume point) when that component is
// disabled or destroyed, or on StopRoutine / StopAllRoutines. A routine that stops itself
// (or its component) runs on to its next co_await and is not resumed after it.
//
// Compiler trap (g++ 12): a temporary that owns something, written inside a co_await
// expression, can be copied bit for bit and destroyed twice. So every awaitable below is
// trivially destructible and must stay so (handles are slot ids with a generation; a
// WaitUntil condition is parked in the scheduler), which makes these safe:
//   co_await lumo::WaitUntil{[this] { return ready_; }};   // captures plain values only
//   co_await load.Wait();                                   // a function builds the wait
//   co_await owner->StartRoutine(Child());
// A lambda that captures a shared_ptr or a string by value must not be written inside the
// co_await itself; build the WaitUntil first (auto w = WaitUntil{...}; co_await w;) or in
// a function, as above.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace lumo {

class Component;
class RoutineHandle;

enum class WaitKind { None, Frames, Scaled, Realtime, Until, Routine };

namespace detail {
struct RoutineAccess;
}

// Handle to a started routine: a slot and a generation. Stale handles (the routine ended
// and its slot was reused) read as not running.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    void Stop();
    bool operator==(const RoutineHandle& o) const = default;
    explicit operator bool() const { return IsRunning(); }

private:
    friend struct detail::RoutineAccess;
    uint32_t slot_ = 0;  // slot index + 1; 0 is no routine
    uint32_t generation_ = 0;
};

struct WaitSpec {
    WaitKind kind = WaitKind::None;
    double until = 0;          // time to reach, for Scaled and Realtime
    long frame = 0;            // frame number to reach, for Frames
    std::function<bool()> predicate;
    RoutineHandle other;
    long sinceFrame = 0;       // never resume in the frame the wait began
};

class Routine {
public:
    struct promise_type {
        WaitSpec wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { if (h_) h_.destroy(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    ~Routine() { if (h_) h_.destroy(); }
    Handle Release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

namespace detail {
// Parks a WaitUntil condition until the routine that awaits it claims it. A condition
// nobody claims is dropped after the next frame's routine phase.
void StoreCondition(std::function<bool()> condition, uint32_t& slot, uint32_t& generation);
}  // namespace detail

// Awaitables. Each records what the routine waits for; the scheduler checks it.
struct WaitForSeconds { float seconds; };          // scaled (game) time
struct WaitForSecondsRealtime { float seconds; };  // real time, runs at time scale 0
struct NextFrame {};
struct WaitFrames { int frames; };
// Until condition() returns true, checked once per frame in the routine phase. Await it
// once, in the frame it is made (co_await WaitUntil{...}, or a function returning one).
struct WaitUntil {
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<bool, F&>>>
    WaitUntil(F&& condition) {  // NOLINT: converting, so WaitUntil{lambda} reads naturally
        detail::StoreCondition(std::function<bool()>(std::forward<F>(condition)), slot, generation);
    }
    uint32_t slot = 0;
    uint32_t generation = 0;
};
struct WaitRoutine { RoutineHandle routine; };     // until that routine ends

static_assert(std::is_trivially_destructible_v<WaitUntil> && std::is_trivially_destructible_v<WaitRoutine> &&
                  std::is_trivially_destructible_v<RoutineHandle>,
              "co_await operands must be trivially destructible (see the top of this header)");

namespace detail {
WaitSpec MakeWait(const WaitForSeconds&);
WaitSpec MakeWait(const WaitForSecondsRealtime&);
WaitSpec MakeWait(const NextFrame&);
WaitSpec MakeWait(const WaitFrames&);
WaitSpec MakeWait(const WaitUntil&);
WaitSpec MakeWait(const WaitRoutine&);

template <class W>
struct Awaiter {
    WaitSpec pending;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(pending); }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline auto operator co_await(WaitForSeconds w) { return detail::Awaiter<WaitForSeconds>{detail::MakeWait(w)}; }
inline auto operator co_await(WaitForSecondsRealtime w) { return detail::Awaiter<WaitForSecondsRealtime>{detail::MakeWait(w)}; }
inline auto operator co_await(NextFrame w) { return detail::Awaiter<NextFrame>{detail::MakeWait(w)}; }
inline auto operator co_await(WaitFrames w) { return detail::Awaiter<WaitFrames>{detail::MakeWait(w)}; }
inline auto operator co_await(WaitUntil w) { return detail::Awaiter<WaitUntil>{detail::MakeWait(w)}; }
inline auto operator co_await(WaitRoutine w) { return detail::Awaiter<WaitRoutine>{detail::MakeWait(w)}; }
// co_await owner->StartRoutine(Child()): waits until the child ends.
inline auto operator co_await(RoutineHandle h) { return detail::Awaiter<WaitRoutine>{detail::MakeWait(WaitRoutine{h})}; }

// Starts a routine owned by owner (null owner: runs until it ends or StopAll).
RoutineHandle StartRoutine(Component* owner, Routine routine);
void StopRoutines(Component* owner);
void StopAllRoutines();
int RunningRoutineCount();

// Frame loop only: resumes routines whose wait is over, then runs due delayed calls.
void ResumeRoutines();

// Delayed calls (Component::Invoke uses these).
void ScheduleCall(Component* owner, std::function<void()> fn, float seconds, bool realtime);
void CancelCalls(Component* owner);

}  // namespace lumo
