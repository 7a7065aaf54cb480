#pragma once
// What a hit feels like from the player's car: every bump harder than a touch makes the
// crash sound, and a hard hit (a wall, a car at speed) shakes the follow camera for a
// moment, harder the harder the hit. One sound per hit, not one per contact point.
#include "engine/core/core.h"

namespace lumo {
struct Collision;
}

class CarImpacts : public lumo::Component {
public:
    static constexpr float kHeardSpeed = 2.0f;   // closing speed, m/s, for a bump to be heard
    static constexpr float kHardSpeed = 6.0f;    // closing speed, m/s, of a hit that shakes the view
    static constexpr float kQuietSeconds = 0.35f;

    int Hits() const { return hits_; }
    int HardHits() const { return hardHits_; }

    void OnCollisionEnter(const lumo::Collision& contact) override;
    void FixedUpdate() override;

private:
    float quietFor_ = 0;
    int hits_ = 0, hardHits_ = 0;
};
