// The keyboard as the car's default input source. Built only when the input module is
// part of the build (LUMO_PHYSICS_HAS_INPUT); otherwise the keyboard gives no input.
#include "engine/physics/vehicle.h"

#ifdef LUMO_PHYSICS_HAS_INPUT
#include "engine/input/input.h"
#endif

namespace lumo {

VehicleInput KeyboardVehicleInput() {
    VehicleInput in;
#ifdef LUMO_PHYSICS_HAS_INPUT
    float v = Input::GetAxisRaw("Vertical");
    in.throttle = v > 0 ? v : 0.0f;
    in.brake = v < 0 ? -v : 0.0f;
    in.steer = Input::GetAxisRaw("Horizontal");
    in.handbrake = Input::GetKey(KeyCode::Space) || Input::GetKey(KeyCode::J) ? 1.0f : 0.0f;
#endif
    return in;
}

}  // namespace lumo
