#pragma once
// Marks a parking stop's pointer object in the scene; it has no behaviour of its own.
#include "engine/core/core.h"

class Lumo_ParkingPointer : public lumo::Component {
public:
    bool WantsUpdate() const override { return false; }
};
