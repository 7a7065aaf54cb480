#pragma once
// The gamepad's share of driving: right trigger throttle, left trigger brake, left stick
// (or the d-pad) steering, A or the right shoulder handbrake. The HUD feeds these into the
// same four values its buttons and keys set. (Start, the pause, is the level's, with Escape.)
//
// The pedals are presses, as the HUD's pedals are: a trigger counts as pressed past
// kPressAt and as let go below kReleaseAt, so a trigger resting near one line does not
// flicker. The steering is analogue (-1 to +1) from the stick, since the car's own steering
// shapes it; the d-pad steers fully and wins over the stick.
#include "engine/input/input.h"

struct GamepadDriving {
    bool gas = false;
    bool brake = false;
    bool handbrake = false;
    float steer = 0;  // -1 left .. +1 right

    static constexpr float kPressAt = 0.5f;
    static constexpr float kReleaseAt = 0.3f;

    // What the pad's state means for the car, given what it meant last frame.
    struct Pad {
        float rightTrigger = 0, leftTrigger = 0, stickX = 0;
        bool dpadLeft = false, dpadRight = false, a = false, rightShoulder = false;
    };
    static GamepadDriving Map(const Pad& pad, const GamepadDriving& previous);
    // The same from this frame's input snapshot.
    static GamepadDriving Read(const GamepadDriving& previous);
};
