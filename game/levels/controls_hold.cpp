/*
 * Passes one switch to the vehicle of each listed car, skipping empty references and objects
 * without a vehicle.
 */
#include "game/levels/controls_hold.h"

#include "engine/physics/physics.h"

void ControlsHold::SetControl(bool on) {
    for (auto& car : cars)
        if (auto* vehicle = car ? car->GetComponent<lumo::Vehicle>() : nullptr) vehicle->SetCanControl(on);
}
