/*
 * Drives an Animator through simulated frames and reads the result from the current state's name
 * and from the transforms it moves. Parameters set by a test take effect when frames run, so each
 * test changes a value, advances time and only then checks. Motions turn or move either the
 * animator's own object or a child found by name.
 */
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "tests/support/engine_fixture.h"

namespace lumo {
namespace {

using AnimatorTest = test::EngineTest;

TEST_F(AnimatorTest, BoolParameterSwitchesBetweenIdleAndSpinning) {
    GameObject* brush = GameObject::Create("Brush");
    auto* a = brush->AddComponent<Animator>();
    a->AddState("Idle", {});
    a->AddState("Spin", {Motion::Rotate({0, 1, 0}, 90)});
    // The pair of transitions tests the same parameter for opposite values, so the state follows
    // the bool both ways.
    a->AddTransition("Idle", "Spin", "Wash", true);
    a->AddTransition("Spin", "Idle", "Wash", false);
    EXPECT_EQ(a->CurrentState(), "Idle");
    EXPECT_FALSE(a->GetBool("Wash"));
    Frames(30);
    EXPECT_NEAR(Quat::Angle(brush->transform()->Rotation(), Quat::Identity()), 0.0f, 1e-3f);

    a->SetBool("Wash", true);
    EXPECT_TRUE(a->GetBool("Wash"));
    RunFor(1.0);
    EXPECT_EQ(a->CurrentState(), "Spin");
    // 90 degrees per second for one second gives 90; the 2 degrees of slack allow for a frame more
    // or less.
    EXPECT_NEAR(brush->transform()->EulerAngles().y, 90.0f, 2.0f);

    // Disabled: the pose stays where it is.
    a->SetEnabled(false);
    Quat held = brush->transform()->Rotation();
    Frames(20);
    EXPECT_EQ(brush->transform()->Rotation(), held);
    a->SetEnabled(true);
    a->SetBool("Wash", false);
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, PingPongMovesAChildBackAndForth) {
    GameObject* gantry = GameObject::Create("Gantry");
    GameObject* frame = GameObject::Create("Frame", gantry->transform());
    auto* a = gantry->AddComponent<Animator>();
    // One way takes 2 seconds: z is -3 at the start, 0 after 1 s, 3 after 2 s and -3 again after 4
    // s.
    a->AddState("Move", {Motion::PingPong({0, 0, -3}, {0, 0, 3}, 2.0f, "Frame")});
    RunFor(1.0);
    EXPECT_NEAR(frame->transform()->LocalPosition().z, 0.0f, 0.2f);   // halfway, eased
    RunFor(1.0);
    EXPECT_NEAR(frame->transform()->LocalPosition().z, 3.0f, 0.05f);  // at the far end
    RunFor(2.0);
    EXPECT_NEAR(frame->transform()->LocalPosition().z, -3.0f, 0.05f); // and back
    // The motion names a child, so the object that carries the animator must stay put.
    EXPECT_EQ(gantry->transform()->LocalPosition(), Vec3{});
}

TEST_F(AnimatorTest, AnyStateTransitionAndUnknownStateIsLogged) {
    GameObject* go = GameObject::Create("Door");
    auto* a = go->AddComponent<Animator>();
    a->AddState("Closed", {});
    a->AddState("Open", {});
    a->AddState("Broken", {});
    // An empty source state matches whichever state is current.
    a->AddTransition("", "Broken", "Hit", true);
    // Leaves the first state, so the transition is shown to work from another one.
    a->Play("Open");
    a->SetBool("Hit", true);
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "Broken");
    LogCapture log;
    a->Play("Missing");
    EXPECT_TRUE(log.Contains("Missing"));
    EXPECT_EQ(a->CurrentState(), "Broken");
}

}  // namespace
}  // namespace lumo
