/*
 * Plays the engine's mix through SDL's audio queue. OpenAudioDevice opens the default device and
 * hands the engine one SdlAudioOutput, whose Submit turns the time it is given into samples and
 * queues them. g_output marks the device as open, so opening twice changes nothing and closing
 * without a device does nothing.
 */
#include "hosts/desktop/sdl_audio.h"

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/quiet_stderr.h"

namespace lumo::sdl {
namespace {

class SdlAudioOutput final : public AudioOutput {
public:
    SDL_AudioDeviceID id = 0;
    int rate = 48000;

    const char* Name() const override { return "sdl"; }

    void Submit(double seconds) override {
        const int bytesPerFrame = int(2 * sizeof(float));
        // The fraction is carried over so that rounding does not add up: 0.0167 s at 48000 is
        // 801.6 frames, so 801 are mixed and 0.6 waits for the next call.
        double want = seconds * rate + carry_;
        int frames = int(want);
        carry_ = want - frames;
        // At 48000, a queue above 12000 frames (0.25 s) skips this mix, and one below 960 (20 ms)
        // first gets 2400 frames (50 ms) of silence.
        Uint32 queued = SDL_GetQueuedAudioSize(id) / Uint32(bytesPerFrame);
        // Keep a little audio queued ahead: pad after an underrun, skip after a pile-up.
        if (queued > Uint32(rate / 4)) return;
        if (queued < Uint32(rate / 50)) {
            buffer_.assign(size_t(rate / 20) * 2, 0.0f);
            SDL_QueueAudio(id, buffer_.data(), Uint32(buffer_.size() * sizeof(float)));
        }
        if (frames <= 0) return;
        buffer_.resize(size_t(frames) * 2);
        AudioSystem::Mix(buffer_.data(), frames, rate);
        SDL_QueueAudio(id, buffer_.data(), Uint32(buffer_.size() * sizeof(float)));
    }

private:
    double carry_ = 0;           // fractional frames not yet mixed
    std::vector<float> buffer_;  // reused: no allocation per frame once warm
};

SdlAudioOutput* g_output = nullptr;

}  // namespace

bool OpenAudioDevice() {
    if (g_output) return true;
    std::string error;
    SDL_AudioDeviceID id = 0;
    SDL_AudioSpec have{};
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
        } else {
            SDL_AudioSpec want{};
            want.freq = 48000;
            want.format = AUDIO_F32SYS;
            want.channels = 2;
            want.samples = 1024;
            want.callback = nullptr;  // queued from the main thread
            // Zero allowed changes makes SDL convert to the device's format, so Submit can rely on
            // stereo floats.
            id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (!id) {
                // Read before SDL_QuitSubSystem, since a later SDL call may replace the message.
                error = SDL_GetError();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
    }
    if (!id) {
        Log::Warning("No sound device (" + error + "); playing silently");
        return false;
    }
    g_output = new SdlAudioOutput();
    g_output->id = id;
    g_output->rate = have.freq;
    // SDL opens a device paused, so nothing would play without this.
    SDL_PauseAudioDevice(id, 0);
    AudioSystem::SetOutput(g_output);
    return true;
}

void CloseAudioDevice() {
    if (!g_output) return;
    // The engine must let go of the output before it is deleted below; an output set by other code
    // stays.
    if (AudioSystem::Output() == g_output) AudioSystem::SetOutput(nullptr);
    SDL_CloseAudioDevice(g_output->id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    delete g_output;
    g_output = nullptr;
}

}  // namespace lumo::sdl
