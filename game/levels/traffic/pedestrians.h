#pragma once
// People walking round the blocks on the sidewalks: each walker goes round one block's
// sidewalk loop at its own pace and way, swinging its legs and arms. They have no bodies:
// nothing on the road is in their way, and the cars are not in theirs.
//
// The walkers' start and pace come from the city's own dice, not the game's random source,
// so adding or removing them never changes what the seed picks elsewhere (pick-up places,
// traffic), and the same city always walks the same way.
#include <vector>

#include "engine/core/object.h"

namespace traffic {

// A sidewalk loop: the rectangle walked round, x0 < x1 and z0 < z1 (plan metres).
struct WalkLoop {
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    float Length() const { return 2 * ((x1 - x0) + (z1 - z0)); }
    // The point `s` metres along the loop, counter-clockwise from the south-west corner
    // (any s: it wraps), and the heading there in degrees (0 faces +z).
    lumo::Vec2 At(float s, float* yaw = nullptr) const;
};

class Pedestrians : public lumo::Component {
public:
    // A walker whose object faces +z with its feet at y = 0; legs and arms swing about
    // their own x axis (either may be null). dir is +1 (counter-clockwise) or -1.
    void Add(lumo::Transform* walker, lumo::Transform* legLeft, lumo::Transform* legRight, lumo::Transform* armLeft,
             lumo::Transform* armRight, const WalkLoop& loop, float start, float speed, int dir, float height);
    int Count() const { return int(walkers_.size()); }

    void Update() override;
    bool WantsUpdate() const override { return true; }

private:
    struct Walker {
        lumo::Ref<lumo::Transform> body, limbs[4];
        WalkLoop loop;
        float s = 0, speed = 1.3f, height = 0, phase = 0;
        int dir = 1;
    };
    void Place(Walker& w) const;
    std::vector<Walker> walkers_;
};

}  // namespace traffic
