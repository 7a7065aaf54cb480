// The merged gamepad snapshot: presses and releases per frame, dead zones, several pads,
// unplugging, and the release of everything when the window loses focus.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/support/engine_fixture.h"

namespace lumo {
namespace {

// Tests on this fixture feed raw pad events, call Frames() to bring the snapshot up to date, and
// only then read it.
class GamepadTest : public test::EngineTest {};

// Both events arrive before the first frame, yet the tap must not vanish: frame 1 reads as pressed
// and held, frame 2 as released, and frame 3 shows that the release lasts one frame only. The
// pad's id is 3 while the count is 1, so an id is not an index below the count.
TEST_F(GamepadTest, PressAndReleaseInOneFrameReadOverTwoFrames) {
    Input::GamepadConnected(3, "Test Pad");
    Input::GamepadButtonChanged(3, GamepadButton::A, true);
    Input::GamepadButtonChanged(3, GamepadButton::A, false);
    Frames();
    EXPECT_EQ(Input::GamepadCount(), 1);
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::A));
    Frames();
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A));
    Frames();
    EXPECT_FALSE(Input::GetGamepadButtonUp(GamepadButton::A));
}

TEST_F(GamepadTest, AxesThroughTheDeadZones) {
    struct Case {
        GamepadAxis axis;
        float raw, expected;
    };
    const Case cases[] = {
        {GamepadAxis::LeftX, 0.1f, 0.0f},             // inside the stick's zone
        {GamepadAxis::LeftX, 1.0f, 1.0f},             // full travel stays full
        {GamepadAxis::LeftX, -0.6f, -0.5f},           // (0.6 - 0.2) / 0.8, sign kept
        {GamepadAxis::LeftX, -3.0f, -1.0f},           // out of range: clamped
        {GamepadAxis::RightTrigger, 0.04f, 0.0f},     // a trigger at rest
        {GamepadAxis::RightTrigger, 1.0f, 1.0f},
        {GamepadAxis::LeftTrigger, -0.5f, 0.0f},      // triggers never read negative
    };
    for (const Case& c : cases) {
        Input::GamepadAxisChanged(1, c.axis, c.raw);
        Frames();
        EXPECT_NEAR(Input::GetGamepadAxis(c.axis), c.expected, 1e-5) << Input::GamepadAxisName(c.axis) << " " << c.raw;
        // The pad keeps its last raw value, so without this reset the stick would still be pushed
        // while the trigger cases run. The zero is picked up by the next case's Frames().
        Input::GamepadAxisChanged(1, c.axis, 0);
    }
}

// The push is sqrt(0.18² + 0.18²), about 0.25 long, which is past the 0.2 zone. A zone applied to
// each axis by itself would turn both values into 0.
TEST_F(GamepadTest, RoundStickZoneKeepsADiagonalsDirection) {
    // Each axis alone is inside the zone, the push as a whole is not.
    Input::GamepadAxisChanged(1, GamepadAxis::LeftX, 0.18f);
    Input::GamepadAxisChanged(1, GamepadAxis::LeftY, 0.18f);
    Frames();
    float x = Input::GetGamepadAxis(GamepadAxis::LeftX), y = Input::GetGamepadAxis(GamepadAxis::LeftY);
    EXPECT_GT(x, 0.0f);
    // Equal inputs must stay equal: the zone may shorten the push but not turn it.
    EXPECT_FLOAT_EQ(x, y);
}

TEST_F(GamepadTest, TwoPadsMergeAndUnpluggingOneReleasesOnlyItsInput) {
    Input::GamepadConnected(1, "One");
    Input::GamepadConnected(2, "Two");
    Input::GamepadButtonChanged(1, GamepadButton::B, true);
    Input::GamepadButtonChanged(2, GamepadButton::B, true);
    Input::GamepadAxisChanged(1, GamepadAxis::RightTrigger, 0.5f);
    Input::GamepadAxisChanged(2, GamepadAxis::RightTrigger, 1.0f);
    Frames();
    EXPECT_EQ(Input::GamepadCount(), 2);
    // Pad 1 pulls its trigger only halfway, so a full reading has to include pad 2.
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 1.0f);

    Input::GamepadButtonChanged(2, GamepadButton::B, false);  // pad 1 still holds B
    Input::GamepadDisconnected(2);
    Frames();
    EXPECT_EQ(Input::GamepadCount(), 1);
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::B));
    // The merged button goes up only when no pad holds it any more, so pad 2 letting go is no
    // release.
    EXPECT_FALSE(Input::GetGamepadButtonUp(GamepadButton::B));
    // What remains is pad 1's half pull. Its exact reading depends on the trigger's dead zone, so
    // the test asks only for less than full.
    EXPECT_LT(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 1.0f);

    Input::GamepadDisconnected(1);
    Frames();
    EXPECT_EQ(Input::GamepadCount(), 0);
    // Pad 1 was unplugged with B still held. The snapshot has to report a release of its own, or
    // the game would see B held with no pad left to let go of it.
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::B));
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 0.0f);
}

TEST_F(GamepadTest, ReleaseAllLetsGoOfKeysButtonsAndAxes) {
    Input::Key(KeyCode::W, true);
    Input::GamepadButtonChanged(1, GamepadButton::RightShoulder, true);
    Input::GamepadAxisChanged(1, GamepadAxis::LeftX, -1.0f);
    Frames();
    // A key-up can only follow a key that was held, so the test stops here if the press never
    // arrived.
    ASSERT_TRUE(Input::GetKey(KeyCode::W));
    Input::ReleaseAll();
    Frames();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::RightShoulder));
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
    // No GamepadConnected call was made for pad 1; its button and axis events alone are enough for
    // it to count.
    EXPECT_EQ(Input::GamepadCount(), 1);  // the pad itself is still there
}

// Count serves both as the loop bound and as the answer for an unknown name, so a caller has to
// check for it before using the result as a button.
TEST_F(GamepadTest, NamesRoundTrip) {
    for (int b = 0; b < int(GamepadButton::Count); ++b)
        EXPECT_EQ(Input::GamepadButtonFromName(Input::GamepadButtonName(GamepadButton(b))), GamepadButton(b));
    for (int a = 0; a < int(GamepadAxis::Count); ++a)
        EXPECT_EQ(Input::GamepadAxisFromName(Input::GamepadAxisName(GamepadAxis(a))), GamepadAxis(a));
    EXPECT_EQ(Input::GamepadButtonFromName("start"), GamepadButton::Start);
    EXPECT_EQ(Input::GamepadButtonFromName("Turbo"), GamepadButton::Count);
}

}  // namespace
}  // namespace lumo
