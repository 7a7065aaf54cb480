#pragma once
// The desktop host's sound output: the system's default device through SDL, as the
// engine's AudioOutput. Each frame the engine hands it the frame's real time and it queues
// exactly that much of the game's mix, from the main thread (no callback, so nothing is
// shared with SDL's audio thread). A missing device is never fatal: one log line, and the
// game keeps the null back end.
namespace lumo::sdl {

// Opens the device and makes it the engine's output; false (one log line) when there is none.
bool OpenAudioDevice();
// Puts the null back end back and closes the device.
void CloseAudioDevice();

}  // namespace lumo::sdl
