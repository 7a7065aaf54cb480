#pragma once
// The keyboard walker: W/S and A/D (the "Vertical" and "Horizontal" axes, and a gamepad's
// left stick) walk the character along its own forward and right on its capsule mover,
// at `speed` units per second. The frame in which Left Shift goes down moves at
// `speed` × `run`; every other frame at `walk` (the speed it started with), so the sprint
// is a one-frame lunge, not a held run.
//
// After the walk it looks straight down from 2 units ahead of itself and moves the capsule
// to the height of the ground found there (to world height 0 when there is none), so it
// keeps to the ground ahead; the capsule's collisions stop it at the surface.
#include "engine/core/core.h"
#include "engine/physics/physics.h"

class PlayerControl : public lumo::Component {
public:
    static constexpr float kProbeAhead = 2.0f;

    float walk = 1;     // replaced by speed when it starts
    float run = 1.5f;   // sprint factor of the Left Shift frame
    float speed = 10;   // units per second
    lumo::Vec3 dir;     // last input direction
    lumo::Vec3 dirY;    // last ground correction
    lumo::Ref<lumo::CharacterController> characterController;
    lumo::Vec3 rayOrigin;
    lumo::Ray ray;

    void Start() override;
    void Update() override;
};
