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
// disabled or destroyed, or on StopRoutine / StopAllRoutines.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace lumo {

class Component;

enum class WaitKind { None, Frames, Scaled, Realtime, Until, Routine };

struct RoutineState;

// Handle to a started routine; stale handles read as not running.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    void Stop();
    bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }
    explicit operator bool() const { return IsRunning(); }
    const std::shared_ptr<RoutineState>& State() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

struct WaitSpec {
    WaitKind kind = WaitKind::None;
    double until = 0;          // time to reach, for Scaled and Realtime
    long frame = 0;            // frame number to reach, for Frames
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> other;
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

// Awaitables. Each records what the routine waits for; the scheduler checks it.
struct WaitForSeconds { float seconds; };          // scaled (game) time
struct WaitForSecondsRealtime { float seconds; };  // real time, runs at time scale 0
struct NextFrame {};
struct WaitFrames { int frames; };
struct WaitUntil { std::function<bool()> predicate; };
struct WaitRoutine { RoutineHandle routine; };     // until that routine ends

namespace detail {
WaitSpec MakeWait(const WaitForSeconds&);
WaitSpec MakeWait(const WaitForSecondsRealtime&);
WaitSpec MakeWait(const NextFrame&);
WaitSpec MakeWait(const WaitFrames&);
WaitSpec MakeWait(const WaitUntil&);
WaitSpec MakeWait(const WaitRoutine&);

template <class W>
struct Awaiter {
    WaitSpec spec;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(spec); }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline auto operator co_await(WaitForSeconds w) { return detail::Awaiter<WaitForSeconds>{detail::MakeWait(w)}; }
inline auto operator co_await(WaitForSecondsRealtime w) { return detail::Awaiter<WaitForSecondsRealtime>{detail::MakeWait(w)}; }
inline auto operator co_await(NextFrame w) { return detail::Awaiter<NextFrame>{detail::MakeWait(w)}; }
inline auto operator co_await(WaitFrames w) { return detail::Awaiter<WaitFrames>{detail::MakeWait(w)}; }
inline auto operator co_await(WaitUntil w) { return detail::Awaiter<WaitUntil>{detail::MakeWait(w)}; }
inline auto operator co_await(WaitRoutine w) { return detail::Awaiter<WaitRoutine>{detail::MakeWait(w)}; }
inline auto operator co_await(RoutineHandle h) { return detail::Awaiter<WaitRoutine>{detail::MakeWait(WaitRoutine{std::move(h)})}; }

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
