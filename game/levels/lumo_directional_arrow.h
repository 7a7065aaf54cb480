#pragma once
// An arrow that turns only about the vertical axis: each frame it looks at its target's
// world x and z at its own height.
#include "engine/core/core.h"

class Lumo_DirectionalArrow : public lumo::Component {
public:
    lumo::Ref<lumo::Transform> target;
    void Update() override;
};
