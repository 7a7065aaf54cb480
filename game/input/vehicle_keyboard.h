#pragma once
// The desktop key map for a car: W/S or the up and down arrows for throttle and
// brake/reverse, A/D or left/right to steer, Space or J for the handbrake. Hand it to a
// car as its input source: vehicle->SetInputSource(KeyboardVehicleInput).
#include "engine/physics/physics.h"

lumo::VehicleInput KeyboardVehicleInput();
