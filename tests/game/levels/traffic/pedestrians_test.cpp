// People on the sidewalks: the loop round a block, and walkers going round it at their
// pace, standing still while the clock does.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/time/time.h"
#include "game/levels/traffic/pedestrians.h"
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

}  // namespace
}  // namespace traffic
