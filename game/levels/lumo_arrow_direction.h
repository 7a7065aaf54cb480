#pragma once
// The route arrow: each frame it turns to look at its target's local position taken as a
// world point (stops move the target; the target sits under a parent the arrow ignores).
#include "engine/core/core.h"

class Lumo_ArrowDirection : public lumo::Component {
public:
    lumo::Ref<lumo::Transform> lookAtTarget;
    void Update() override;
};
