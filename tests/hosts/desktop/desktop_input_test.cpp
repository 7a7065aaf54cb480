// The desktop's input plumbing without a window: SDL controller events into the gamepad
// snapshot and window positions to screen pixels on HiDPI drawables.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "hosts/desktop/sdl_gamepads.h"
#include "hosts/desktop/window.h"
#include "tests/support/engine_fixture.h"

namespace lumo {
namespace {

// Builds SDL events by hand, feeds them to the gamepad code and reads the outcome back through
// Input once frames have run. Axis scaling and the window-to-screen mapping take plain numbers, so
// their tests call them directly with end values and run no frame.
class DesktopInputTest : public test::EngineTest {};

// The event type and the state field both follow down, so they agree whichever one the receiver
// reads.
SDL_Event ButtonEvent(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = Uint8(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event AxisEvent(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = Uint8(axis);
    e.caxis.value = value;
    return e;
}

TEST_F(DesktopInputTest, ControllerEventsReachTheGamepadSnapshot) {
    EXPECT_TRUE(sdl::FeedGamepadEvent(ButtonEvent(4, SDL_CONTROLLER_BUTTON_START, true)));
    EXPECT_TRUE(sdl::FeedGamepadEvent(AxisEvent(4, SDL_CONTROLLER_AXIS_LEFTY, -32768)));       // pushed up
    EXPECT_TRUE(sdl::FeedGamepadEvent(AxisEvent(4, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    // False marks an event that is not a controller's.
    EXPECT_FALSE(sdl::FeedGamepadEvent(key));
    Frames();
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::Start));
    // SDL's stick Y grows downwards, so raw -32768 has to come out as +1.
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 1.0f);
}

TEST_F(DesktopInputTest, AxisValuesReachBothEndsAndPointUp) {
    // The raw range is lopsided: dividing both ends by 32768 would leave 32767 at about 0.99997,
    // short of 1.
    EXPECT_FLOAT_EQ(sdl::GamepadAxisValue(SDL_CONTROLLER_AXIS_LEFTX, -32768), -1.0f);
    EXPECT_FLOAT_EQ(sdl::GamepadAxisValue(SDL_CONTROLLER_AXIS_LEFTX, 32767), 1.0f);
    EXPECT_FLOAT_EQ(sdl::GamepadAxisValue(SDL_CONTROLLER_AXIS_RIGHTY, 32767), -1.0f);
    EXPECT_FLOAT_EQ(sdl::GamepadAxisValue(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0), 0.0f);
}

TEST_F(DesktopInputTest, WindowPointsScaleToHiDpiPixels) {
    // A 1280 x 720 window on a drawable of twice the pixels: the bottom-left origin flips.
    Vec2 p = WindowToScreen(640, 0, 1280, 720, 2560, 1440);
    // x is 640 * 2560 / 1280 = 1280; y is (720 - 0) * 1440 / 720 = 1440.
    EXPECT_FLOAT_EQ(p.x, 1280.0f);
    EXPECT_FLOAT_EQ(p.y, 1440.0f);
    p = WindowToScreen(0, 720, 1280, 720, 2560, 1440);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
}

}  // namespace
}  // namespace lumo
