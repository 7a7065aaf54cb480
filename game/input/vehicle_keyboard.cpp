/*
 * Samples the keyboard into a fresh input on each call; the signed vertical axis splits, so
 * throttle and brake are never both set.
 */
#include "game/input/vehicle_keyboard.h"

#include "engine/input/input.h"

lumo::VehicleInput KeyboardVehicleInput() {
    using lumo::Input;
    lumo::VehicleInput in;
    float v = Input::GetAxisRaw("Vertical");
    in.throttle = v > 0 ? v : 0.0f;
    in.brake = v < 0 ? -v : 0.0f;
    in.steer = Input::GetAxisRaw("Horizontal");
    in.handbrake = Input::GetKey(lumo::KeyCode::Space) || Input::GetKey(lumo::KeyCode::J) ? 1.0f : 0.0f;
    return in;
}
