#pragma once
// Where the sound goes.
//
// The game mixes, the host plays. With no output (the default, and always in headless
// runs) the null back end only keeps time. A host's output (the desktop's SDL device) is
// handed each frame's real time once, on the main thread, before the sources advance, and
// takes exactly that frame's worth of sound from Mix: no game state is shared with an
// audio thread, and the game itself never opens a device.
namespace lumo {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual const char* Name() const = 0;
    virtual void Submit(double realSeconds) = 0;
};

class AudioSystem {
public:
    // The host's output; null puts the null back end back. The output must outlive its use.
    static void SetOutput(AudioOutput* output);
    static AudioOutput* Output();
    // "null" or the output's name ("sdl").
    static const char* BackendName();

    // Mixes every playing source, from its current position on, into stereo frames at
    // sampleRate (interleaved L R); out is overwritten. Sources do not advance.
    static void Mix(float* out, int frames, int sampleRate);

    // Frame loop only: hands the frame to the output, then advances every source.
    static void Advance(double realSeconds);
};

namespace detail {
void EnsureAudioHooks();
}

}  // namespace lumo
