/*
 * Feeds touch, mouse and key events into the static Input interface, runs engine frames, and
 * checks what game code would read in each frame. Fed events become visible to the ordinary
 * getters only once a frame has run, so the tests feed first, step with Frames, then read. Touches
 * are mostly checked as one short text of finger ids and phases per frame. The cases cover events
 * that crowd into one frame, tap counting, axes, key names, the mouse standing in for a finger,
 * and reset.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/support/engine_fixture.h"

namespace lumo {
namespace {

class InputTest : public test::EngineTest {
protected:
    // This override replaces the base setup, so it has to call it explicitly before installing
    // input on top.
    void SetUp() override {
        test::EngineTest::SetUp();
        InstallInput();
    }
    // "id:Phase" per touch of this frame, in order.
    static std::string Phases() {
        // Indexed by the numeric value of the phase, so the order must match the enum, and a phase
        // added there needs an entry here.
        static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        std::string out;
        for (const Touch& t : Input::Touches()) {
            if (!out.empty()) out += " ";
            out += std::to_string(t.fingerId) + ":" + names[int(t.phase)];
        }
        return out;
    }
};

TEST_F(InputTest, MultiTouchFramesGivePhasesDeltasAndEndOnce) {
    // One frame of the script: the events to feed before it, and the text Phases must give after
    // it.
    struct Step {
        std::function<void()> feed;
        std::string phases;
    };
    const std::vector<Step> steps = {
        {[] { Input::TouchDown(3, {100, 100}); Input::TouchDown(7, {500, 300}); }, "3:Began 7:Began"},
        {[] { Input::TouchMove(3, {120, 90}); Input::TouchPressure(3, 0.4f, 12); }, "3:Moved 7:Stationary"},
        {[] { Input::TouchUp(7); }, "3:Stationary 7:Ended"},
        {[] {}, "3:Stationary"},
        {[] { Input::TouchCancel(3); }, "3:Canceled"},
        {[] {}, ""},
    };
    // The steps build on each other, since a finger stays down until its own up or cancel. A
    // finger with no event of its own reads Stationary, and Ended or Canceled lasts one frame
    // before the touch disappears.
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].feed();
        Frames(1);
        EXPECT_EQ(Phases(), steps[i].phases) << "frame " << i;
        // GetTouch takes a position in the list, not a finger id: 0 is finger 3 and 1 is finger 7.
        // The move from (100,100) to (120,90) gives a delta of (20,-10), while rawPosition stays
        // where the finger went down.
        if (i == 1) {
            EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{20, -10}));
            EXPECT_EQ(Input::GetTouch(0).rawPosition, (Vec2{100, 100}));
            EXPECT_EQ(Input::GetTouch(1).deltaPosition, (Vec2{0, 0}));
            EXPECT_EQ(Input::GetTouch(0).pressure, 0.4f);
            EXPECT_EQ(Input::GetTouch(0).radius, 12.0f);
            EXPECT_EQ(Input::GetTouch(1).pressure, 1.0f);  // not reported: full pressure
        }
    }
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesAreBothSeen) {
    Input::TouchDown(1, {10, 10});
    Input::TouchUp(1);
    Input::MouseButton(0, true);
    Input::MouseButton(0, false);
    Frames(1);
    // The release is held back for the next frame; if both were applied at once, a quick press
    // would never be seen as down.
    EXPECT_EQ(Phases(), "1:Began");
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Frames(1);
    EXPECT_EQ(Phases(), "1:Ended");
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frames(1);
    EXPECT_EQ(Phases(), "");
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, ReleasedAndPressedAgainInOneFrameEndsThenBeginsAnew) {
    Input::TouchDown(1, {10, 10});
    Frames(1);
    Input::TouchUp(1);
    Input::TouchDown(1, {50, 50});
    Frames(1);
    // A finger can show one phase per frame, so the new press waits until the frame after the old
    // touch has ended.
    EXPECT_EQ(Phases(), "1:Ended");
    Frames(1);
    EXPECT_EQ(Phases(), "1:Began");
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{50, 50}));
}

TEST_F(InputTest, QuickTapsNearbyCountUp) {
    // Taps once and returns the count read while the finger is down. Of the two frames after the
    // release, the first shows Ended and the second clears the touch, so the next tap starts from
    // an empty list.
    auto tap = [&](Vec2 p) {
        Input::TouchDown(0, p);
        Frames(1);
        int count = Input::GetTouch(0).tapCount;
        Input::TouchUp(0);
        Frames(2);
        return count;
    };
    EXPECT_EQ(tap({200, 200}), 1);
    // About 5.4 units from the previous tap, as is the third one, while the fourth lies 690 away
    // and starts again at 1.
    EXPECT_EQ(tap({205, 198}), 2);
    EXPECT_EQ(tap({210, 200}), 3);
    EXPECT_EQ(tap({900, 200}), 1);  // too far
    RunFor(1.0);
    EXPECT_EQ(tap({900, 200}), 1);  // too late
}

TEST_F(InputTest, KeysAndAxes) {
    Input::Key(KeyCode::D, true);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
    EXPECT_TRUE(Input::GetKey(KeyCode::D));
    EXPECT_TRUE(Input::AnyKey());
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // The smoothed axis climbs by 3/60 = 0.05 in a frame, so the ten frames run by the next check
    // bring it to 0.5. The raw axis jumps to 1 at once.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f / 60.0f, 1e-5f);
    Frames(9);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::D));
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);  // 3 units per second
    Input::Key(KeyCode::LeftArrow, true);                     // both ways cancel out
    Input::Key(KeyCode::UpArrow, true);
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    Input::Key(KeyCode::D, false);
    Input::Key(KeyCode::UpArrow, false);
    Input::Key(KeyCode::S, true);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
    // LeftArrow is still held from before, so letting go of D tips the cancelled axis to -1.
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);
    // An unknown axis name reads as zero.
    EXPECT_EQ(Input::GetAxisRaw("Sideways"), 0.0f);
}

TEST_F(InputTest, KeyNames) {
    const std::pair<const char*, KeyCode> cases[] = {
        {"W", KeyCode::W},          {"s", KeyCode::S},           {"J", KeyCode::J},
        {"Space", KeyCode::Space},  {"leftshift", KeyCode::LeftShift}, {"Escape", KeyCode::Escape},
        {"UpArrow", KeyCode::UpArrow}, {"Up", KeyCode::UpArrow},  {"F11", KeyCode::F11},
        {"F1", KeyCode::F1},        {"7", KeyCode::Alpha7},      {"Alpha0", KeyCode::Alpha0},
        {"Enter", KeyCode::Return}, {"F13", KeyCode::None},      {"Jump", KeyCode::None},
        {"", KeyCode::None},
    };
    // Case does not matter, and some keys have a second name, such as "Up" or "Enter". Unknown and
    // empty names give None.
    for (auto& [name, key] : cases) EXPECT_EQ(Input::KeyFromName(name), key) << name;
    // Walks all enum values between None and Count, so a new key must have a name that KeyFromName
    // maps back to it.
    for (int k = int(KeyCode::None) + 1; k < int(KeyCode::Count); ++k)
        EXPECT_EQ(Input::KeyFromName(Input::KeyName(KeyCode(k))), KeyCode(k)) << Input::KeyName(KeyCode(k));
}

TEST_F(InputTest, MouseAsTouchDrivesFingerZero) {
    Input::SetMouseAsTouch(true);
    Input::MouseMove({40, 60});
    Input::MouseButton(0, true);
    EXPECT_TRUE(Input::RawMouseButton(0));   // fed
    EXPECT_FALSE(Input::GetMouseButton(0));  // not yet in a frame
    Frames(1);
    // Stops the test here if there is no touch, because the next line reads touch 0.
    ASSERT_EQ(Phases(), "0:Began");
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{40, 60}));
    Input::MouseMove({70, 60});
    Frames(1);
    EXPECT_EQ(Phases(), "0:Moved");
    Input::MouseButton(0, false);
    Frames(1);
    EXPECT_EQ(Phases(), "0:Ended");
    Input::MouseMove({90, 60});  // hovering is no touch
    Frames(1);
    EXPECT_EQ(Phases(), "");
    Input::SetMouseAsTouch(false);
}

TEST_F(InputTest, SingleTouchModeShowsOnlyTheFirstFinger) {
    // The second finger is still tracked while hidden: once multi-touch is back on it shows as
    // Stationary, not Began.
    Input::SetMultiTouchEnabled(false);
    Input::TouchDown(4, {1, 1});
    Input::TouchDown(5, {2, 2});
    Frames(1);
    EXPECT_EQ(Phases(), "4:Began");
    Input::SetMultiTouchEnabled(true);
    Frames(1);
    EXPECT_EQ(Phases(), "4:Stationary 5:Stationary");
}

TEST_F(InputTest, ResetDropsHeldInput) {
    Input::TouchDown(1, {5, 5});
    Input::Key(KeyCode::W, true);
    Frames(1);
    // Neither the finger nor the key is released first, so only the reset can clear them.
    Engine::Reset();
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::MousePresent());
    // The finger held before the reset had id 1, so a 0 here cannot be a leftover of it.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // out of range: an empty touch
}

}  // namespace
}  // namespace lumo
