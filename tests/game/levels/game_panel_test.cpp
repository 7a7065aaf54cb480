/*
 * Drives the in-game HUD with fingers, keys and a simulated gamepad and checks the four values it
 * holds: gas, brake, handbrake and steer. Those events also set the drag of the level's car, and
 * the car copies the four values from the HUD as frames run. Each test enters a level slot and
 * accepts its objective, since the HUD appears only after that. The later tests cover the panel's
 * life: hiding, being shown again, and being covered by another panel.
 */
#include "tests/game/levels/level_fixture.h"

namespace level_test {
namespace {

using lumo::Input;
using lumo::KeyCode;

class GamePanelTest : public LevelTest {
protected:
    // Sends the objective's OK message to the "GamePlay" object, as the message panel would, to
    // bring up the HUD. The returned pointer belongs to the UI and is valid only until the panel
    // is destroyed.
    GamePanel* Drive(int slot) {
        Enter(slot);
        lumo::GameObject::Find("GamePlay")->SendMessage(MsgPanel::kOkMessage, "");
        Frames(1);  // the HUD's Init
        return Hud();
    }
};

// Slot numbers start at 0 while the pick-up points' names start at 1, so slot 1 is expected at
// "parking 2 pick" with the vehicle of index 1.
TEST_F(GamePanelTest, BindsToThePickUpPointOfTheSelectedLevel) {
    GamePanel* hud = Drive(1);
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->controllerV3);
    EXPECT_EQ(hud->controllerV3->gameObject()->name(), "parking 2 pick");
    EXPECT_EQ(hud->controllerV3->currentVehicle.Get(), At("CurrentLevelVehicle1"));
}

// Each press writes its own direction and each release writes 0, with no record of which buttons
// are still held: left gives -1, right gives 1, and lifting right gives 0.
TEST_F(GamePanelTest, SteeringFollowsTheLastPressOrRelease) {
    GamePanel* hud = Drive(2);
    FingerDown(1, "GamePanel/leftBtn");
    EXPECT_EQ(hud->steerInput, -1);
    FingerDown(2, "GamePanel/rightBtn");
    EXPECT_EQ(hud->steerInput, 1);
    FingerUp(2);
    EXPECT_EQ(hud->steerInput, 0);  // although left is still held
    FingerUp(1);
    EXPECT_EQ(hud->steerInput, 0);
}

// The steps build on one another, so their order matters. Drag follows the latest event and not
// the combined state: lifting the brake sets 3 while the accelerator is still down, and lifting
// the handbrake sets 0.05. Buttons and keys also differ: pressing the brake button sets 0.05, but
// pressing S sets 10 and releasing it sets 0.05.
TEST_F(GamePanelTest, PedalsSetTheInputsAndTheCarsDragButtonsAndKeysEachTheirWay) {
    GamePanel* hud = Drive(3);
    lumo::Rigidbody* body = Body(3);
    struct Step {
        const char* what;
        std::function<void()> act;
        float drag, gas, brake, hand;
    };
    // These helpers return closures that run later in the loop, so their parameters are captured
    // by value.
    auto finger = [this](int id, const char* path) { return [this, id, path] { FingerDown(id, path); }; };
    auto lift = [this](int id) { return [this, id] { FingerUp(id); }; };
    auto key = [this](KeyCode k, bool down) {
        return [this, k, down] {
            Input::Key(k, down);
            Frames(1);
        };
    };
    const Step steps[] = {
        {"accelerate", finger(1, "GamePanel/accelBtn"), 0.05f, 1, 0, 0},
        {"brake too", finger(2, "GamePanel/barkeBtn"), 0.05f, 1, 1, 0},
        {"brake off", lift(2), 3, 1, 0, 0},
        {"handbrake", finger(3, "GamePanel/handBarkeBtn"), 10, 1, 0, 1},
        {"handbrake off, pedal held", lift(3), 0.05f, 1, 0, 0},
        {"pedal off", lift(1), 3, 0, 0, 0},
        {"S down", key(KeyCode::S, true), 10, 0, 1, 0},
        {"S up", key(KeyCode::S, false), 0.05f, 0, 0, 0},
        {"W down", key(KeyCode::W, true), 0.05f, 1, 0, 0},
        {"W up", key(KeyCode::W, false), 3, 0, 0, 0},
        {"J down", key(KeyCode::J, true), 10, 0, 0, 1},
        {"J up", key(KeyCode::J, false), 0.05f, 0, 0, 0},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_FLOAT_EQ(body->Drag(), s.drag) << s.what;
        EXPECT_EQ(hud->gasInput, s.gas) << s.what;
        EXPECT_EQ(hud->brakeInput, s.brake) << s.what;
        EXPECT_EQ(hud->handbrakeInput, s.hand) << s.what;
    }
}

// A simulated controller through the engine's input feed drives the same four values as
// the buttons and keys, with the buttons' drags; in the level, Start pauses and resumes.
TEST_F(GamePanelTest, AGamepadDrivesTheFourInputsAndStartPausesAndResumes) {
    using lumo::GamepadAxis;
    using lumo::GamepadButton;
    GamePanel* hud = Drive(3);
    lumo::Rigidbody* body = Body(3);
    constexpr int pad = 7;
    Input::GamepadConnected(pad, "Test Pad");
    auto axis = [&](GamepadAxis a, float v) {
        // a and v are copied because axis has returned by the time the step runs; captured by
        // reference, they would dangle.
        return [&, a, v] {
            Input::GamepadAxisChanged(pad, a, v);
            Frames(1);
        };
    };
    auto button = [&](GamepadButton b, bool down) {
        return [&, b, down] {
            Input::GamepadButtonChanged(pad, b, down);
            Frames(1);
        };
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        float drag, gas, brake, hand, steer;
    };
    // The triggers act as switches: 0.9 on the right one gives a full gas of 1. The stick is
    // rescaled instead, 0.6 giving 0.5. It stays at that value under the d-pad steps, so releasing
    // the d-pad brings 0.5 back without a new stick event.
    const Step steps[] = {
        {"throttle", axis(GamepadAxis::RightTrigger, 0.9f), 0.05f, 1, 0, 0, 0},
        {"stick half right", axis(GamepadAxis::LeftX, 0.6f), 0.05f, 1, 0, 0, 0.5f},
        {"brake too", axis(GamepadAxis::LeftTrigger, 1.0f), 0.05f, 1, 1, 0, 0.5f},
        {"brake off", axis(GamepadAxis::LeftTrigger, 0.0f), 3, 1, 0, 0, 0.5f},
        {"handbrake with A", button(GamepadButton::A, true), 10, 1, 0, 1, 0.5f},
        {"A off", button(GamepadButton::A, false), 0.05f, 1, 0, 0, 0.5f},
        {"d-pad left beats the stick", button(GamepadButton::DpadLeft, true), 0.05f, 1, 0, 0, -1},
        {"d-pad off", button(GamepadButton::DpadLeft, false), 0.05f, 1, 0, 0, 0.5f},
        {"stick centred", axis(GamepadAxis::LeftX, 0.0f), 0.05f, 1, 0, 0, 0},
        {"throttle let go", axis(GamepadAxis::RightTrigger, 0.0f), 3, 0, 0, 0, 0},
        {"handbrake with the shoulder", button(GamepadButton::RightShoulder, true), 10, 0, 0, 1, 0},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_FLOAT_EQ(body->Drag(), s.drag) << s.what;
        EXPECT_EQ(hud->gasInput, s.gas) << s.what;
        EXPECT_EQ(hud->brakeInput, s.brake) << s.what;
        EXPECT_EQ(hud->handbrakeInput, s.hand) << s.what;
        EXPECT_FLOAT_EQ(hud->steerInput, s.steer) << s.what;
    }
    // A key after the stick wins until the pad changes again.
    Input::Key(KeyCode::D, true);
    Frames(1);
    EXPECT_EQ(hud->steerInput, 1);

    // button only builds the action, and the second pair of parentheses runs it. The release in
    // between is needed for the next Start to count as a new press. That second press is handled
    // with the time scale at 0, so the pad must be read in stopped time too.
    button(GamepadButton::Start, true)();
    button(GamepadButton::Start, false)();
    auto* pause = dynamic_cast<PausePanel*>(ui().Find("PausePanel"));
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(lumo::Time::TimeScale(), 0.0f);
    button(GamepadButton::Start, true)();
    EXPECT_TRUE(pause->IsLeaving());
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
}

TEST_F(GamePanelTest, TheCarCopiesTheFourValuesUnchangedAndTheyStayWhileHidden) {
    GamePanel* hud = Drive(4);
    hud->gasInput = 1;
    hud->steerInput = -1;
    // A half value shows that the brake is passed on as it is, not rounded to 0 or 1.
    hud->brakeInput = 0.5f;
    Frames(1);
    const lumo::VehicleInput& in = At("CurrentLevelVehicle4")->GetComponent<lumo::Vehicle>()->Input();
    EXPECT_EQ(in.throttle, 1);
    EXPECT_EQ(in.steer, -1);
    EXPECT_EQ(in.brake, 0.5f);
    EXPECT_EQ(in.handbrake, 0);
    // A paused game: the pause panel over the HUD leaves the values where they were.
    Click("GamePanel/pauseBtn");
    EXPECT_NE(ui().Find("PausePanel"), nullptr);
    EXPECT_EQ(hud->gasInput, 1);
}

// Hiding deactivates the panel at once but destroys it only after the fall-out. Showing it within
// 0.2 s must cancel that pending removal, so the wait of 0.6 s, long enough to destroy it in the
// second half, must leave it alive.
TEST_F(GamePanelTest, HidesAtOnceAndGoesAfterItsFallOutUnlessShownAgain) {
    Drive(6);
    ui().HidePanel<GamePanel>();
    EXPECT_FALSE(Active("GamePanel"));
    RunFor(0.2);
    ui().ShowPanel<GamePanel>();  // back before the fall-out ended: kept
    EXPECT_TRUE(Active("GamePanel"));
    RunFor(0.6);
    ASSERT_NE(Hud(), nullptr);
    EXPECT_TRUE(Active("GamePanel"));
    // A Ref turns false when its object is destroyed, so it can be tested afterwards where a raw
    // pointer could not.
    lumo::Ref<GamePanel> shown(Hud());
    ui().HidePanel<GamePanel>();
    RunFor(0.6);
    EXPECT_FALSE(shown);
    // The controller's countdown fetches the HUD anew: created hidden, ready for the next OK.
    ASSERT_NE(Hud(), nullptr);
    EXPECT_FALSE(Active("GamePanel"));
}

TEST_F(GamePanelTest, APanelOverThePedalTakesNewFingers) {
    GamePanel* hud = Drive(5);
    // The pause panel gets half a second to come up before the finger lands where the pedal is;
    // the panel must take the touch and leave the gas at 0.
    ui().ShowPanel<PausePanel>();
    RunFor(0.5);
    FingerDown(1, "GamePanel/accelBtn");
    EXPECT_EQ(hud->gasInput, 0);
    FingerUp(1);
}

}  // namespace
}  // namespace level_test
