// The road graph's lanes, the lights and the driver model, without scene objects.
#include <gtest/gtest.h>

#include <functional>

#include "game/levels/traffic/traffic_sim.h"

namespace traffic {
namespace {

using lumo::Vec2;

// A crossing with lights at the origin and four arms of 100 m ending in dead ends.
RoadNetwork Plus() {
    RoadNetwork net;
    net.nodes = {{"C", {0, 0}, true, 0}, {"N", {0, 100}}, {"S", {0, -100}}, {"E", {100, 0}}, {"W", {-100, 0}}};
    for (int arm = 1; arm <= 4; ++arm) net.roads.push_back({"arm", 0, arm, 1, 3.5f, 11});
    return net;
}

// n x n crossings 60 m apart; the middle column is a two-lane avenue.
RoadNetwork Grid(int n) {
    RoadNetwork net;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            bool edgeX = x == 0 || x == n - 1, edgeZ = z == 0 || z == n - 1;
            net.nodes.push_back({"n", {float(x) * 60, float(z) * 60}, !(edgeX && edgeZ), float(x + z)});
        }
    for (int z = 0; z < n; ++z)
        for (int x = 0; x + 1 < n; ++x) net.roads.push_back({"ew", z * n + x, z * n + x + 1, 1, 3.5f, 11});
    for (int x = 0; x < n; ++x)
        for (int z = 0; z + 1 < n; ++z) net.roads.push_back({"ns", z * n + x, (z + 1) * n + x, x == n / 2 ? 2 : 1, 3.5f, 13});
    return net;
}

// The northbound lane of the plus's south arm (the one leading into the crossing).
int SouthApproach(const RoadGraph& g) { return g.LanesInto(1, 0).front(); }

TEST(RoadGraphLanes, EveryLaneReachesEveryOther) {
    for (auto& [name, net] : std::vector<std::pair<const char*, RoadNetwork>>{{"plus", Plus()}, {"grid", Grid(5)}}) {
        RoadGraph g;
        g.Build(net);
        EXPECT_TRUE(g.IsStronglyConnected()) << name;
        for (const Segment& s : g.Segments()) EXPECT_FALSE(s.next.empty()) << name;
    }
    // Two roads that never meet are two worlds.
    RoadNetwork apart;
    apart.nodes = {{"a", {0, 0}}, {"b", {0, 100}}, {"c", {500, 0}}, {"d", {500, 100}}};
    apart.roads = {{"r", 0, 1, 1, 3.5f, 11}, {"q", 2, 3, 1, 3.5f, 11}};
    RoadGraph g;
    g.Build(apart);
    EXPECT_FALSE(g.IsStronglyConnected());
}

TEST(RoadGraphLanes, TurnsFollowTheRules) {
    RoadGraph g;
    g.Build(Plus());
    // From the south: straight on, right and left, no U-turn; the north arm comes head-on.
    int in = SouthApproach(g);
    std::vector<Turn> turns;
    for (int c : g.At(in).next) turns.push_back(g.At(c).turn);
    EXPECT_EQ(turns.size(), 3u);
    for (Turn t : {Turn::Straight, Turn::Right, Turn::Left}) EXPECT_NE(std::find(turns.begin(), turns.end(), t), turns.end());
    EXPECT_EQ(g.At(in).oncoming, g.LanesInto(0, 0));
    // The right turn ends on the east arm's eastbound lane, on the right of the road.
    for (int c : g.At(in).next)
        if (g.At(c).turn == Turn::Right) {
            const Segment& out = g.At(g.At(c).next[0]);
            EXPECT_GT(out.points.back().x, 50);
            EXPECT_LT(out.points.back().y, 0);
        }
    // A dead end turns round.
    int intoNorthEnd = g.LanesInto(0, 1).front();
    ASSERT_EQ(g.At(intoNorthEnd).next.size(), 1u);
    EXPECT_EQ(g.At(g.At(intoNorthEnd).next[0]).turn, Turn::UTurn);
}

TEST(TrafficLightTest, PlanOnTheSharedClock) {
    SignalTiming t{10, 2, 1};  // cycle 26 s
    TrafficLight light(0, 3, t);  // runs 3 s ahead of the clock
    struct Case { double clock; Signal g0, g1; };
    const Case cases[] = {
        {-3, Signal::Green, Signal::Red},  {6.9, Signal::Green, Signal::Red}, {7.5, Signal::Amber, Signal::Red},
        {9.5, Signal::Red, Signal::Red},   {10, Signal::Red, Signal::Green}, {21.5, Signal::Red, Signal::Amber},
        {22.5, Signal::Red, Signal::Red},  {23, Signal::Green, Signal::Red}, {49, Signal::Green, Signal::Red},
    };
    for (const Case& c : cases) {
        light.Advance(c.clock);
        EXPECT_EQ(light.StateOf(0), c.g0) << c.clock;
        EXPECT_EQ(light.StateOf(1), c.g1) << c.clock;
    }
    light.Advance(0);
    EXPECT_FLOAT_EQ(light.TimeToGreen(1, 0), 10.0f);
    EXPECT_FALSE(light.Advance(0.5));
}

class DriverTest : public ::testing::Test {
public:
    void SetUp() override {
        TrafficSettings s;
        s.cars = 0;
        s.timing = {12, 3, 1.5f};
        sim.Setup(Plus(), s, 1);
        lane = SouthApproach(sim.Graph());
    }
    // Clock where north-south has just turned red (east-west green).
    void RedForNorthSouth() { sim.SetClock(12 + 3 + 1.5 + 0.1); }
    void Run(float seconds, const std::vector<Obstacle>& obstacles = {}) {
        for (float t = 0; t < seconds; t += 0.02f) sim.Step(0.02f, obstacles);
    }
    float ToLine(int car) const {
        const TrafficCar& c = sim.Cars()[size_t(car)];
        return sim.Graph().At(c.route[0]).length - c.s - sim.Settings().carLength * 0.5f;
    }
    TrafficSim sim;
    int lane = 0;
};

TEST_F(DriverTest, StopsForWhatStandsAheadAndGoesOnWhenItClears) {
    struct Case {
        const char* what;
        std::function<std::vector<Obstacle>(DriverTest&)> setUp;
    };
    const Case cases[] = {
        {"a red light", [](DriverTest& t) { t.RedForNorthSouth(); return std::vector<Obstacle>{}; }},
        {"the player's car", [](DriverTest& t) {
             t.sim.SetClock(0);  // green all the way
             Obstacle o;
             o.pos = t.sim.Graph().PointAt(t.lane, 70).pos;
             o.dir = {0, 1};
             return std::vector<Obstacle>{o};
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        std::vector<Obstacle> obstacles = c.setUp(*this);
        int car = sim.AddCar(lane, 10, 8);
        Run(14, obstacles);
        const TrafficCar& me = sim.Cars()[size_t(car)];
        EXPECT_LT(me.speed, 0.1f) << c.what;
        EXPECT_EQ(me.route[0], lane) << c.what;
        if (obstacles.empty()) {
            EXPECT_GT(ToLine(car), 0.0f) << c.what;
            EXPECT_LT(ToLine(car), 2.0f) << c.what;
            EXPECT_TRUE(me.heldByLight);
        } else {
            float gap = 70 - me.s - sim.Settings().carLength * 0.5f - obstacles[0].halfLength;
            EXPECT_GT(gap, 0.5f) << c.what;
            EXPECT_LT(gap, 4.0f) << c.what;
        }
        // The light turns green / the player drives off: the car goes on into the crossing.
        sim.SetClock(0);
        Run(8);
        EXPECT_NE(sim.Cars()[size_t(car)].route[0], lane) << c.what;
        EXPECT_GT(sim.Cars()[size_t(car)].speed, 3.0f) << c.what;
    }
}

TEST_F(DriverTest, QueuesBehindAStoppedCarAndBothLeaveOnGreen) {
    RedForNorthSouth();
    int front = sim.AddCar(lane, 50, 6);
    int back = sim.AddCar(lane, 5, 9);
    Run(12);
    const TrafficCar& a = sim.Cars()[size_t(front)];
    const TrafficCar& b = sim.Cars()[size_t(back)];
    EXPECT_LT(a.speed, 0.1f);
    EXPECT_LT(b.speed, 0.1f);
    float gap = a.s - b.s - sim.Settings().carLength;
    EXPECT_GT(gap, 1.0f);
    EXPECT_LT(gap, 4.0f);
    // Green comes round on the shared clock: the queue moves off, the gap never closes.
    float minGap = gap;
    for (float t = 0; t < 20; t += 0.02f) {
        sim.Step(0.02f, {});
        if (a.route[0] == b.route[0]) minGap = std::min(minGap, a.s - b.s - sim.Settings().carLength);
    }
    EXPECT_GT(minGap, 0.5f);
    EXPECT_NE(b.route[0], lane);
}

TEST_F(DriverTest, AmberLetsACarTooCloseToStopThrough) {
    sim.SetClock(12 + 0.05);  // amber for north-south
    float len = sim.Graph().At(lane).length;
    int close = sim.AddCar(lane, len - 6, 11);  // 4 m from the line at 11 m/s: cannot stop gently
    int far = sim.AddCar(lane, len - 60, 11);
    Run(2.5f);
    EXPECT_NE(sim.Cars()[size_t(close)].route[0], lane);
    EXPECT_EQ(sim.Cars()[size_t(far)].route[0], lane);
}

std::vector<Vec2> RunCity(uint64_t seed) {
    TrafficSettings s;
    s.cars = 30;
    TrafficSim sim;
    sim.Setup(Grid(5), s, seed);
    sim.SpawnAll();
    EXPECT_EQ(sim.Cars().size(), 30u);
    for (int i = 0; i < 50 * 60; ++i) sim.Step(0.02f, {});
    std::vector<Vec2> out;
    for (const TrafficCar& c : sim.Cars()) out.push_back(c.pos);
    return out;
}

TEST(TrafficRunTest, SameSeedSameRun) {
    std::vector<Vec2> a = RunCity(7), b = RunCity(7), c = RunCity(8);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i] == b[i]) << i;
    EXPECT_FALSE(a == c);
}

TEST(TrafficRunTest, CarsKeepMovingAndNeverOverlap) {
    for (uint64_t seed : {3u, 11u, 29u}) {
        TrafficSettings s;
        s.cars = 30;
        TrafficSim sim;
        sim.Setup(Grid(5), s, seed);
        sim.SpawnAll();
        std::vector<float> travelled(sim.Cars().size(), 0);
        int overlaps = 0;
        for (int i = 0; i < 50 * 120; ++i) {
            std::vector<Vec2> before;
            for (const TrafficCar& c : sim.Cars()) before.push_back(c.pos);
            sim.Step(0.02f, {});
            for (size_t k = 0; k < sim.Cars().size(); ++k) travelled[k] += Vec2::Distance(before[k], sim.Cars()[k].pos);
            for (size_t a = 0; a < sim.Cars().size(); ++a)
                for (size_t b = a + 1; b < sim.Cars().size(); ++b)
                    if (Vec2::Distance(sim.Cars()[a].pos, sim.Cars()[b].pos) < 2.0f) ++overlaps;
        }
        // Two minutes of city driving: everybody gets somewhere (no gridlock), nobody
        // drives through anybody.
        for (size_t k = 0; k < travelled.size(); ++k) {
            const TrafficCar& c = sim.Cars()[k];
            EXPECT_GT(travelled[k], 150.0f) << "seed " << seed << " car " << k << " standing " << c.stoppedFor << " s";
        }
        EXPECT_EQ(overlaps, 0) << "seed " << seed;
    }
}

}  // namespace
}  // namespace traffic
