#pragma once
// Where the sound goes.
//
// The null back end (the default, and always in headless runs) only keeps time. The
// device back end opens the system's default output through SDL and, once per frame,
// mixes exactly that frame's worth of every playing source into the device queue, on the
// main thread: no state is shared with the audio thread. A missing device is never
// fatal: one log line, then the null back end.
#include <string>

namespace lumo {

class AudioSystem {
public:
    // Opens the sound device; false (one log line) when there is none.
    static bool OpenDevice();
    static void CloseDevice();
    // "null" or "sdl".
    static const char* BackendName();

    // Mixes every playing source, from its current position on, into stereo frames at
    // sampleRate (interleaved L R); out is overwritten. Sources do not advance.
    static void Mix(float* out, int frames, int sampleRate);

    // Frame loop only: mixes for the device, then advances every source.
    static void Advance(double realSeconds);
};

namespace detail {
void EnsureAudioHooks();
}

}  // namespace lumo
