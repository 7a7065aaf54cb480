#pragma once
// The roads as the bot plans on them: crossings (nodes with a plan position) joined by
// two-way roads (edges with a half width). Built from the street grid today; any road data
// with crossings and roads between them (a city's lane graph) fills it the same way.
//
// Plan coordinates: x east, z north, metres; cars drive on the right.
#include <vector>

#include "content/city/street_grid.h"
#include "engine/core/math.h"

namespace playtest {

class RoadGraph {
public:
    int AddNode(lumo::Vec2 pos);
    void AddEdge(int a, int b, float halfWidth);
    int NodeCount() const { return int(nodes_.size()); }
    bool Empty() const { return edges_.empty(); }

    // The road point nearest to p: its edge, the share along it (0 at a, 1 at b), the point.
    struct Place {
        int edge = -1;
        float t = 0;
        lumo::Vec2 point;
        float distance = 0;
    };
    Place Nearest(lumo::Vec2 p) const;

    // Waypoints from a car at `from` facing `heading` (unit) to `to`: the crossings of the
    // shortest road route (a start that needs a turn back costs a little more), each held
    // `keepRight` metres to the right of the road's middle, then the road point by `to`
    // and `to` itself. Empty when there are no roads.
    std::vector<lumo::Vec2> Route(lumo::Vec2 from, lumo::Vec2 heading, lumo::Vec2 to, float keepRight) const;

    static RoadGraph FromStreetGrid(const content::StreetGrid& grid);

private:
    struct Edge {
        int a, b;
        float halfWidth;
    };
    std::vector<lumo::Vec2> nodes_;
    std::vector<Edge> edges_;
    std::vector<std::vector<int>> adjacent_;  // per node: edge indices
};

}  // namespace playtest
