/*
 * Turns SDL controller events into engine/input calls and keeps track of the pads it has opened.
 * FeedGamepadEvent sorts the events: an added controller is opened and stored in g_pads, a removed
 * one is closed and erased, and buttons and axes are mapped to the engine's own values before they
 * are passed on. SDL names a device by its index only when it is added; later events use the
 * instance id, which is also the id the engine sees. OpenGamepads must have started the subsystem,
 * or added devices are ignored.
 */
#include "hosts/desktop/sdl_gamepads.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace lumo::sdl {
namespace {

// One opened controller; the handle stays open until Removed closes it.
struct OpenPad {
    SDL_JoystickID id = -1;
    SDL_GameController* controller = nullptr;
};
std::vector<OpenPad> g_pads;

// Count stands for "no such button", and FeedGamepadEvent drops it.
GamepadButton MapButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
        default: return GamepadButton::Count;  // paddles, touchpad, misc: not used
    }
}

GamepadAxis MapAxis(Uint8 a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
        default: return GamepadAxis::Count;
    }
}

// Every joystick arrives as one; a game controller also arrives as a controller.
void JoystickAdded(int deviceIndex) {
    // A device with a controller layout is left to Added, which its separate controller event
    // reaches.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) || SDL_IsGameController(deviceIndex)) return;
    // Without a controller layout there is no A, B or trigger to read.
    const char* name = SDL_JoystickNameForIndex(deviceIndex);
    Log::Info(std::string("Gamepad: ") + (name ? name : "a joystick") + " has no controller layout; ignored");
}

void Added(int deviceIndex) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) || !SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::Warning(std::string("Gamepad: cannot open device ") + std::to_string(deviceIndex) + ": " + SDL_GetError());
        return;
    }
    // A device index can change as pads come and go; the instance id stays the same while the pad
    // is connected.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    for (auto& p : g_pads)
        if (p.id == id) {  // the start-up scan and the event may both report one pad
            // SDL counts the opens of one device, so this gives back only the extra one and the
            // stored handle stays valid.
            SDL_GameControllerClose(c);
            return;
        }
    g_pads.push_back({id, c});
    const char* name = SDL_GameControllerName(c);
    Input::GamepadConnected(int(id), name ? name : "");
}

void Removed(SDL_JoystickID id) {
    // The engine is told even when the id is not in g_pads.
    Input::GamepadDisconnected(int(id));
    auto it = std::find_if(g_pads.begin(), g_pads.end(), [id](const OpenPad& p) { return p.id == id; });
    if (it == g_pads.end()) return;
    SDL_GameControllerClose(it->controller);
    g_pads.erase(it);
}

}  // namespace

bool OpenGamepads() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Info(std::string("Gamepad: no controller support: ") + SDL_GetError());
        return false;
    }
    return true;
}

// Goes through Removed so that the engine sees each pad disconnect. The pads are closed first,
// while the subsystem still runs.
void CloseGamepads() {
    while (!g_pads.empty()) Removed(g_pads.back().id);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

float GamepadAxisValue(SDL_GameControllerAxis axis, Sint16 raw) {
    // SDL reports triggers from 0 to 32767, so a full pull gives 1; the clamp turns a negative
    // reading into 0.
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return std::clamp(float(raw) / 32767.0f, 0.0f, 1.0f);
    // -32768..32767: the negative side is one step longer, so both ends reach exactly 1.
    float v = raw < 0 ? float(raw) / 32768.0f : float(raw) / 32767.0f;
    // SDL's y grows downwards; ours grows upwards, as on the screen.
    if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
    // A stick pushed fully up reads -32768 on its y axis, becomes -1 above and leaves as +1.
    return v;
}

bool FeedGamepadEvent(const SDL_Event& e) {
    switch (e.type) {
        // The field which holds a device index in both added events, but an instance id in the
        // removed one.
        case SDL_JOYDEVICEADDED: JoystickAdded(e.jdevice.which); return true;
        case SDL_CONTROLLERDEVICEADDED: Added(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: Removed(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton b = MapButton(e.cbutton.button);
            if (b != GamepadButton::Count) Input::GamepadButtonChanged(int(e.cbutton.which), b, e.type == SDL_CONTROLLERBUTTONDOWN);
            // A button without a mapping still counts as handled.
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            GamepadAxis a = MapAxis(e.caxis.axis);
            if (a != GamepadAxis::Count)
                Input::GamepadAxisChanged(int(e.caxis.which), a,
                                          GamepadAxisValue(SDL_GameControllerAxis(e.caxis.axis), e.caxis.value));
            return true;
        }
        default: return false;
    }
}

}  // namespace lumo::sdl
