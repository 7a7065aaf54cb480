#pragma once
// Inside the desktop host: SDL's game controllers fed into engine/input, with hot-plug. The
// window's event loop hands every event here; tests hand SDL events straight in.
#include <SDL2/SDL.h>

namespace lumo::sdl {

// Starts SDL's controller subsystem (pads already plugged in arrive as "added" events);
// false when it cannot start, which only means no gamepads.
bool OpenGamepads();
// Closes every opened pad (each reads as disconnected) and the subsystem.
void CloseGamepads();
// Feeds a controller event (added, removed, button, axis) into engine/input, and logs a
// plugged-in joystick that has no controller layout; false for any other event.
bool FeedGamepadEvent(const SDL_Event& e);
// An SDL axis reading as engine/input wants it: sticks -1..+1 with y up, triggers 0..1.
float GamepadAxisValue(SDL_GameControllerAxis axis, Sint16 raw);

}  // namespace lumo::sdl
