#pragma once
// A wash station, as far as the level controller drives it: back to idle at level start
// and after a wash, the paid wash started from a station panel, and the parking marker
// shown while the station waits for the car. The wash itself (bill, animation, clean
// paint) builds on this component; until it does, a station only keeps its marker.
#include "engine/core/core.h"

class Lumo_CleanTextures : public lumo::Component {
public:
    lumo::Ref<lumo::GameObject> parkingMarker;

    void StopServiceAnimation();
    void CarServiceAnimation();
    bool WantsUpdate() const override { return false; }
};
