// People on the sidewalks: the loop round a block, and walkers going round it at their
// pace, standing still while the clock does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/physics.h"
#include "engine/time/time.h"
#include "game/levels/traffic/pedestrians.h"
#include "game/levels/traffic/traffic_system.h"
#include "tests/game/levels/traffic/lit_crossing.h"
#include "tests/support/engine_fixture.h"

namespace traffic {
namespace {

using lumo::GameObject;
using lumo::Vec2;

TEST(WalkLoopTest, PointsAndHeadingsRoundTheBlock) {
    const WalkLoop loop{0, 0, 40, 20};  // 120 m round
    struct Case {
        float s;
        Vec2 at;
        float yaw;
    } cases[] = {
        {0, {0, 0}, 90},       {10, {10, 0}, 90},    {45, {40, 5}, 0},   {70, {30, 20}, -90},
        {110, {0, 10}, 180},   {130, {10, 0}, 90},   {-10, {0, 10}, 180}, {360, {0, 0}, 90},
    };
    for (const Case& c : cases) {
        float yaw = 0;
        Vec2 p = loop.At(c.s, &yaw);
        EXPECT_NEAR(p.x, c.at.x, 1e-3f) << c.s;
        EXPECT_NEAR(p.y, c.at.y, 1e-3f) << c.s;
        EXPECT_FLOAT_EQ(yaw, c.yaw) << c.s;
    }
    const WalkLoop none{5, 5, 5, 5};
    EXPECT_EQ(none.At(12).x, 5);  // no length: it stays where it is
}

class PedestriansTest : public lumo::test::EngineTest {};

TEST_F(PedestriansTest, WalkersGoRoundAtTheirPaceAndWaitWhileTimeStands) {
    GameObject* root = GameObject::Create("Pedestrians");
    auto* people = root->AddComponent<Pedestrians>();
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* leg = GameObject::Create("leg", a->transform());
    GameObject* b = GameObject::Create("b", root->transform());
    const WalkLoop loop{0, 0, 40, 20};
    people->Add(a->transform(), leg->transform(), nullptr, nullptr, nullptr, loop, 38, 2, 1, 0.15f);
    people->Add(b->transform(), nullptr, nullptr, nullptr, nullptr, loop, 2, 1, -1, 0.15f);
    EXPECT_EQ(people->Count(), 2);
    RunFor(1.5);  // a: round the south-east corner; b: backwards round the south-west one
    lumo::Vec3 pa = a->transform()->Position(), pb = b->transform()->Position();
    EXPECT_NEAR(pa.x, 40, 0.1f);
    EXPECT_NEAR(pa.z, 1.0f, 0.1f);
    EXPECT_NEAR(pa.y, 0.15f, 1e-4f);
    EXPECT_NEAR(a->transform()->EulerAngles().y, 0, 0.5f);  // northwards up the east side
    EXPECT_NEAR(pb.x, 0.5f, 0.1f);
    EXPECT_NEAR(std::remainder(b->transform()->EulerAngles().y - 270, 360), 0, 0.5f);  // westwards, backwards
    lumo::Vec3 legAngles = leg->transform()->LocalEulerAngles();
    lumo::Time::SetTimeScale(0);
    RunFor(1);
    EXPECT_EQ(a->transform()->Position().x, pa.x);
    EXPECT_EQ(leg->transform()->LocalEulerAngles().x, legAngles.x);
    lumo::Time::SetTimeScale(1);
}


// A lit crossing at the origin with four 100 m arms (one lane each way, 3.5 m lanes, the
// stop lines 6.5 m out), a block in each quarter whose sidewalk loop has its inner corner
// 5 m out on both axes; the crosswalks are painted from 4 m to 5.8 m out, inside the stop
// lines, and walked along their middle, 4.9 m out.
class CrossingTest : public lumo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TrafficSettings s;
        s.cars = 0;
        s.timing = {12, 3, 1.5f};
        system = test::BuildLitCrossing(s);
        people = GameObject::Create("Pedestrians")->AddComponent<Pedestrians>();
        people->SetTraffic(system, 3);
        people->SetCrossingShare(1);
    }
    // A walker on the north-east block going clockwise, `ahead` metres short of its
    // south-west corner, from where it crosses the north arm westwards; walkers on the other
    // blocks, far from any corner, so their loops are there to cross onto.
    void AddWalkers(float ahead) {
        const WalkLoop loops[] = {{5, 5, 40, 40}, {-40, 5, -5, 40}, {5, -40, 40, -5}, {-40, -40, -5, -5}};
        for (int i = 0; i < 4; ++i) {
            GameObject* who = GameObject::Create("walker", people->transform());
            people->Add(who->transform(), nullptr, nullptr, nullptr, nullptr, loops[i], i == 0 ? ahead : 50, i == 0 ? 1.3f : 0.01f,
                        -1, 0.15f);
        }
    }
    lumo::GameObject* BodyOf(int walker) const { return people->transform()->Find("WalkerBody" + std::to_string(walker))->gameObject(); }
    TrafficSystem* system = nullptr;
    Pedestrians* people = nullptr;
};

