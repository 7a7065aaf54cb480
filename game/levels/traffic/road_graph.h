#pragma once
// The city's roads as one graph: crossings joined by two-way roads, and the lanes on them.
// The traffic drives the lanes; the autoplay bot plans its routes over the roads. Both come
// from one RoadNetwork, so a stop line, a crossing's width or a dead end is the same to both.
//
// Lanes: every road gives one lane per direction and lane number, running between the stop
// lines of its two crossings; every crossing gives connectors from its incoming lanes to the
// outgoing lanes they may turn into. Lanes and connectors are both segments: polylines
// with a length, a speed limit and the segments that may follow.
//
// Turns: straight on, right and left everywhere (a left turn yields to oncoming traffic,
// see TrafficSim); U-turns only at dead ends. On multi-lane roads the outer lane turns right
// and the inner one left; a turn into a multi-lane road may end in any of its lanes.
//
// Routes: the shortest way over the roads driven one way or the other, with no turning back
// at a crossing unless it is a dead end (a car cannot turn on a street), held in the
// right-hand lane next to the road's middle.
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

class RoadGraph {
public:
    void Build(const RoadNetwork& net);

    // Crossings and roads.
    int NodeCount() const { return int(nodes_.size()); }
    lumo::Vec2 NodePos(int node) const { return nodes_[size_t(node)]; }
    bool Empty() const { return roads_.empty(); }
    // Half the width of a crossing's widest road (its lanes both ways), metres; the stop
    // lines sit the crossing margin beyond it.
    float CrossingHalfWidth(int node) const { return crossingHalf_[size_t(node)]; }
    float CrossingMargin() const { return crossingMargin_; }

    // The road point nearest to p: its road, the share along it (0 at its from end, 1 at
    // its to end), the point.
    struct RoadPoint {
        int road = -1;
        float t = 0;
        lumo::Vec2 point;
        float distance = 0;
        float halfWidth = 0;  // of that road
        lumo::Vec2 dir;       // of that road, from its from end to its to end (unit)
    };
    RoadPoint Nearest(lumo::Vec2 p) const;

    // Waypoints from a car at `from` facing `heading` (unit; zero: either way) to `to`: the
    // crossings of the shortest road route (a start that needs a turn back costs more than
    // any way round the blocks), each held in the middle of the right-hand lane next to the
    // road's middle, then the road point by `to` and `to` itself. With `arrive` (unit) the
    // car must be driving that way along the road when it gets to `to`, in the lane `to`
    // lies in: the route comes onto the road from the crossing behind `to` and runs the
    // last metres in that lane. Empty when there are no roads. nodes (optional) receives,
    // per waypoint, the crossing it stands for or -1.
    std::vector<lumo::Vec2> Route(lumo::Vec2 from, lumo::Vec2 heading, lumo::Vec2 to, std::vector<int>* nodes = nullptr,
                                  lumo::Vec2 arrive = {0, 0}) const;
    // The same into out (cleared first), reusing its room and the graph's own search lists:
    // a route planned again while driving allocates nothing. Main thread only.
    void Route(lumo::Vec2 from, lumo::Vec2 heading, lumo::Vec2 to, std::vector<lumo::Vec2>& out,
               std::vector<int>* nodes, lumo::Vec2 arrive = {0, 0}) const;

    // Lanes and connectors.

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
    struct RoadEdge {
        int a, b;  // crossings
        float halfWidth, laneWidth;
    };
    // A route along the roads' middles: per point, the crossing it is (or -1) and the
    // lane offset of the way out of it.
    struct CentreLine {
        std::vector<lumo::Vec2> points;
        std::vector<int> nodes;
        std::vector<float> lane;
    };
    void BuildLanes(const RoadNetwork& net);
    bool ShortestWay(const RoadPoint& start, lumo::Vec2 from, lumo::Vec2 heading, const RoadPoint& goal, lumo::Vec2 way,
                     CentreLine& line) const;
    static void KeepRight(const CentreLine& line, bool directed, std::vector<lumo::Vec2>& out, std::vector<int>* nodes);

    std::vector<lumo::Vec2> nodes_;
    std::vector<RoadEdge> roads_;
    std::vector<std::vector<int>> adjacent_;  // per crossing: its roads
    std::vector<float> crossingHalf_;         // per crossing
    float crossingMargin_ = 3;
    std::vector<Segment> segments_;
    // The route search's lists, kept between searches for their room.
    struct RouteScratch {
        std::vector<float> cost;
        std::vector<int> prev, chain;
        std::vector<std::pair<float, int>> open;
        CentreLine line;
    };
    mutable RouteScratch scratch_;
};

}  // namespace traffic
