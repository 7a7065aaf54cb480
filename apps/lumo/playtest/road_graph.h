#pragma once
// The roads as the bot plans on them: crossings (nodes with a plan position) joined by
// two-way roads (edges with a half width and the lane width). Built from the city's road
// network, the one the traffic's lane graph comes from; any road data with crossings and
// roads between them fills it the same way.
//
// Plan coordinates: x east, z north, metres; cars drive on the right.
#include <vector>

#include "engine/core/math.h"
#include "game/levels/traffic/road_network.h"

namespace playtest {

class RoadGraph {
public:
    int AddNode(lumo::Vec2 pos);
    // laneWidth: the lane next to the middle, whose centre the bot keeps to.
    void AddEdge(int a, int b, float halfWidth, float laneWidth);
    int NodeCount() const { return int(nodes_.size()); }
    bool Empty() const { return edges_.empty(); }

    // The road point nearest to p: its edge, the share along it (0 at a, 1 at b), the point.
    struct Place {
        int edge = -1;
        float t = 0;
        lumo::Vec2 point;
        float distance = 0;
        float halfWidth = 0;  // of that road
        lumo::Vec2 dir;       // of that road, from its a end to its b end (unit)
    };
    Place Nearest(lumo::Vec2 p) const;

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
    lumo::Vec2 NodePos(int node) const { return nodes_[size_t(node)]; }

    static RoadGraph FromRoadNetwork(const traffic::RoadNetwork& net);

private:
    struct Edge {
        int a, b;
        float halfWidth, laneWidth;
    };
    std::vector<lumo::Vec2> nodes_;
    std::vector<Edge> edges_;
    std::vector<std::vector<int>> adjacent_;  // per node: edge indices
};

}  // namespace playtest
