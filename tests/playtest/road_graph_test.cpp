// The bot's road planner on the shipped street grid's shape.
#include "apps/lumo/playtest/road_graph.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using lumo::Vec2;
using playtest::RoadGraph;

content::StreetGrid Grid() {
    content::StreetGrid g;  // 4 x 4 blocks of 40 m, roads 12 m wide: road lines at -104, -52, 0, 52, 104
    g.heights = {10};
    return g;
}

// Distance from p to the nearest road middle.
float OffRoad(const RoadGraph& r, Vec2 p) { return r.Nearest(p).distance; }

TEST(RoadGraph, RouteRunsAlongRoadsThroughCrossingsToTheGoal) {
    RoadGraph r = RoadGraph::FromStreetGrid(Grid());
    // A car on road x = 0 facing north, to a stop on road z = 52 further east.
    Vec2 from{0, -80}, to{78, 52};
    auto route = r.Route(from, {0, 1}, to, 2.5f);
    ASSERT_GE(route.size(), 4u);
    EXPECT_EQ(route.front().x, from.x);
    EXPECT_EQ(route.back().x, to.x);
    EXPECT_EQ(route.back().y, to.y);
    // Every point between stays within the road, kept right of its middle.
    for (size_t i = 1; i + 1 < route.size(); ++i) EXPECT_LT(OffRoad(r, route[i]), 6.0f) << i;
    // Northbound on x = 0 the right side is east (x > 0).
    EXPECT_GT(route[1].x, 0.0f);
    // It goes north first, as the car faces, and turns east at z = 52 (no detour south).
    for (const Vec2& p : route) EXPECT_GE(p.y, -81.0f);
}

TEST(RoadGraph, AGoalBehindTheCarIsReachedByTheShorterWayRoundIncludingTheTurn) {
    RoadGraph r = RoadGraph::FromStreetGrid(Grid());
    // Facing north at z = -80 with the goal 20 m behind on the same road: straight back,
    // not round the blocks.
    auto route = r.Route({0, -80}, {0, 1}, {0, -100}, 2.5f);
    ASSERT_GE(route.size(), 2u);
    for (const Vec2& p : route) EXPECT_LT(std::fabs(p.x), 6.0f);
}

TEST(RoadGraph, NoRoadsNoRoute) {
    RoadGraph r;
    EXPECT_TRUE(r.Route({0, 0}, {0, 1}, {10, 10}, 2.5f).empty());
}

}  // namespace
