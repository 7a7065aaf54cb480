#pragma once
// The route arrow: each frame it turns to look at its target's local position taken as a
// world point (stops move the target; the target sits under a parent the arrow ignores).
// With faceCamera it also rolls about the way it points so its flat face is turned to the
// main camera: from a low chase camera a flat arrow seen edge-on reads as a plank.
#include "engine/core/core.h"

class Lumo_ArrowDirection : public lumo::Component {
public:
    lumo::Ref<lumo::Transform> lookAtTarget;
    bool faceCamera = false;
    void Update() override;
};
