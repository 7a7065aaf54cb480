#pragma once
// People walking round the blocks on the sidewalks: each walker goes round one block's
// sidewalk loop at its own pace and way, swinging its legs and arms.
//
// At a block corner by a crossing with lights, where the sidewalk goes on straight across
// the road to the next block's corner, some walkers cross on the crosswalk. They walk as
// the lights give their way to the cars going their way: a walker crossing north or south
// starts while north-south is green and there is time to get over before east-west turns
// green (the amber and the all-red clear the crosswalk), waits at the kerb otherwise (and
// while a car stands on the crosswalk or is about to drive onto it), and once on the road
// always finishes the crossing, on the painted crosswalk. While on the road a walker is
// something the traffic stops for (watched for along each car's way, turns included), and
// has a small solid body the player's car is blocked by. A walker never walks into a car:
// with one right in front it stands until the way is clear (a traffic car there is no
// longer held by that walker and drives on).
//
// Walkers move on the physics steps (the cars wait for them, so they are part of the
// run). Their start, pace and choices come from the city's own dice, not the game's
// random source, so they never change what the seed picks elsewhere (pick-up places,
// traffic), and the same city always walks the same way.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "game/levels/traffic/traffic_sim.h"

namespace lumo {
class Rigidbody;
}

namespace traffic {

class TrafficSystem;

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
    static constexpr float kBodyRadius = 0.35f;  // a walker's solid on the road, half its side
    // Walkers cross at this traffic's lit crossings; their bodies on the road take bodyLayer.
    // Call before Add. Without it nobody crosses.
    void SetTraffic(TrafficSystem* traffic, int bodyLayer);
    // Share of the walkers reaching a crosswalk who cross it (the others keep round).
    void SetCrossingShare(float share) { crossShare_ = share; }

    // A walker whose object faces +z with its feet at y = 0; legs and arms swing about
    // their own x axis (either may be null). dir is +1 (counter-clockwise) or -1.
    void Add(lumo::Transform* walker, lumo::Transform* legLeft, lumo::Transform* legRight, lumo::Transform* armLeft,
             lumo::Transform* armRight, const WalkLoop& loop, float start, float speed, int dir, float height);
    int Count() const { return int(walkers_.size()); }

    enum class State { Walking, Waiting, Crossing };
    State StateOf(int walker) const { return walkers_[size_t(walker)].state; }
    lumo::Vec2 PositionOf(int walker) const { return walkers_[size_t(walker)].pos; }
    // Walkers on the road, as things the cars must not run into.
    void AddObstacles(std::vector<Obstacle>& out) const;

    void FixedUpdate() override;
    void Update() override {}
    bool WantsUpdate() const override { return true; }

private:
    struct Walker {
        lumo::Ref<lumo::Transform> body, limbs[4];
        lumo::Ref<lumo::GameObject> blocker;
        lumo::Rigidbody* blockerBody = nullptr;
        WalkLoop loop;
        float s = 0, speed = 1.3f, height = 0, phase = 0;
        int dir = 1;
        State state = State::Walking;
        // Waiting or crossing: the way over (from the loop's corner along the kerb to the
        // crosswalk, over it, and along the far kerb to the next loop's corner) and the
        // stretch of it on the road, its light and the group going our way, where we come
        // out on the next loop, how far over we are and which way we face.
        lumo::Vec2 pos, to, heading{0, 1};
        lumo::Vec2 path[4];
        float pathLength = 0, roadFrom = 0, roadTo = 0;
        int node = -1, group = 0;
        WalkLoop nextLoop;
        float nextS = 0, crossed = 0;
        int yieldsTo = -1;  // the traffic car it stands for, if any
    };
    void Place(Walker& w) const;
    void Walk(Walker& w, float dt);
    // The crosswalk straight on from the corner of w's loop at s (walking w.dir): false when
    // there is none with lights.
    bool FindCrosswalk(Walker& w, float cornerS);
    bool MayStart(const Walker& w) const;
    static lumo::Vec2 PathAt(const Walker& w, float d, lumo::Vec2* dir = nullptr);
    // A car over the point p, give or take room (a traffic car's index in *trafficCar).
    bool CarAt(lumo::Vec2 p, float room, int* trafficCar) const;
    bool CrosswalkTaken(const Walker& w) const;
    float Unit();

    std::vector<Walker> walkers_;
    std::vector<WalkLoop> loops_;  // every loop walked, to cross onto
    lumo::Ref<TrafficSystem> traffic_;
    int bodyLayer_ = 0;
    float crossShare_ = 0.5f;
    uint64_t dice_ = 0x4242;
};

}  // namespace traffic
