#pragma once
// engine/input: touches, mouse, keys and axes for this frame, and the feed that the window,
// the scripting harness and tests use to simulate them.
//
// Coordinates are screen pixels, origin bottom-left, y up. The platform (or a simulation
// call) changes the raw state at any time; the frame loop's input phase turns it into this
// frame's snapshot: a touch that went down since the last frame reads Began, one that
// moved reads Moved, one that did not reads Stationary, one released reads Ended for one
// frame (then disappears).
//
// Gamepads use the layout of a standard controller: A is the bottom face button, B the
// right one, X the left, Y the top. Every connected pad feeds one snapshot (a button is
// held while any pad holds it; each axis reads the pad pushed furthest), so the game reads
// "the gamepad" whichever pad the player picked up.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace lumo {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 rawPosition;      // where the finger first touched
    Vec2 deltaPosition;    // since the last frame
    float deltaTime = 0;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
    float pressure = 1.0f;
    float radius = 1.0f;
};

enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Tab, Backspace,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

enum class GamepadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};

// Sticks read -1..+1 with x to the right and y up; triggers 0..1. A worn stick never rests
// exactly at the centre, so a dead zone around it (and at a trigger's rest) reads 0 and the
// travel beyond is stretched over the full range.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// One feed call, as a recording tool sees it.
struct InputFeed {
    enum class Kind {
        TouchDown, TouchMove, TouchUp, TouchCancel, TouchPressure, MouseMove, MouseButton, Key, MouseAsTouch,
        PadConnected, PadDisconnected, PadButton, PadAxis, ReleaseAll
    };
    Kind kind = Kind::TouchDown;
    int id = 0;             // finger, mouse button, KeyCode or pad
    int part = 0;           // PadButton: the GamepadButton; PadAxis: the GamepadAxis
    Vec2 position;          // touches and the mouse
    float pressure = 1, radius = 1;
    float value = 0;        // PadAxis
    bool down = false;      // MouseButton, Key, MouseAsTouch, PadButton
    std::string name;       // PadConnected
};

class Input {
public:
    // This frame's snapshot.
    static int TouchCount();
    static Touch GetTouch(int index);           // index in 0..TouchCount()-1
    static const std::vector<Touch>& Touches();
    static bool TouchSupported() { return true; }
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool on);

    static Vec2 MousePosition();
    static bool MousePresent();
    static bool GetMouseButton(int button);      // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);  // went down this frame
    static bool GetMouseButtonUp(int button);    // went up this frame
    // The button as last fed, before the next capture (a platform deciding whether
    // finger 0 is the mouse's while it feeds events).
    static bool RawMouseButton(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKey();
    // "Horizontal" (A/D and left/right arrows) and "Vertical" (W/S and up/down arrows):
    // -1, 0 or 1 in the raw form; the smoothed form moves towards it at 3 units per second.
    static float GetAxisRaw(std::string_view axis);
    static float GetAxis(std::string_view axis);

    // Gamepads connected in this frame's snapshot, and the merged pad.
    static int GamepadCount();
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);  // went down this frame
    static bool GetGamepadButtonUp(GamepadButton button);    // went up this frame
    static float GetGamepadAxis(GamepadAxis axis);
    static constexpr float kStickDeadZone = 0.2f;
    static constexpr float kTriggerDeadZone = 0.05f;

    // Feed: raw state changes, applied at the next input phase.
    static void TouchDown(int fingerId, Vec2 position);
    static void TouchMove(int fingerId, Vec2 position);
    static void TouchUp(int fingerId);
    static void TouchCancel(int fingerId);
    // Pressure (1 when the device reports none) and contact radius in pixels of a finger that
    // is down; they stay until the finger lifts. Unknown fingers are ignored.
    static void TouchPressure(int fingerId, float pressure, float radius);
    static void MouseMove(Vec2 position);
    static void MouseButton(int button, bool down);
    static void Key(KeyCode key, bool down);
    // Pads by the platform's id (SDL's instance id); each connect and disconnect is logged.
    // A pad fed before it was connected counts as connected (simulations may skip it); a
    // disconnected pad's buttons release and its axes rest, so an unplugged pad never
    // keeps the car driving. Axis values are raw (before the dead zone), clamped to the
    // axis's range.
    static void GamepadConnected(int padId, const std::string& name);
    static void GamepadDisconnected(int padId);
    static void GamepadButtonChanged(int padId, GamepadButton button, bool down);
    static void GamepadAxisChanged(int padId, GamepadAxis axis, float value);
    // Releases every held key, mouse button and pad button, rests every pad axis and
    // cancels every touch: a window that loses focus never hears the releases that happen
    // elsewhere.
    static void ReleaseAll();
    // When set, mouse button 0 also acts as finger 0 (desktop play of touch-driven UI).
    static void SetMouseAsTouch(bool on);
    static bool MouseAsTouch();
    // Sees every feed call made from outside the input module, in order (the finger that
    // a mouse button makes under SetMouseAsTouch is not reported: replaying the button
    // makes it again). Empty stops observing.
    static void SetFeedObserver(std::function<void(const InputFeed&)> observer);

    // "W", "Space", "LeftShift", "Escape", "UpArrow" / "Up", "F11", "0".. "9"; None if unknown.
    static KeyCode KeyFromName(std::string_view name);
    static std::string KeyName(KeyCode key);
    // "A", "B", "Start", "LeftShoulder", "DpadUp" ... / "LeftX", "RightTrigger" ...;
    // Count when unknown (names compare without case).
    static GamepadButton GamepadButtonFromName(std::string_view name);
    static GamepadAxis GamepadAxisFromName(std::string_view name);
    static std::string GamepadButtonName(GamepadButton button);
    static std::string GamepadAxisName(GamepadAxis axis);

    // Frame loop only (registered as the input phase hook on first use).
    static void CaptureFrame();
    static void ResetAll();
};

// Registers the input phase hook and the reset hook once per process. Every Input call
// does it too, so calling this is only needed to have input captured before first use.
void InstallInput();

}  // namespace lumo
