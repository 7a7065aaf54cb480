#pragma once
// The traffic's simulation, apart from scene objects: cars as points moving along the road
// graph's lanes, the lights on their shared clock, and the driver model.
//
// Each car keeps a short route (its segment and the next two), picked at random among the
// allowed turns as it goes. Its speed follows the intelligent-driver model: it accelerates
// towards the limit of its segment and brakes smoothly for whatever is nearest ahead: the
// car in front along its route, a car or an obstacle (the player's car, a crashed car)
// inside a narrow corridor ahead, the stop line of a red or amber light, a slow turn.
// A car about to turn left waits at the stop line while oncoming traffic is near or
// still crossing; two cars turning left from opposite sides pass each other.
// Cars are stepped in index order with one seeded generator, so a seed gives one run.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "game/levels/traffic/road_graph.h"
#include "game/levels/traffic/traffic_light.h"

namespace traffic {

struct TrafficSettings {
    int cars = 34;
    SignalTiming timing;
    float carLength = 4.4f, carWidth = 1.8f;
    float maxAccel = 2.0f;        // m/s^2
    float comfortDecel = 3.0f;    // m/s^2
    float headway = 1.2f;         // seconds of gap kept at speed
    float minGap = 2.0f;          // metres kept at a standstill
    float lookAhead = 30.0f;      // metres: how far ahead drivers watch for obstacles
    float stuckSeconds = 40.0f;   // standing this long counts as stuck (longer than a red)
    int carLayer = 0;             // physics layer of the cars' bodies
};

// Something on the road the cars must not run into: the player's car, a crashed car.
struct Obstacle {
    lumo::Vec2 pos, dir, vel;
    float halfLength = 2.3f, halfWidth = 0.95f;
    bool person = false;  // a walker on a crosswalk
    int yieldsTo = -1;    // the car a person stands for, which does not wait for them
};

struct TrafficCar {
    bool driving = true;      // false while the physics owns it (after a crash)
    int route[3] = {0, 0, 0}; // current segment, then the next two
    float s = 0;              // metres along route[0], at the car's centre
    float speed = 0;          // m/s
    float temper = 1;         // share of the speed limit this driver keeps to
    lumo::Vec2 pos, dir{0, 1};
    float stoppedFor = 0;     // seconds at a standstill
    bool heldByLight = false; // the last step braked for a light
    bool yielding = false;    // the last step waited to turn left
};

class TrafficSim {
public:
    void Setup(const RoadNetwork& net, const TrafficSettings& settings, uint64_t seed);
    // Places settings.cars cars on free spots of random lanes.
    void SpawnAll();
    // A car at s along a segment, standing; returns its index.
    int AddCar(int segment, float s, float speed = 0);

    void Step(float dt, const std::vector<Obstacle>& obstacles);

    double Clock() const { return clock_; }
    void SetClock(double seconds);
    const RoadGraph& Graph() const { return graph_; }
    const TrafficSettings& Settings() const { return settings_; }
    const std::vector<TrafficLight>& Lights() const { return lights_; }
    // The light of a crossing, or null where there is none.
    const TrafficLight* LightAt(int node) const;
    // Lights whose phase changed in the last Step or SetClock.
    const std::vector<int>& ChangedLights() const { return changed_; }

    std::vector<TrafficCar>& Cars() { return cars_; }
    const std::vector<TrafficCar>& Cars() const { return cars_; }
    // Takes a car off the lanes (its body is in the physics' hands now).
    void Release(int car);
    // Puts a car back on the lanes, standing.
    void Place(int car, int segment, float s);
    // A lane spot at least `clearance` metres from every car where accept(pos) holds, tried
    // from a random lane on; false when there is none.
    bool FindFreeSpot(const std::function<bool(lumo::Vec2)>& accept, float clearance, int* segment, float* s);

private:
    uint32_t NextRandom();
    int PickNext(int segment);
    void SetRoute(TrafficCar& car, int segment);
    void UpdatePose(TrafficCar& car) const;
    float SegmentLength(int segment) const { return graph_.At(segment).length; }
    bool OncomingTraffic(const TrafficCar& car) const;
    // rel (from the car to another) lies in the short corridor right in front of it.
    bool InFront(const TrafficCar& car, lumo::Vec2 rel) const;
    // The point `ahead` metres on along the car's route (its segment and the next two).
    lumo::Vec2 RoutePoint(const TrafficCar& car, float ahead) const;

    RoadGraph graph_;
    TrafficSettings settings_;
    std::vector<TrafficLight> lights_;
    std::vector<int> lightOfNode_;
    std::vector<int> changed_;
    std::vector<int> laneSegments_;
    // Per segment, what the step's search for the car ahead reads of it (the segments
    // themselves are large and scattered).
    struct ConnectorOf {
        bool connector = false;
        int from = -1;
    };
    std::vector<ConnectorOf> connectorOf_;
    float inFrontReach_ = 0;
    // What the search for the car ahead tests first of every car, as it stands right now
    // in the step (cars earlier in the order have moved already).
    // Kept column by column so the test runs over all cars at once.
    static constexpr int kNotAConnector = INT32_MIN;
    struct CarProbes {
        std::vector<float> x, y;
        std::vector<int> segment;
        std::vector<int> connectorFrom;  // of its segment when that is a connector
        std::vector<uint32_t> driving, pick;
        void Resize(size_t n) {
            x.resize(n), y.resize(n), segment.resize(n), connectorFrom.resize(n), driving.resize(n), pick.resize(n);
        }
    };
    void Probe(size_t car);
    CarProbes probes_;
    std::vector<size_t> candidates_;
    std::vector<TrafficCar> cars_;
    double clock_ = 0;
    uint64_t rng_ = 0;
};

}  // namespace traffic
