#pragma once
// On a car: its dust plays while the car moves faster than a walk (kWalkSpeed) and stops
// once it is slower. The speed is the car's own movement over the last frame, so it works
// for a car driven by any means.
#include "engine/core/core.h"

namespace lumo {
class ParticleSystem;
}

class DustWhileDriving : public lumo::Component {
public:
    static constexpr float kWalkSpeed = 3.0f;  // metres per second
    lumo::ParticleSystem* dust = nullptr;      // under the car; lives as long as it
    void Start() override { last_ = transform()->Position(); }
    void Update() override;

private:
    lumo::Vec3 last_;
};
