#pragma once
// Puts a car that can no longer drive on back onto the streets: one that left the city
// (past its edge, or fallen below the ground), one that lies on its side or roof, and one
// whose driver has held the pedals for a while without it moving (wedged against a wall or
// a wreck). It comes back on the nearest lane facing along it, on a stretch no traffic car
// stands on, and a toast says so.
//
// Everything it reads is the simulated state (the body's pose and speed, the pedals the
// car took), checked in the physics step, so a replay recovers the car at the same step.
// It does nothing while the car takes no driver input (a pick-up's walk, the wash).
#include <functional>
#include <string>

#include "engine/core/core.h"
#include "game/levels/traffic/road_graph.h"

namespace traffic {
class TrafficSystem;
}

class CarRecovery : public lumo::Component {
public:
    enum class Reason { None, OffTheStreets, UpsideDown, Stuck };

    static constexpr float kEdgeMargin = 40;        // metres past the outermost crossings
    static constexpr float kFallDepth = 3;          // metres below the road
    static constexpr float kOffSeconds = 1.0f;
    static constexpr float kUpsideDownSeconds = 2.5f;
    static constexpr float kStuckSeconds = 5.0f;    // pedal held, car not moving
    static constexpr float kClearOfTraffic = 8;     // metres between the spot and any traffic car
    static constexpr float kEndRoom = 4;            // metres from the lane's start
    static constexpr float kRoomAhead = 20;         // metres of lane ahead before the next crossing

    // The roads and the cars to keep clear of; found in the scene on the first step when unset.
    lumo::Ref<traffic::TrafficSystem> traffic;

    int Recoveries() const { return recoveries_; }
    Reason LastReason() const { return last_; }

    // The lane spot nearest to pos: a lane facing within 90 degrees of heading comes before
    // one the other way unless that is much nearer; the spot keeps kEndRoom from the lane's
    // start and kRoomAhead from its end, and moves along the lane until isFree says so. ok is
    // false without lanes or room. A stuck car comes back facing away from what it pushed.
    struct Spot {
        bool ok = false;
        lumo::Vec2 pos;
        lumo::Vec2 dir;
    };
    static Spot NearestLaneSpot(const traffic::RoadGraph& graph, lumo::Vec2 pos, lumo::Vec2 heading,
                                const std::function<bool(lumo::Vec2)>& isFree);
    static std::string Message(Reason reason, bool chinese);

    void FixedUpdate() override;

private:
    void Recover(Reason reason, lumo::Vec2 heading);

    float offFor_ = 0, upsideDownFor_ = 0, stuckFor_ = 0;
    int recoveries_ = 0;
    Reason last_ = Reason::None;
};
