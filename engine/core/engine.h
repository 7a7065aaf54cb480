#pragma once
// The frame loop and the engine's global state.
//
// One frame, in order (Engine::Step is the only place that spells it out):
//   1 native and page messages from the inbox      6 routines and delayed calls
//   2 input capture (hook)                         7 LateUpdate
//   3 UI events (hook)                             8 tweens
//   4 fixed steps: FixedUpdate, physics (hook)     9 animation and audio (hook), render (hook)
//   5 Start, then Update                          10 destroy queue, then pending scene load
// The engine modules (input, ui, physics, render, audio) plug in through phase hooks, so
// core knows none of them.
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace lumo {

class GameObject;
class Component;

enum class Phase { Input, UiEvents, Physics, Animation, Render, Count };

class Engine {
public:
    // Runs one frame with the given real (unscaled) frame time in seconds.
    static void Step(double realDeltaSeconds);

    // Destroys every object, stops every routine and tween and clears per-run state
    // (time, input, physics world). Registries of scenes and assets are kept.
    static void Reset();

    // Physics steps receive the fixed step in seconds; other hooks receive nothing useful.
    static int AddHook(Phase phase, std::function<void(float)> hook);
    static void RemoveHook(int id);
    // Called by Reset, for the modules' own state.
    static void AddResetHook(std::function<void()> hook);

    // Delivers a named message now: the first active object named objectName, every
    // component that registered method. A missing object or method logs one line.
    static bool SendMessage(const std::string& objectName, const std::string& method, const std::string& arg);
    // Thread-safe: queues the message for phase 1 of the next frame.
    static void PostMessage(std::string objectName, std::string method, std::string arg);
    // Sees every inbox message as phase 1 delivers it, before the receiver does (recording
    // tools: the inbox is where the outside world enters a frame). Empty stops observing.
    using InboxObserver = std::function<void(const std::string& object, const std::string& method, const std::string& arg)>;
    static void SetInboxObserver(InboxObserver observer);

    // Runs fn and turns an escaping exception into one error line, as the frame loop
    // does for every component callback. GuardCall is the same without a std::function,
    // for the per-component calls of a frame.
    static void Guard(const char* what, const std::function<void()>& fn);
    template <class Fn>
    static void GuardCall(const char* what, Fn&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogGuarded(what, e.what());
        } catch (...) {
            LogGuarded(what, "unknown error");
        }
    }
    static void LogGuarded(const char* what, const char* error);

    static long FrameCount();
    static bool InFrame();

    // Drawing a frame: what is drawn may stand where the simulation does not (a body drawn
    // between its last two physics states). Whoever draws calls BeginDraw and EndDraw
    // around it; each module's begin hook moves what it draws elsewhere and its end hook
    // puts it back exactly, so nothing the game reads (its logic, the state hash, replays)
    // ever sees a drawn pose. End hooks run in reverse order.
    static void AddDrawHooks(std::function<void()> begin, std::function<void()> end);
    static void BeginDraw();
    static void EndDraw();
    // How far the game's time has run past the last physics step, in steps (0..1).
    static float FixedStepShare();
};

}  // namespace lumo