TEST_F(CrossingTest, AWalkerWaitsAtRedCrossesOnGreenAndGoesOnRoundTheNextBlock) {
    system->Sim().SetClock(0);  // north-south green: red for crossing the north arm
    AddWalkers(1);
    RunFor(6);
    EXPECT_EQ(people->StateOf(0), Pedestrians::State::Waiting);
    EXPECT_LT(Vec2::Distance(people->PositionOf(0), {5, 5}), 0.05f);
    EXPECT_FALSE(BodyOf(0)->ActiveSelf());
    // East-west turns green at 16.5 s: over the road, solid while on it.
    RunFor(16.5 - system->Sim().Clock() - 0.3);
    EXPECT_EQ(people->StateOf(0), Pedestrians::State::Waiting);
    RunFor(1.5);
    ASSERT_EQ(people->StateOf(0), Pedestrians::State::Crossing);
    EXPECT_TRUE(BodyOf(0)->ActiveSelf());
    EXPECT_NEAR(people->PositionOf(0).y, 4.9f, 0.05f);  // on the crosswalk's middle
    // It finishes the crossing it started and keeps on westwards round the next block.
    RunFor(9);
    EXPECT_EQ(people->StateOf(0), Pedestrians::State::Walking);
    EXPECT_FALSE(BodyOf(0)->ActiveSelf());
    EXPECT_LT(people->PositionOf(0).x, -5.5f);
    EXPECT_NEAR(people->PositionOf(0).y, 5, 0.05f);
}

TEST_F(CrossingTest, AWalkerStartsOnlyWithTimeToGetOverBeforeTheCarsAcrossGetGreen) {
    // The 10.2 m take 7.8 s; east-west is green 16.5-28.5 s, amber to 31.5 s, all red to 33 s.
    struct Case {
        double clock;
        bool crosses;
    } cases[] = {{2, false}, {16.6, true}, {24, true}, {25.6, false}, {29, false}, {32, false}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        system->Sim().SetClock(c.clock);
        AddWalkers(0.01f);
        RunFor(0.1);
        EXPECT_EQ(people->StateOf(0) == Pedestrians::State::Crossing, c.crosses) << c.clock;
    }
}

TEST_F(CrossingTest, CarsWaitForAWalkerOnTheCrosswalkAndGoOnOnceItIsClear) {
    const RoadGraph& g = system->Sim().Graph();
    auto turnOf = [&g](int lane, Turn turn) {
        for (int c : g.At(lane).next)
            if (g.At(c).turn == turn) return c;
        return -1;
    };
    const int fromSouth = g.LanesInto(1, 0).front(), fromEast = g.LanesInto(2, 0).front();
    struct Case {
        const char* what;
        int segment, turn;  // where the car starts, and the turn it takes (-1: it is on it)
        float s, speed, delay;
    } cases[] = {
        // Late through the crossing, northwards over the north arm's crosswalk.
        {"straight on", turnOf(fromSouth, Turn::Straight), -1, 0, 6, 1.5f},
        // On its green from the east, turning right into the north arm.
        {"turning right", fromEast, turnOf(fromEast, Turn::Right), g.At(fromEast).length - 9, 5, 0.5f},
        // From the west, turning left into the north arm.
        {"turning left", g.LanesInto(3, 0).front(), turnOf(g.LanesInto(3, 0).front(), Turn::Left),
         g.At(g.LanesInto(3, 0).front()).length - 6, 5, 0.1f},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        system->Sim().SetClock(16.6);  // east-west green: the walker starts over at once
        AddWalkers(0.01f);
        RunFor(c.delay);
        int car = system->Sim().AddCar(c.segment, c.s, c.speed);
        TrafficCar& me = system->Sim().Cars()[size_t(car)];
        if (c.turn >= 0) {
            me.route[1] = c.turn;
            me.route[2] = system->Sim().Graph().At(c.turn).next.front();  // this run's graph
        }
        float closest = 1e9f;
        bool heldBack = false;  // slowed to a crawl or stood
        while (people->StateOf(0) == Pedestrians::State::Crossing) {
            RunFor(0.1);
            closest = std::min(closest, Vec2::Distance(me.pos, people->PositionOf(0)));
            heldBack = heldBack || me.speed < 1.0f;
        }
        EXPECT_TRUE(heldBack) << c.what;
        EXPECT_GT(closest, 2.6f) << c.what;  // never closer than its bonnet and a step
        RunFor(5);
        EXPECT_GT(me.pos.y, 8) << c.what;  // on up the north arm
        EXPECT_GT(me.speed, 2) << c.what;
    }
}

TEST_F(CrossingTest, AWalkerNeverWalksIntoTheCarStandingOnTheCrosswalk) {
    // The player's car stands across the north arm's crosswalk, in the walker's way.
    GameObject* car = GameObject::Create("car");
    car->SetTag("Player");
    car->transform()->SetPosition({0, 0, 5});
    car->transform()->SetEulerAngles({0, 90, 0});  // across it, as after a turn
    car->AddComponent<lumo::Rigidbody>()->SetIsKinematic(true);
    system->Sim().SetClock(16.6);  // east-west green: it could cross at once
    AddWalkers(0.01f);
    RunFor(3);
    EXPECT_EQ(people->StateOf(0), Pedestrians::State::Waiting);  // at the kerb
    // Gone: over it goes. Back in its way half over: it stops short and goes on after.
    car->transform()->SetPosition({0, 0, 30});
    RunFor(1);
    ASSERT_EQ(people->StateOf(0), Pedestrians::State::Crossing);
    float x = people->PositionOf(0).x;
    car->transform()->SetPosition({x - 4, 0, 5});
    RunFor(4);
    EXPECT_EQ(people->StateOf(0), Pedestrians::State::Crossing);
    EXPECT_GT(people->PositionOf(0).x - (x - 4), 2.3f + Pedestrians::kBodyRadius);  // clear of its bumper
    car->SetActive(false);
    RunFor(8);
    EXPECT_EQ(people->StateOf(0), Pedestrians::State::Walking);
    EXPECT_LT(people->PositionOf(0).x, -5.5f);
}

}  // namespace
}  // namespace traffic
