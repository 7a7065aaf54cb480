// Routes over the road graph, on the shipped street grid's shape.
#include "game/levels/traffic/road_graph.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using lumo::Vec2;
using traffic::RoadGraph;

// A 5 x 5 grid of crossings 52 m apart (-104 .. 104), one 3.5 m lane each way.
RoadGraph Grid() {
    traffic::RoadNetwork net;
    auto id = [](int i, int j) { return i * 5 + j; };
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) net.nodes.push_back({"n", {float(i - 2) * 52, float(j - 2) * 52}});
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            if (i < 4) net.roads.push_back({"r", id(i, j), id(i + 1, j)});
            if (j < 4) net.roads.push_back({"r", id(i, j), id(i, j + 1)});
        }
    RoadGraph graph;
    graph.Build(net);
    return graph;
}

// Distance from p to the nearest road middle.
float OffRoad(const RoadGraph& r, Vec2 p) { return r.Nearest(p).distance; }

TEST(RoadGraphRoute, RouteRunsAlongRoadsThroughCrossingsToTheGoal) {
    RoadGraph r = Grid();
    // A car on road x = 0 facing north, to a stop on road z = 52 further east.
    Vec2 from{0, -80}, to{78, 52};
    auto route = r.Route(from, {0, 1}, to);
    ASSERT_GE(route.size(), 4u);
    EXPECT_EQ(route.front().x, from.x);
    EXPECT_EQ(route.back().x, to.x);
    EXPECT_EQ(route.back().y, to.y);
    // Every point between stays within the road, in the middle of the right-hand lane.
    for (size_t i = 1; i + 1 < route.size(); ++i) EXPECT_LT(OffRoad(r, route[i]), 3.5f) << i;
    // Northbound on x = 0 the right side is east: half a lane over.
    EXPECT_NEAR(route[1].x, 1.75f, 0.01f);
    // It goes north first, as the car faces, and turns east at z = 52 (no detour south).
    for (const Vec2& p : route) EXPECT_GE(p.y, -81.0f);
}

TEST(RoadGraphRoute, AGoalBehindTheCarIsReachedRoundABlockNotByTurningOnTheStreet) {
    RoadGraph r = Grid();
    // Facing north at z = -80 with the goal 20 m behind on the same road: on to the next
    // crossing, round a block, and back down the road southbound; no turn at a crossing.
    std::vector<int> nodes;
    auto route = r.Route({0, -80}, {0, 1}, {0, -100}, &nodes);
    ASSERT_GE(route.size(), 5u);
    EXPECT_GT(route[2].y, -80.0f);  // forward first, to the crossing ahead
    for (size_t i = 2; i < nodes.size(); ++i)
        if (nodes[i] >= 0 && nodes[i - 2] >= 0) { EXPECT_NE(nodes[i], nodes[i - 2]) << "turned back at a crossing"; }
    // The last leg runs south in the southbound lane (west of the middle).
    EXPECT_LT(route[route.size() - 3].x, 0.0f);
    EXPECT_EQ(route.back().y, -100.0f);
}

TEST(RoadGraphRoute, AStopIsComeToAlongItsLaneTheWayItsTrafficDrives) {
    RoadGraph r = Grid();
    // A car westbound in the north lane of road z = 0; the stop sits right beside it in the
    // south lane, which is driven eastbound. It goes on west, round a block, and comes
    // back east along the south lane, in it well before the stop.
    Vec2 stop{26, -1.75f};
    auto route = r.Route({26, 1.75f}, {-1, 0}, stop, nullptr, {1, 0});
    ASSERT_GE(route.size(), 5u);
    EXPECT_LT(route[2].x, 26.0f);  // on west first, as it faces
    Vec2 last = route[route.size() - 2];
    EXPECT_LT(last.x, stop.x - 5);  // the last leg runs east...
    EXPECT_NEAR(last.y, stop.y, 0.01f);  // ...in the stop's lane
    for (size_t i = 1; i + 1 < route.size(); ++i) EXPECT_LT(OffRoad(r, route[i]), 3.5f) << i;
    // Already driving east in that lane short of it: straight on.
    auto straight = r.Route({8, -1.75f}, {1, 0}, stop, nullptr, {1, 0});
    for (const Vec2& p : straight) EXPECT_NEAR(p.y, -1.75f, 0.01f);
    EXPECT_LE(straight.size(), 4u);
}

