#pragma once
// The lanes the traffic drives on, derived from a RoadNetwork.
//
// Every road gives one lane per direction and lane number, running between the stop lines
// of its two crossings; every crossing gives connectors from its incoming lanes to the
// outgoing lanes they may turn into. Lanes and connectors are both segments: polylines
// with a length, a speed limit and the segments that may follow.
//
// Turns: straight on, right and left everywhere (a left turn yields to oncoming traffic,
// see TrafficSim); U-turns only at dead ends. On multi-lane roads the outer lane turns right
// and the inner one left; a turn into a multi-lane road may end in any of its lanes.
#include <vector>

#include "game/levels/traffic/road_network.h"

namespace traffic {

enum class SegmentKind { Lane, Connector };
enum class Turn { Straight, Right, Left, UTurn };

struct Segment {
    SegmentKind kind = SegmentKind::Lane;
    std::vector<lumo::Vec2> points;   // at least two
    std::vector<float> distance;      // along the polyline, per point
    float length = 0;
    float speed = 11;                 // limit, metres per second
    int road = -1;                    // lanes: the road; connectors: the incoming lane's road
    int lane = 0;                     // lanes: 0 is next to the centre line
    int node = -1;                    // lanes: the crossing they lead into; connectors: theirs
    int from = -1;                    // connectors: the incoming lane segment
    int group = 0;                    // lanes: signal group of their approach (0 north-south, 1 east-west)
    Turn turn = Turn::Straight;       // connectors
    std::vector<int> oncoming;        // lanes: lanes entering the same crossing head-on
    std::vector<int> next;            // segments that may follow
};

// Where a point at distance s along a segment is, and which way it faces.
struct SegmentPoint {
    lumo::Vec2 pos;
    lumo::Vec2 dir;  // unit
};

class LaneGraph {
public:
    void Build(const RoadNetwork& net);

    const std::vector<Segment>& Segments() const { return segments_; }
    const Segment& At(int i) const { return segments_[size_t(i)]; }
    int Count() const { return int(segments_.size()); }
    SegmentPoint PointAt(int segment, float s) const;

    // Segments reachable from start by following next (start included).
    std::vector<bool> ReachableFrom(int start) const;
    // Every segment reachable from every other.
    bool IsStronglyConnected() const;

    // Lane segments of a road in one direction (toNode), lane 0 first; for signal heads.
    std::vector<int> LanesInto(int road, int toNode) const;

private:
    std::vector<Segment> segments_;
};

}  // namespace traffic
