#pragma once
// The mini-map's two seams the rest of the game uses: a marker's isActive flag on any
// object shown on the map, and the controller's player transform, which the level
// controller sets at level start. The map drawing itself builds on these.
#include "engine/core/core.h"

class MapMarker : public lumo::Component {
public:
    bool isActive = true;  // false keeps the marker off the map
    bool WantsUpdate() const override { return false; }
};

class MapCanvasController : public lumo::Component {
public:
    lumo::Ref<lumo::Transform> playerTransform;  // nothing is drawn while empty
    bool WantsUpdate() const override { return false; }
};
