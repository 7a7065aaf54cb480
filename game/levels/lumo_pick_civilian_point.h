#pragma once
// A level's pick-up stop, found by the HUD under the name "parking N pick" (N = level slot
// + 1). The HUD changes the linear drag of currentVehicle's body; the passenger's walk and
// boarding build on this component.
#include "engine/core/core.h"

class Lumo_Pick_Civilian_Point : public lumo::Component {
public:
    lumo::Ref<lumo::GameObject> currentVehicle;  // the player's car at this stop
    bool WantsUpdate() const override { return false; }
};
