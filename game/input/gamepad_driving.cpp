/*
 * Turns a gamepad's state into driving controls; Read gathers the inputs and Map, which touches no
 * device, decides what they mean.
 */
#include "game/input/gamepad_driving.h"

#include <algorithm>

namespace {
bool Pedal(float value, bool wasPressed) {
    // Between the two limits the last state stands: at 0.4 a pressed pedal stays pressed and a
    // released one stays released. The caller must therefore pass in the previous frame's result.
    return wasPressed ? value >= GamepadDriving::kReleaseAt : value > GamepadDriving::kPressAt;
}
}  // namespace

GamepadDriving GamepadDriving::Map(const Pad& pad, const GamepadDriving& previous) {
    GamepadDriving out;
    out.gas = Pedal(pad.rightTrigger, previous.gas);
    out.brake = Pedal(pad.leftTrigger, previous.brake);
    out.handbrake = pad.a || pad.rightShoulder;
    // Both d-pad sides held cancel out, and the stick steers.
    if (pad.dpadLeft != pad.dpadRight) out.steer = pad.dpadLeft ? -1.0f : 1.0f;
    else out.steer = std::clamp(pad.stickX, -1.0f, 1.0f);
    return out;
}

GamepadDriving GamepadDriving::Read(const GamepadDriving& previous) {
    using lumo::GamepadAxis;
    using lumo::GamepadButton;
    using lumo::Input;
    Pad pad;
    pad.rightTrigger = Input::GetGamepadAxis(GamepadAxis::RightTrigger);
    pad.leftTrigger = Input::GetGamepadAxis(GamepadAxis::LeftTrigger);
    pad.stickX = Input::GetGamepadAxis(GamepadAxis::LeftX);
    pad.dpadLeft = Input::GetGamepadButton(GamepadButton::DpadLeft);
    pad.dpadRight = Input::GetGamepadButton(GamepadButton::DpadRight);
    pad.a = Input::GetGamepadButton(GamepadButton::A);
    pad.rightShoulder = Input::GetGamepadButton(GamepadButton::RightShoulder);
    return Map(pad, previous);
}
