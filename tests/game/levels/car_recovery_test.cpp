// Where a recovered car is put back: the lane spot chosen near it.
#include "game/levels/car_recovery.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using lumo::Vec2;

// One road 100 m long from (0, 0) north to (0, 100), one 3.5 m lane each way, plus a short
// stub east of its south end (too short to be put back on).
traffic::RoadGraph Road() {
    traffic::RoadNetwork net;
    net.nodes = {{"s", {0, 0}}, {"n", {0, 100}}, {"e", {18, 0}}};
    net.roads = {{"long", 0, 1}, {"stub", 0, 2}};
    traffic::RoadGraph g;
    g.Build(net);
    return g;
}

struct Case {
    const char* what;
    Vec2 pos, heading;
    float x;        // the lane: +1.75 northbound, -1.75 southbound
    Vec2 dir;
};

TEST(CarRecoverySpot, PutsTheCarOnTheNearestLaneTheWayItFaced) {
    traffic::RoadGraph g = Road();
    const Case cases[] = {
        {"west of the road facing north", {-30, 50}, {0, 1}, 1.75f, {0, 1}},
        {"west of the road facing south", {-30, 50}, {0, -1}, -1.75f, {0, -1}},
        // The southbound lane is 3.5 m nearer, not enough to turn the car round.
        {"beside the southbound lane facing north", {-6, 50}, {0, 1}, 1.75f, {0, 1}},
        {"across the road facing west", {30, 50}, {-1, 0}, 1.75f, {0, 1}},
    };
    for (const Case& c : cases) {
        CarRecovery::Spot s = CarRecovery::NearestLaneSpot(g, c.pos, c.heading, nullptr);
        ASSERT_TRUE(s.ok) << c.what;
        EXPECT_NEAR(s.pos.x, c.x, 0.01f) << c.what;
        EXPECT_NEAR(s.pos.y, 50, 0.01f) << c.what;
        EXPECT_NEAR(s.dir.x, c.dir.x, 1e-3f) << c.what;
        EXPECT_NEAR(s.dir.y, c.dir.y, 1e-3f) << c.what;
    }
}

TEST(CarRecoverySpot, KeepsRoomAheadAndMovesAlongTheLaneOffTakenStretches) {
    traffic::RoadGraph g = Road();
    // Past the north crossing, facing north: the northbound lane ends at its stop line, so
    // the spot leaves room to stop before it.
    CarRecovery::Spot end = CarRecovery::NearestLaneSpot(g, {0, 140}, {0, 1}, nullptr);
    ASSERT_TRUE(end.ok);
    EXPECT_LE(end.pos.y, 100 - CarRecovery::kRoomAhead + 0.01f);
    EXPECT_GT(end.pos.y, 50);
    // A traffic car on the nearest stretch: the spot moves along the lane, ahead first.
    auto free = [](Vec2 p) { return std::fabs(p.y - 50) > 8; };
    CarRecovery::Spot moved = CarRecovery::NearestLaneSpot(g, {-30, 50}, {0, 1}, free);
    ASSERT_TRUE(moved.ok);
    EXPECT_NEAR(moved.pos.x, 1.75f, 0.01f);
    EXPECT_GT(moved.pos.y, 58);
    EXPECT_LT(moved.pos.y, 65);
    // Nowhere free: no spot.
    EXPECT_FALSE(CarRecovery::NearestLaneSpot(g, {-30, 50}, {0, 1}, [](Vec2) { return false; }).ok);
    EXPECT_FALSE(CarRecovery::NearestLaneSpot(traffic::RoadGraph{}, {0, 0}, {0, 1}, nullptr).ok);
}

}  // namespace