TEST(RoadGraphRoute, BetweenTwoRightTurnsTheCarKeepsToItsLane) {
    RoadGraph r = Grid();
    // North on x = 0, right at (0, 52), right again at (52, 52) and south to a stop on
    // x = 52: along the middle of the block between the turns it is in the eastbound lane.
    auto route = r.Route({1.75f, 20}, {0, 1}, {53.75f, 20}, nullptr, {0, -1});
    int inLane = 0;
    for (const Vec2& p : route)
        if (p.x > 11 && p.x < 41) {
            EXPECT_NEAR(p.y, 52 - 1.75f, 0.01f) << p.x;
            ++inLane;
        }
    EXPECT_EQ(inLane, 2);  // where the first turn's swing ends and the second's begins
}

// The bot plans again and again into the same lists, on one graph that keeps its search
// lists: nothing of one search may leak into the next.
TEST(RoadGraphRoute, RoutesPlannedIntoKeptListsMatchFreshOnes) {
    struct Case {
        Vec2 from, heading, to, arrive;
    };
    const Case cases[] = {
        {{0, -80}, {0, 1}, {78, 52}, {0, 0}},            // the long way across
        {{0, -80}, {0, 1}, {0, -100}, {0, 0}},           // round a block
        {{26, 1.75f}, {-1, 0}, {40, -1.75f}, {1, 0}},    // into a lane the way it is driven
        {{1.75f, 20}, {0, 1}, {53.75f, 20}, {0, -1}},    // two right turns
        {{-100, -100}, {1, 0}, {-90, -104}, {0, 0}},     // a few metres along the start's road
    };
    RoadGraph kept = Grid();
    std::vector<Vec2> route;
    std::vector<int> nodes;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[pass == 0 ? i : std::size(cases) - 1 - i];
            SCOPED_TRACE(testing::Message() << "pass " << pass << " case " << i);
            std::vector<int> freshNodes;
            std::vector<Vec2> fresh = Grid().Route(c.from, c.heading, c.to, &freshNodes, c.arrive);
            kept.Route(c.from, c.heading, c.to, route, &nodes, c.arrive);
            ASSERT_FALSE(fresh.empty());
            ASSERT_EQ(route.size(), fresh.size());
            for (size_t k = 0; k < fresh.size(); ++k) {
                EXPECT_EQ(route[k].x, fresh[k].x) << k;
                EXPECT_EQ(route[k].y, fresh[k].y) << k;
            }
            EXPECT_EQ(nodes, freshNodes);
        }
}

TEST(RoadGraphRoute, NoRoadsNoRoute) {
    RoadGraph r;
    EXPECT_TRUE(r.Route({0, 0}, {0, 1}, {10, 10}).empty());
}

TEST(RoadGraphRoute, TheRouteNamesTheCrossingsItPasses) {
    RoadGraph r = Grid();
    std::vector<int> nodes;
    auto route = r.Route({0, -80}, {0, 1}, {78, 52}, &nodes);
    ASSERT_EQ(nodes.size(), route.size());
    std::vector<int> crossings;
    for (int n : nodes)
        if (n >= 0) crossings.push_back(n);
    // North through (0, -52), (0, 0) to (0, 52), then east to (52, 52): nodes 11, 12, 13, 18.
    EXPECT_EQ(crossings, (std::vector<int>{11, 12, 13, 18}));
}

TEST(RoadGraphRoute, ACrossingsStopLineIsWhereItsLanesEnd) {
    // A route's stop at a light is measured from the crossing's middle by its half width and
    // margin; the lanes the traffic drives end on the same line, on a road of any width.
    traffic::RoadNetwork net;
    net.nodes = {{"c", {0, 0}, true}, {"s", {0, -80}}, {"e", {80, 0}}};
    net.roads = {{"narrow", 1, 0, 1, 3.5f, 11}, {"avenue", 0, 2, 2, 3.0f, 13}};
    net.crossingMargin = 2.5f;
    RoadGraph g;
    g.Build(net);
    EXPECT_FLOAT_EQ(g.CrossingHalfWidth(0), 6.0f);  // the avenue: two lanes of 3 m each way
    for (int road : {0, 1})
        for (int lane : g.LanesInto(road, 0)) {
            lumo::Vec2 end = g.At(lane).points.back();
            float along = road == 0 ? -end.y : end.x;  // from the crossing's middle, along the road
            EXPECT_NEAR(along, g.CrossingHalfWidth(0) + g.CrossingMargin(), 1e-4f) << road;
        }
}

}  // namespace
