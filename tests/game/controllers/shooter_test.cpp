// The shooter's components on their own: the aim probe, the keyboard walker, the stick
// look and the orbiter, each on a small scene built here.
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/controllers/debug_rays.h"
#include "game/controllers/fist_player_controller.h"
#include "game/controllers/player_autoshoot.h"
#include "game/controllers/player_control.h"
#include "game/controllers/target_rotate.h"
#include "game/input/variable_joystick.h"
#include "tests/engine/physics/physics_fixture.h"

namespace game_test {
namespace {

using lumo::GameObject;
using lumo::Vec3;

constexpr int kEnemyLayer = 10;
// Length of one frame, used to turn a speed into the distance expected per frame: 15 units a
// second gives 0.25, 10 gives about 0.167.
constexpr float kDt = 1.0f / 60.0f;

// Shared set-up for components that are updated by running frames over a small physics scene.
// Helpers return the live object or component, so a test can still change its fields before the
// first frame.
class ShooterTest : public lumo::test::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The probe knows its layer by name while the helper below sets it by number, so layer 10
        // has to carry that name or no box would count as an enemy.
        lumo::LayerMask::SetLayerName(kEnemyLayer, PlayerAutoshoot::kEnemyLayer);
        // The switch is static and outlives a test, so it is turned off before and after;
        // otherwise the drawn-ray test would leave it on for the next one.
        DebugRays::SetEnabled(false);
    }
    void TearDown() override {
        DebugRays::SetEnabled(false);
        PhysicsTest::TearDown();
    }
    // A camera at the origin looking along +z.
    static GameObject* Eyes() {
        GameObject* cam = GameObject::Create("eyes");
        cam->SetTag("MainCamera");
        cam->AddComponent<lumo::Camera>();
        return cam;
    }
    // The box is 2 units on a side, so its near face lies 1 unit closer to the camera than the
    // position given here.
    static GameObject* Enemy(const char* name, Vec3 at) {
        auto* box = Box(name, at, {2, 2, 2});
        box->gameObject()->SetLayer(kEnemyLayer);
        return box->gameObject();
    }
    // A walker standing on a wide floor (or over nothing).
    static PlayerControl* Walker(Vec3 at, bool floor = true) {
        // Pass false when the scene already has a floor, so that a second one is not built.
        if (floor) Ground(400);
        GameObject* go = GameObject::Create("walker");
        go->transform()->SetPosition(at);
        go->AddComponent<lumo::CharacterController>();
        return go->AddComponent<PlayerControl>();
    }
};

TEST_F(ShooterTest, TheAimProbeIdlesUntilEnabledThenFindsTheEnemyOrReportsTheMiss) {
    Eyes();
    // The capture has to exist before the component is added, because its state message is
    // expected without a frame in between.
    lumo::LogCapture log;
    auto* probe = GameObject::Create("player")->AddComponent<PlayerAutoshoot>();
    EXPECT_FALSE(probe->isEnabled);
    EXPECT_TRUE(log.Contains("自动射击:False"));
    EXPECT_EQ(probe->player.Get(), probe->gameObject());
    GameObject* enemy = Enemy("enemy", {0, 0, 10});
    // A box in the way on another layer does not hide the enemy.
    Box("crate", {0, 0, 5}, {1, 1, 1});

    // While disabled the probe leaves its results alone: the enemy is straight ahead, yet the
    // point keeps its zero value and nothing is logged.
    Frames(3);
    EXPECT_EQ(probe->FireHitObject(), nullptr);
    EXPECT_EQ(probe->FirePoint(), Vec3{});
    EXPECT_FALSE(log.Contains("命中敌人"));

    probe->isEnabled = true;
    Frames(1);
    EXPECT_EQ(probe->FireHitObject(), enemy->transform());
    // The enemy's centre is at z = 10 and its half size is 1, so the ray lands at 9. Had the crate
    // counted, the hit would be at 4.5.
    EXPECT_NEAR(probe->FirePoint().z, 9.0f, 1e-3f);
    EXPECT_TRUE(log.Contains("命中敌人enemy"));

    // At x = 30 the box spans 29 to 31, well clear of a ray that runs along x = 0.
    enemy->transform()->SetPosition({30, 0, 10});
    Frames(1);
    EXPECT_EQ(probe->FireHitObject(), nullptr);
    EXPECT_EQ(probe->FirePoint(), PlayerAutoshoot::kMissPoint);
}

