// The route arrows, the chevrons and the constant mover on their own.
#include "engine/time/time.h"
#include "game/levels/lumo_arrow_direction.h"
#include "game/levels/lumo_arrows_animator.h"
#include "game/levels/lumo_auto_move_and_rotate.h"
#include "game/levels/lumo_directional_arrow.h"
#include "tests/support/engine_fixture.h"

namespace {

using lumo::GameObject;
using lumo::Vec3;

class ArrowsTest : public lumo::test::EngineTest {};

// Drops the height and rescales to unit length, so that a direction can be compared by its heading
// alone.
Vec3 Flat(Vec3 v) { return Vec3{v.x, 0, v.z}.Normalized(); }

// The target is at (105, 0, 5) in the world but at (5, 0, 5) under its parent. From the origin the
// local point gives a heading of (0.7071, 0, 0.7071); the world point would give an x close to 1.
// The parent's offset is what tells the two apart.
TEST_F(ArrowsTest, TheRouteArrowLooksAtItsTargetsLocalPositionTakenAsAWorldPoint) {
    GameObject* parent = GameObject::Create("level");
    parent->transform()->SetPosition({100, 0, 0});
    GameObject* target = GameObject::Create("target", parent->transform());
    target->transform()->SetLocalPosition({5, 0, 5});
    auto* arrow = GameObject::Create("arrow")->AddComponent<Lumo_ArrowDirection>();
    arrow->lookAtTarget = target->transform();
    Frames(1);
    Vec3 f = arrow->transform()->Forward();
    EXPECT_NEAR(f.x, 0.7071f, 1e-3f);
    EXPECT_NEAR(f.z, 0.7071f, 1e-3f);
}

TEST_F(ArrowsTest, TheLevelPlaneArrowOnlyTurnsAboutTheVerticalAxis) {
    GameObject* target = GameObject::Create("target");
    // Seen from the arrow, the target is 10 to the side and 38 up. Looking straight at it would
    // tilt the arrow steeply; with the height ignored it points along -x and stays level.
    target->transform()->SetPosition({-10, 40, 0});
    auto* arrow = GameObject::Create("arrow")->AddComponent<Lumo_DirectionalArrow>();
    arrow->transform()->SetPosition({0, 2, 0});
    arrow->target = target->transform();
    Frames(1);
    Vec3 f = arrow->transform()->Forward();
    EXPECT_NEAR(f.y, 0, 1e-4f);
    EXPECT_NEAR(Flat(f).x, -1, 1e-4f);
}

TEST_F(ArrowsTest, ChevronsLightUpOneAfterAnotherAndStartOverFromTheFirst) {
    std::vector<GameObject*> chevrons;
    {
        lumo::BuildScope scope;  // the list is set before the animator wakes, as a scene gives it
        GameObject* root = GameObject::Create("arrows");
        for (int i = 0; i < 3; ++i) chevrons.push_back(GameObject::Create("arrowList" + std::to_string(i), root->transform()));
        auto* lights = root->AddComponent<Lumo_ArrowsAnimator>();
        for (GameObject* c : chevrons) lights->arrowList.push_back(c);
    }
    // Lists the indices of the active chevrons, so "01" means the first two are lit.
    auto visible = [&] {
        std::string s;
        for (size_t i = 0; i < chevrons.size(); ++i)
            if (chevrons[i]->ActiveSelf()) s += std::to_string(i);
        return s;
    };
    // Sampled in the middle of each 0.3 s step.
    const char* expected[] = {"0", "01", "012", "0", "01", "012", "0"};
    Frames(1);
    // Half a step of offset keeps the samples away from the moments of change, where a small
    // timing error would flip the result. Seven samples cover two full rounds and the start of a
    // third.
    RunFor(0.15);
    for (const char* set : expected) {
        EXPECT_EQ(visible(), set);
        RunFor(0.3);
    }
    // Stopped time holds the lighting where it is.
    std::string held = visible();
    lumo::Time::SetTimeScale(0);
    RunFor(1);
    EXPECT_EQ(visible(), held);
}

TEST_F(ArrowsTest, AnEmptyChevronListEndsAtOnce) {
    GameObject::Create("arrows")->AddComponent<Lumo_ArrowsAnimator>();
    Frames(2);
    EXPECT_EQ(lumo::RunningRoutineCount(), 0);
}

TEST_F(ArrowsTest, TheMoverRunsOnGameTimeUnlessItIgnoresTheTimeScale) {
    struct Case { bool ignore; float scale; float turned; };
    // The three cases are normal time, stopped time, and stopped time ignored. Only the middle one
    // may stand still.
    for (Case c : {Case{false, 1, 90}, Case{false, 0, 0}, Case{true, 0, 90}}) {
        GameObject* brush = GameObject::Create("brush");
        auto* mover = brush->AddComponent<Lumo_AutoMoveAndRotate>();
        mover->rotateDegreesPerSecond.value = {0, 90, 0};
        mover->moveUnitsPerSecond.value = {0, 0, 2};  // on world axes: a straight line while it turns
        mover->moveUnitsPerSecond.space = Lumo_AutoMoveAndRotate::Space::World;
        mover->ignoreTimescale = c.ignore;
        // The mover gets its first frame at normal scale, before the scale is changed and the
        // starting pose is read.
        Frames(1);
        lumo::Time::SetTimeScale(c.scale);
        Vec3 start = brush->transform()->Position();
        float yaw = brush->transform()->EulerAngles().y;
        RunFor(1);
        // Adding 360 before the remainder handles a yaw that wraps: from 350 to 80 the difference
        // is -270, which becomes 90.
        float turned = std::fmod(brush->transform()->EulerAngles().y - yaw + 360.0f, 360.0f);
        EXPECT_NEAR(turned, c.turned, 3) << c.ignore << " " << c.scale;
        // Distance is derived from the same table entry: 90 / 45 = 2 units, which is one second at
        // 2 units per second, and 0 / 45 = 0 when nothing moves.
        EXPECT_NEAR(Vec3::Distance(brush->transform()->Position(), start), c.turned / 45, 0.1f);
        GameObject::Destroy(brush);
        // The scale is global, so it is restored before the next brush is made.
        lumo::Time::SetTimeScale(1);
        Frames(1);
    }
}

}  // namespace
