#pragma once
// An orbiter: each frame it circles its target around `axis` at `orbitSpeed` degrees per
// second (clockwise seen from the axis's tip, or the other way), then stands exactly
// `orbitDistance` from the target along its direction from it, so one placed nearer or
// farther is pushed there on its first frame. With `faceTarget` it turns to look at the
// target. Without a target it warns every frame and stays where it is.
#include "engine/core/core.h"

class TargetRotate : public lumo::Component {
public:
    lumo::Ref<lumo::Transform> target;
    float orbitSpeed = 30;            // degrees per second
    lumo::Vec3 axis{0, 1, 0};
    float orbitDistance = 5;
    bool faceTarget = false;
    bool clockwise = true;

    void Update() override;
};
