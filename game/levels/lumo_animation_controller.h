#pragma once
// A passenger's animation switch: the animator's booleans "Idle" and "Walk", one of them
// set. Starts standing.
#include "engine/core/core.h"
#include "engine/render/render.h"

class Lumo_AnimationController : public lumo::Component {
public:
    lumo::Ref<lumo::Animator> Anni;

    void Idle();
    void Walk();
    void Start() override;
};