TEST_F(ShooterTest, TheAimRayIsDrawnOnlyInTheDebugView) {
    Eyes();
    auto* probe = GameObject::Create("player")->AddComponent<PlayerAutoshoot>();
    probe->isEnabled = true;
    // Called directly rather than through a frame, so each call adds at most one ray and nothing
    // empties the list in between.
    probe->UpdateFirePoint();
    EXPECT_TRUE(DebugRays::Lines().empty());
    DebugRays::SetEnabled(true);
    probe->UpdateFirePoint();
    ASSERT_EQ(DebugRays::Lines().size(), 1u);
    // This refers into the shared list, so it may be read only until the view's frame below
    // empties it.
    const DebugRays::Line& ray = DebugRays::Lines()[0];
    EXPECT_NEAR(Vec3::Distance(ray.from, ray.to), PlayerAutoshoot::kDebugRayLength, 1e-3f);
    EXPECT_EQ(ray.color, (lumo::Color{1, 0, 0, 1}));
    // The view draws the frame's rays and forgets them.
    GameObject::Create("view")->AddComponent<DebugRayView>();
    Frames(1);
    EXPECT_TRUE(DebugRays::Lines().empty());
    EXPECT_NE(GameObject::Find("debugRay"), nullptr);
}

TEST_F(ShooterTest, LeftShiftSprintsForTheFrameItGoesDownOnly) {
    PlayerControl* walker = Walker({0, 1.1f, 0});
    lumo::Input::Key(lumo::KeyCode::W, true);
    Frames(30);  // the axis is fully up by now
    EXPECT_FLOAT_EQ(walker->walk, 10);
    lumo::Input::Key(lumo::KeyCode::LeftShift, true);  // and held from here on
    // The key stays down for all three frames, so 15 then 10 shows that the press itself sets the
    // sprint speed, not the held state.
    const float expected[] = {15, 10, 10};
    for (float speed : expected) {
        // Taken just before the frame, so the difference is one frame's step and leaves out the
        // run-up.
        float z = walker->transform()->Position().z;
        Frames(1);
        EXPECT_FLOAT_EQ(walker->speed, speed);
        EXPECT_NEAR(walker->transform()->Position().z - z, speed * kDt, 1e-3f);
    }
    // Key state is static as well, so both keys are let go before the next test.
    lumo::Input::Key(lumo::KeyCode::LeftShift, false);
    lumo::Input::Key(lumo::KeyCode::W, false);
}

TEST_F(ShooterTest, TheWalkerKeepsToTheGroundTwoUnitsAheadOrDropsToHeightZero) {
    PlayerControl* walker = Walker({0, 1.1f, 0});
    // A step 2 units ahead: the walker's centre goes to its top, where the capsule stands on it.
    Box("step", {0, 0.25f, 3}, {4, 0.5f, 2});
    Frames(1);
    // The step's top is at 0.25 + 0.25 = 0.5 and the walker's centre at 1.1, so the wanted
    // vertical move is -0.6.
    EXPECT_NEAR(walker->dirY.y, 0.5f - 1.1f, 1e-3f);
    EXPECT_NEAR(walker->rayOrigin.z, 2.0f, 1e-4f);
    EXPECT_GT(walker->transform()->Position().y, 0.9f);  // stopped by the floor, not sunk into it

    // Uses the first walker's floor, then moves to x = 500 before any frame runs, where the
    // downward probe finds nothing.
    PlayerControl* floating = Walker({50, 7, 0}, false);
    floating->transform()->SetPosition({500, 7, 0});  // off the floor's edge
    Frames(1);
    // Seven units in a single frame: the height is set outright, not reached by falling.
    EXPECT_NEAR(floating->transform()->Position().y, 0.0f, 1e-3f);
}

