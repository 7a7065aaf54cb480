/*
 * Runs the on-foot controller in a small world of floor, sticks and camera rig: walking, skins,
 * falling, jumping, slopes, moving to a point and following a path. The tests set a stick's input
 * directly, and the runner turns it into movement relative to the rig. The aiming stick turns the
 * rig, which also stays at the runner's position. Movement is made over frames, so most tests
 * first let a few pass until the runner has found its parts and stands on the floor.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/controllers/grid.h"
#include "game/controllers/run_player_controller.h"
#include "tests/support/engine_fixture.h"

namespace game_test {
namespace {

using lumo::GameObject;
using lumo::Vec3;

// The length of one fixed simulation step, 0.02 s.
constexpr float kStep = 1.0f / 50.0f;

// A runner on a wide floor (top at y = 0), its sticks on a canvas and the camera rig
// facing +z: rig, Pivot, camera.
class RunPlayerTest : public lumo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        lumo::Screen::SetSize(1920, 1080);
        GameObject* floor = GameObject::Create("floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<lumo::BoxCollider>()->SetSize({200, 1, 200});

        GameObject* canvas = lumo::CreateCanvas("Canvas");
        // The runner and the rig are not given their sticks; the first test checks that they find
        // them on their own.
        move = Stick<VariableJoystickWebGL>(canvas, "MoveBar");
        aim = Stick<VariableJoystickShootWebGL>(canvas, "ShootBar");

        rig = GameObject::Create("CameraRig")->AddComponent<CameraHandle>();
        GameObject* pivot = GameObject::Create("Pivot", rig->transform());
        rig->Pivot = pivot->transform();
        GameObject* camera = GameObject::Create("Main Camera", pivot->transform());
        camera->SetTag("MainCamera");
        camera->transform()->SetLocalPosition({0, 2, -6});
        camera->AddComponent<lumo::Camera>();

        GameObject* body = GameObject::Create("RunPlayer");
        auto* mover = body->AddComponent<lumo::CharacterController>();
        mover->SetHeight(1.8f);
        mover->SetRadius(0.35f);
        // The centre at half the height of 1.8 puts the feet at the object's origin, so Pos().y is
        // the height of the feet.
        mover->SetCenter({0, 0.9f, 0});
        runner = body->AddComponent<RunPlayerController>();
        // Upward speed over the course of a jump, before JumpHeigh scales it: it starts at 1,
        // passes 0 half way and ends at -1.
        runner->JumpCurve = {{0, 1}, {1, -1}};
        rig->currentTarget = body->transform();
    }

    template <class S>
    S* Stick(GameObject* canvas, const char* tag) {
        GameObject* area = lumo::CreateUIObject(tag, canvas->transform());
        area->SetTag(tag);
        auto* s = area->AddComponent<S>();
        // The handle is a child of the background, and both are assigned after the component was
        // added, so no frame may run before this returns.
        GameObject* bg = lumo::CreateUIObject("background", area->transform());
        s->background = lumo::GetRect(bg);
        s->handle = lumo::GetRect(lumo::CreateUIObject("handle", bg->transform()));
        return s;
    }
    Vec3 Pos() const { return runner->transform()->Position(); }

    VariableJoystickWebGL* move = nullptr;
    VariableJoystickShootWebGL* aim = nullptr;
    CameraHandle* rig = nullptr;
    RunPlayerController* runner = nullptr;
};

TEST_F(RunPlayerTest, FindsItsPartsAndWalksAtMoveSpeedEvenOnADiagonal) {
    Frames(3);
    EXPECT_EQ(runner->moveJoystick.Get(), move);
    EXPECT_EQ(rig->joystick.Get(), aim);
    EXPECT_EQ(runner->_cam.Get(), rig->transform());
    EXPECT_FLOAT_EQ(runner->CenterHeight, 0.9f);
    EXPECT_EQ(RunPlayerController::instance.Get(), runner);
    EXPECT_TRUE(runner->PlayerOnTheGrounded);

    // The diagonal push has a length of about 1.41 and must still give the same speed as the
    // straight one. The straight push comes last because the facing check below expects the runner
    // to have turned to +z.
    for (lumo::Vec2 push : {lumo::Vec2{1, 1}, lumo::Vec2{0, 1}}) {
        Vec3 before = Pos();
        move->input = push;
        // Over exactly one second the distance walked equals the speed, so it can be compared with
        // MoveSpeed directly.
        RunFor(1.0);
        Vec3 moved = Pos() - before;
        float flat = Vec3{moved.x, 0, moved.z}.Length();
        EXPECT_NEAR(flat, runner->MoveSpeed, 0.25f) << push.x << "," << push.y;
        EXPECT_NEAR(moved.y, 0, 0.02f) << "stays on the floor";
        EXPECT_GT(moved.z, 0) << "camera-relative: up on the stick is the rig's forward";
    }
    move->input = {};
    // Facing turns towards the walk.
    EXPECT_GT(Vec3::Dot(runner->transform()->Forward(), {0, 0, 1}), 0.95f);
}

// With a skin key the stored choice is worn and its animator taken; without one, or with
// a choice that names no skin, skin 0.
TEST_F(RunPlayerTest, WearsTheStoredSkinOrSkinZero) {
    struct Case {
        const char* key;
        int stored;  // -9: nothing stored
        int worn;
    };
    // The first case stores 2 but has no key, so the stored value is not used. With three skins, 3
    // is just past the last and -1 just before the first, and both fall back to 0.
    const Case cases[] = {{"", 2, 0}, {"Skin", -9, 0}, {"Skin", 2, 2}, {"Skin", 1, 1}, {"Skin", 3, 0}, {"Skin", -1, 0}};
    std::vector<GameObject*> skins;
    for (int i = 0; i < 3; ++i) {
        skins.push_back(GameObject::Create("skin" + std::to_string(i), runner->transform()));
        skins.back()->AddComponent<lumo::Animator>();
        runner->_players.emplace_back(skins.back());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        // Removes the choice of the case before, so that -9 really means nothing stored.
        lumo::Prefs::DeleteKey("Skin");
        if (c.stored != -9) lumo::Prefs::SetInt("Skin", c.stored);
        runner->skinKey = c.key;
        runner->InitPlayerSkin();
        EXPECT_EQ(runner->currentPlayerId, c.worn);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(skins[size_t(i)]->ActiveSelf(), i == c.worn) << i;
        EXPECT_EQ(runner->anim.Get(), skins[size_t(c.worn)]->GetComponent<lumo::Animator>());
    }
}

TEST_F(RunPlayerTest, OffALedgeItFallsAtGravity) {
    runner->transform()->SetPosition({0, 30, 0});
    Frames(1);
    ASSERT_FALSE(runner->PlayerOnTheGrounded);
    // The first frame may already have added some fall speed, so the change is measured from here
    // and not from zero.
    float startSpeed = runner->FullSpeed;
    float startY = Pos().y;
    RunFor(1.0);
    EXPECT_NEAR(runner->FullSpeed - startSpeed, -9.8f, 0.2f) << "one second later";
    // Half of 9.8 times one second squared is 4.9. Starting 30 up leaves plenty of room, so no
    // landing disturbs the numbers.
    EXPECT_NEAR(startY - Pos().y, 4.9f, 0.4f);
    EXPECT_FALSE(runner->CharInJump);
}

TEST_F(RunPlayerTest, AJumpLastsJumpTimeAndOneStepAndRefusesASecond) {
    runner->JumpTime = 1;
    runner->JumpHeigh = 4;
    Frames(3);
    lumo::LogCapture log;
    runner->ButtonJump();
    EXPECT_TRUE(log.Contains("跳跃"));
    EXPECT_TRUE(runner->CharInJump);
    double start = lumo::Time::TimeSinceStart();
    float top = Pos().y;
    // The limit of 500 frames turns a jump that never ends into a failed check instead of an
    // endless loop.
    for (int frame = 0; runner->CharInJump && frame < 500; ++frame) {
        Frames(1);
        // The highest point comes in mid-jump, so the height is sampled on each frame.
        top = std::max(top, Pos().y);
        if (frame == 10) {
            runner->ButtonJump();
            EXPECT_TRUE(log.Contains("在空中，不能跳跃")) << "up in the air";
        }
    }
    // Timer passes 1 after 50 steps of 1/50 s; the step that sees it is the jump's last.
    EXPECT_NEAR(lumo::Time::TimeSinceStart() - start, 1.0 + kStep, 1.0 / 60.0 + 1e-3);
    // The curve (1 down to -1) times 4 as speed over a second: up 1 m at the top.
    EXPECT_NEAR(top, 1.0f, 0.15f);
    RunFor(1.0);
    EXPECT_TRUE(runner->PlayerOnTheGrounded);
    EXPECT_NEAR(Pos().y, 0, 0.1f);

    runner->ButtonJump();
    // After two frames the jump has begun but the runner still counts as grounded, so this refusal
    // is for a jump in progress and not for being in the air.
    Frames(2);
    runner->ButtonJump();  // still on the ground, but jumping
    EXPECT_TRUE(log.Contains("在跳跃中，不能多段跳"));
}

TEST_F(RunPlayerTest, ARunnerOnASlopeFollowsIt) {
    // A 20° ramp rising towards +z, its top 0.1 above the floor's at z = 7.
    GameObject* ramp = GameObject::Create("ramp");
    // The ramp's lower end lies below the floor; its top comes through the floor at about z = 6.7,
    // where the runner starts to climb.
    ramp->transform()->SetPosition({0, 0, 2 + 5});
    ramp->transform()->SetRotation(lumo::Quat::AngleAxis(-20, {1, 0, 0}));
    ramp->AddComponent<lumo::BoxCollider>()->SetSize({6, 0.2f, 10.6f});
    Frames(3);
    move->input = {0, 1};
    RunFor(2.0);
    EXPECT_GT(Pos().z, 4);
    // The line of the ramp's top: the slope, tan 20° = 0.364, times the distance from its centre
    // at z = 7, plus half its thickness measured upright, 0.1 / cos 20° = 0.106. At z = 8 that
    // gives about 0.47.
    float surface = std::tan(20 * 3.14159265f / 180) * (Pos().z - 7) + 0.1f / std::cos(20 * 3.14159265f / 180);
    // Past 8 the runner is well up the ramp, so the height check cannot be met by standing on the
    // floor.
    EXPECT_GT(Pos().z, 8);
    EXPECT_NEAR(Pos().y, surface, 0.15f) << "on the ramp's top";
    EXPECT_TRUE(runner->PlayerOnTheGrounded);
}

TEST_F(RunPlayerTest, TheRigTurnsWithTheAimingStickAndTiltsAtMost35Degrees) {
    Frames(2);
    aim->input = {1, 0};
    Frames(10);
    EXPECT_NEAR(rig->transform()->EulerAngles().y, 30, 0.5f) << "3° a frame";
    aim->input = {0, 1};
    Frames(40);
    EXPECT_FLOAT_EQ(rig->pivotClamp, -35);
    // Euler angles are read back from 0 to 360, so a tilt of -35 appears as 325.
    EXPECT_NEAR(rig->Pivot->LocalEulerAngles().x, 360 - 35, 0.1f);
    aim->input = {0, -1};
    // This swing covers 70 degrees, from one limit to the other, and has to stop exactly at the
    // second.
    Frames(40);
    EXPECT_FLOAT_EQ(rig->pivotClamp, 35);
    EXPECT_NEAR(Vec3::Distance(rig->transform()->Position(), Pos()), 0, 1e-4f) << "it stands at its target";
}

TEST_F(RunPlayerTest, MoveToHoldsTheRunnerThenPutsItThere) {
    Frames(2);
    // The stick stays pushed for the whole test. That shows the hold really blocks walking, and
    // that walking resumes by itself afterwards.
    move->input = {0, 1};
    runner->MoveTo({10, 0, 10});
    EXPECT_TRUE(RunPlayerController::DontMove);
    Vec3 held = Pos();
    Frames(3);
    EXPECT_EQ(Pos(), held) << "suspended";
    // The runner is put in place while it is still held; DontMove is cleared only a little later.
    RunFor(0.1);
    EXPECT_NEAR(Pos().x, 10, 1e-4f);
    RunFor(0.15);
    EXPECT_FALSE(RunPlayerController::DontMove);
    Frames(5);
    EXPECT_GT(Pos().z, 10) << "walking again";
}

TEST_F(RunPlayerTest, AFollowerWalksThePathRoundAWallAndStaysForATargetOutOfReach) {
    constexpr int kWalls = 12;
    auto wall = [](Vec3 centre, Vec3 size) {
        GameObject* w = GameObject::Create("wall");
        w->SetLayer(kWalls);
        w->transform()->SetPosition(centre);
        w->AddComponent<lumo::BoxCollider>()->SetSize(size);
    };
    wall({0, 1, 2}, {6, 2, 0.4f});  // between the runner and the first target
    // The pen stands round (6, -6). Its walls are 3.4 long but only 3 apart, so they overlap at
    // the corners and leave no gap for a path.
    for (Vec3 side : {Vec3{6, 1, -4.5f}, Vec3{6, 1, -7.5f}}) wall(side, {3.4f, 2, 0.4f});  // a closed pen
    for (Vec3 side : {Vec3{4.5f, 1, -6}, Vec3{7.5f, 1, -6}}) wall(side, {0.4f, 2, 3.4f});
    GameObject* gridObject = GameObject::Create("Grid");
    auto* grid = gridObject->AddComponent<Grid>();
    grid->vGridWorldSize = {20, 20};
    // Only colliders on this layer block cells, so the floor below does not.
    grid->WallMask = 1u << kWalls;
    auto* finder = gridObject->AddComponent<Pathfinding>();
    GameObject* target = GameObject::Create("PathTarget");
    target->transform()->SetPosition({0.3f, 0, 4.2f});
    finder->StartPosition = runner->transform();
    finder->TargetPosition = target->transform();
    auto* follower = runner->gameObject()->AddComponent<PathFollower>();
    follower->grid = grid;
    follower->runner = runner;
    follower->target = target->transform();
    // The grid needs frames to build its cells and the finder to search them before Follow has a
    // path to use.
    Frames(2);
    follower->Follow();
    RunFor(6);
    EXPECT_FALSE(follower->following) << "arrived";
    Vec3 at = Pos();
    // Heights are left out, as only the place on the ground matters for arriving.
    EXPECT_LT(Vec3::Distance({at.x, 0, at.z}, {0.3f, 0, 4.2f}), 0.3f) << at.x << "," << at.z;

    // Into the pen: no way there, the runner does not set off.
    target->transform()->SetPosition({6, 0, -6});
    follower->Follow();
    // The runner is expected to stay where the first walk ended, which is the point kept in at.
    Frames(5);
    EXPECT_FALSE(follower->following);
    EXPECT_LT(Vec3::Distance(Pos(), at), 0.1f);

    // A push on the stick takes over from a walk.
    target->transform()->SetPosition({-5, 0, 8});
    follower->Follow();
    Frames(10);
    // The walk must really be under way here, or the check after the push would prove nothing.
    EXPECT_TRUE(follower->following);
    move->input = {1, 0};
    Frames(2);
    EXPECT_FALSE(follower->following);
}

}  // namespace
}  // namespace game_test
