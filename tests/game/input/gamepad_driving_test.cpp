// The pad's pedals are presses with two lines, so a trigger resting between them keeps
// what it was; the d-pad steers fully and wins over the stick.
#include <gtest/gtest.h>

#include "game/input/gamepad_driving.h"

namespace {

TEST(GamepadDrivingTest, TriggersPressPastOneLineAndLetGoBelowTheOther) {
    struct Case {
        float trigger;
        bool before, after;
    };
    const Case cases[] = {
        {0.4f, false, false},  // between the lines: stays let go
        {0.6f, false, true},
        {0.4f, true, true},    // between the lines: stays pressed
        {0.2f, true, false},
        {1.0f, true, true},
    };
    for (const Case& c : cases) {
        GamepadDriving previous;
        previous.gas = previous.brake = c.before;
        GamepadDriving::Pad pad;
        pad.rightTrigger = pad.leftTrigger = c.trigger;
        GamepadDriving out = GamepadDriving::Map(pad, previous);
        EXPECT_EQ(out.gas, c.after) << c.trigger << " from " << c.before;
        EXPECT_EQ(out.brake, c.after) << c.trigger << " from " << c.before;
    }
}

TEST(GamepadDrivingTest, SteeringAndHandbrake) {
    struct Case {
        GamepadDriving::Pad pad;
        float steer;
        bool handbrake;
    };
    GamepadDriving::Pad stick{.stickX = -0.25f};
    GamepadDriving::Pad dpadRight{.stickX = -0.25f, .dpadRight = true};
    GamepadDriving::Pad both{.stickX = 0.7f, .dpadLeft = true, .dpadRight = true};  // cancel out: the stick
    GamepadDriving::Pad a{.a = true};
    GamepadDriving::Pad shoulder{.rightShoulder = true};
    const Case cases[] = {
        {stick, -0.25f, false},
        {dpadRight, 1.0f, false},
        {both, 0.7f, false},
        {a, 0.0f, true},
        {shoulder, 0.0f, true},
    };
    for (const Case& c : cases) {
        GamepadDriving out = GamepadDriving::Map(c.pad, {});
        EXPECT_FLOAT_EQ(out.steer, c.steer);
        EXPECT_EQ(out.handbrake, c.handbrake);
    }
}

}  // namespace
