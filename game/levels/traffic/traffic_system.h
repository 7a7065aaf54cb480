#pragma once
// The road traffic of a scene: the simulation's cars as bodies on the physics world, and
// the lamps of its traffic lights.
//
// A driving car is a kinematic body moved along its lane every physics step, so it pushes
// whatever it meets and never drifts. When the physics reports a contact with a dynamic
// body (the player's car, or a car that has already crashed) closing faster than a nudge, it
// becomes a dynamic body with its own speed and the blow of the two masses where it was
// struck, and the crash plays out in the physics. A crashed car that has come to rest, lies on its side or fell
// into the water, and a driving car that has stood still far longer than any red light,
// is put back on a free lane where the camera does not see it; it only vanishes unseen,
// unless it has waited too long for that.
//
// Lifetime: Setup() builds the cars as children of this object; they live and die with it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/render.h"
#include "game/levels/traffic/traffic_sim.h"

namespace lumo {
class MeshRenderer;
class Rigidbody;
struct Collision;
}  // namespace lumo

namespace traffic {

class Pedestrians;

class TrafficSystem : public lumo::Component {
public:
    static constexpr float kBodyHeight = 1.45f;  // the cars' solid, from the road up
    static constexpr float kCrashSpeed = 3.0f;   // closing speed, m/s, of a hit that crashes a car
    // Adds the look of traffic car `index` under its object (the body and collider are
    // already there; the car faces +z with its wheels on y = 0).
    using CarBuilder = std::function<void(lumo::GameObject* car, int index)>;

    void Setup(const RoadNetwork& net, const TrafficSettings& settings, uint64_t seed, const CarBuilder& builder);

    // A lamp that shows the light of a crossing for one signal group: it moves to the
    // red, amber or green spot (local positions) and takes that colour's material.
    void AddSignalLamp(int node, int group, lumo::MeshRenderer* lamp, lumo::Vec3 red, lumo::Vec3 amber, lumo::Vec3 green);
    void SetSignalMaterials(std::shared_ptr<lumo::Material> red, std::shared_ptr<lumo::Material> amber,
                            std::shared_ptr<lumo::Material> green);

    TrafficSim& Sim() { return sim_; }
    const TrafficSim& Sim() const { return sim_; }
    lumo::GameObject* CarObject(int index) const;
    bool IsCrashed(int index) const { return !sim_.Cars()[size_t(index)].driving; }
    // People crossing the road: the cars wait for them.
    void SetPedestrians(Pedestrians* people);
    const Pedestrians* People() const { return people_.Get(); }
    // What the cars watched out for on the last step (walkers, the player's car, crashes).
    const std::vector<Obstacle>& Obstacles() const { return obstacles_; }
    // Cars put back on the lanes so far (crashed or stuck).
    int Respawns() const { return respawns_; }
    // A contact the physics reported on traffic car `index`'s body.
    void OnCarContact(int index, const lumo::Collision& contact);

    void FixedUpdate() override;
    void Update() override {}
    bool WantsUpdate() const override { return true; }

private:
    struct CarBody {
        lumo::Ref<lumo::GameObject> object;
        lumo::Rigidbody* body = nullptr;
        float restFor = 0;     // crashed: seconds lying still or on its side
        float crashedFor = 0;  // crashed: seconds since the crash
        // The look's wheel pivots ("Wheel0".."Wheel3", front left, front right, rear left,
        // rear right), when it has them: turned as the car rolls, the front ones steered.
        lumo::Transform* wheels[4] = {nullptr, nullptr, nullptr, nullptr};
        float wheelRadius = 0.34f, wheelBase = 2.6f;
        float spin = 0;        // degrees
        lumo::Vec2 lastDir{0, 1};
    };
    void TurnWheels(CarBody& cb, const TrafficCar& c, float dt);
    struct Lamp {
        int light, group;
        lumo::MeshRenderer* renderer;
        lumo::Vec3 spots[3];  // red, amber, green
    };
    void FindPlayer();
    void GatherObstacles();
    void ShowLamps(bool all);
    void Crash(int index, lumo::Vec2 push, lumo::Vec3 at);
    bool Respawn(int index, bool mustBeUnseen);
    bool IsSeen(lumo::Vec2 pos) const;

    TrafficSim sim_;
    std::vector<CarBody> cars_;
    std::vector<Lamp> lamps_;
    std::shared_ptr<lumo::Material> signalMaterials_[3];
    std::vector<Obstacle> obstacles_;  // reused every step
    lumo::Ref<Pedestrians> people_;
    lumo::Ref<lumo::GameObject> player_;
    lumo::Rigidbody* playerBody_ = nullptr;
    int playerSearchIn_ = 0;
    int respawns_ = 0;
};

// On every traffic car's object: hands the contacts its body reports to the system.
class TrafficCarContact : public lumo::Component {
public:
    lumo::Ref<TrafficSystem> system;
    int index = -1;
    void OnCollisionEnter(const lumo::Collision& contact) override;
    bool WantsUpdate() const override { return false; }
};

}  // namespace traffic