TEST_F(ShooterTest, TheLookStickTurnsByRotateSpeedWithThePitchHeldTo35Degrees) {
    struct Case {
        lumo::Vec2 stick;
        float pitch, yaw;  // degrees this frame; pitch up positive
    };
    const Case cases[] = {
        {{0, 1}, 35, 0}, {{0, -1}, -35, 0}, {{0, 0.5f}, 25, 0}, {{1, 0}, 0, 50}, {{-0.5f, 0}, 0, -25},
    };
    // The test never assigns lookBar. The stick has to exist before the first frame, in which the
    // controller finds it for itself.
    GameObject* stickObject = lumo::CreateUIObject("LookBar", lumo::CreateCanvas("canvas")->transform());
    auto* stick = stickObject->AddComponent<VariableJoystickShoot>();
    auto* look = GameObject::Create("player")->AddComponent<FistPlayerController>();
    look->rotateSpeed = 50;
    Frames(1);
    ASSERT_EQ(look->lookBar.Get(), stick);
    for (const Case& c : cases) {
        // Each case starts from no rotation, so the turns do not add up. With a speed of 50, half
        // a push gives 25 degrees and a full one 50, which pitch cuts to 35 and yaw does not.
        look->transform()->SetRotation({});
        stick->input = c.stick;
        Frames(1);
        Vec3 forward = look->transform()->Forward();
        EXPECT_NEAR(std::asin(forward.y) * lumo::kRad2Deg, c.pitch, 0.01f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(std::atan2(forward.x, forward.z) * lumo::kRad2Deg, c.yaw, 0.01f);
        float roll = look->transform()->LocalEulerAngles().z;
        // Euler angles wrap, so a tiny negative roll reads as nearly 360; taking the nearer side
        // makes 359.9999 count as 0.0001.
        EXPECT_NEAR(std::min(roll, 360 - roll), 0, 1e-3f);
    }
    stick->input = {};
}

TEST_F(ShooterTest, TheOrbiterIsPushedOutToItsDistanceAndCirclesItsTarget) {
    struct Case {
        bool clockwise;
        float degrees;  // round the target after one second, clockwise seen from above
    };
    for (Case c : {Case{true, 30}, Case{false, -30}}) {
        GameObject* centre = GameObject::Create("centre");
        centre->transform()->SetPosition({10, 2, 0});
        auto* orbit = GameObject::Create("orbiter")->AddComponent<TargetRotate>();
        orbit->transform()->SetPosition({10, 2, 3});
        orbit->target = centre->transform();
        orbit->clockwise = c.clockwise;
        Frames(1);
        // It starts 3 units away and is at 5 after a single frame, so the distance is corrected at
        // once.
        EXPECT_NEAR(Vec3::Distance(orbit->transform()->Position(), centre->transform()->Position()), 5.0f, 1e-4f);
        // With the frame above this makes 60, one second, at half a degree a frame. The start on
        // the +z side is angle 0, and +x is clockwise.
        Frames(59);
        Vec3 d = orbit->transform()->Position() - centre->transform()->Position();
        EXPECT_NEAR(std::atan2(d.x, d.z) * lumo::kRad2Deg, c.degrees, 0.1f);
        EXPECT_NEAR(d.y, 0, 1e-4f);
        GameObject::Destroy(centre);
        GameObject::Destroy(orbit->gameObject());
        Frames(1);
    }
}

TEST_F(ShooterTest, AnOrbiterWithoutTargetWarnsEveryFrameAndStays) {
    auto* orbit = GameObject::Create("orbiter")->AddComponent<TargetRotate>();
    orbit->transform()->SetPosition({1, 2, 3});
    lumo::LogCapture log;
    Frames(4);
    // Four frames give four warnings: the message is repeated, not held back after the first.
    EXPECT_EQ(log.Count("Target not assigned!"), 4);
    EXPECT_EQ(orbit->transform()->Position(), (Vec3{1, 2, 3}));
}

}  // namespace
}  // namespace game_test
