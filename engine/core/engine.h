#pragma once
// The frame loop and the engine's global state.
//
// One frame, in order (Engine::Step is the only place that spells it out):
//   1 native and page messages from the inbox
//   2 input: the snapshot, then focus changes
//   3 UI events: pointers, then keys and pads moving the focus
//   4 fixed steps: FixedUpdate, then the physics world (its trigger and contact calls)
//   5 Start, then Update
//   6 finished loads, routines and delayed calls
//   7 LateUpdate
//   8 tweens
//   9 render: animators and particles, sound, the focus ring, then drawing
//  10 destroy queue, then pending scene load
// The modules above core (input, platform, ui, physics, render, audio) each own named
// phases and fill them when first used; Step calls them by name, so their order is the
// frame's, never the order in which modules happened to start. Core knows none of them.
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace lumo {

class GameObject;
class Component;

// A module's part of the frame; each has one owner (see SetPhase).
enum class Phase {
    Input,       // engine/input: this frame's snapshot of the raw feed
    Focus,       // engine/platform: focus changes heard by their listeners
    UiEvents,    // engine/ui: pointer events through the current event system
    Navigation,  // engine/ui: keys and pads move and press the focus
    Physics,     // engine/physics: one fixed step of the world
    Animation,   // engine/render: animators and particles, in scaled time
    Audio,       // engine/audio: sound output and sources, in real time
    FocusRing,   // engine/ui: the focus ring follows what it marks, after everything moved
    Render,      // engine/render: the back end draws the frame
    Count
};

class Engine {
public:
    // Runs one frame with the given real (unscaled) frame time in seconds.
    static void Step(double realDeltaSeconds);

    // Destroys every object, stops every routine and tween and clears per-run state
    // (time, input, physics world). Registries of scenes and assets are kept.
    static void Reset();

    // Fills a phase (null empties it); the module that owns it calls this when first used.
    // A phase lives for the process (a reset keeps it). An escaping exception becomes one
    // error line naming the phase, and the frame goes on.
    static void SetPhase(Phase phase, std::function<void()> run);
    // What a phase runs now (empty when nothing filled it); tools wrap it to time it.
    static std::function<void()> GetPhase(Phase phase);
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
    // Things that happened since the process began: objects made and freed, components
    // woken, enabled, disabled or started, delayed calls run. A benchmark tells the frames
    // in which something happened from the quiet ones.
    static long EventCount();
    static void CountEvent();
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
