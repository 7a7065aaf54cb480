/*
 * Mixes the active sources into stereo floats and feeds them to an SDL queue. A hook in the
 * animation phase calls Advance once per frame: it mixes from the current positions if a device is
 * open, then moves the sources on by the same number of seconds. That order matters, since mixing
 * stores no positions. Without a device only the source clocks run.
 */
#include "engine/audio/audio_system.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/quiet_stderr.h"
#include "engine/time/game_time.h"

namespace lumo {
namespace detail {
void ResetAudioGlobals();
}

namespace {

// An id of 0 means no device is open, which is also what selects the null back end.
struct Device {
    SDL_AudioDeviceID id = 0;
    int rate = 48000;
    double carry = 0;            // fractional frames not yet mixed
    std::vector<float> buffer;   // reused: no allocation per frame once warm
};
Device g_device;

// Adds clip samples from `start` seconds on, scaled by gains, to out.
void MixVoice(const AudioClip& clip, double start, float pitch, bool loop, float gainL, float gainR, float* out,
              int frames, int rate) {
    // Resamples by linear interpolation and adds to out, so voices pile up in one buffer that the
    // caller must have cleared.
    const std::vector<float>& d = clip.Data();
    int ch = clip.Channels();
    long long total = clip.Samples();
    if (total <= 0) return;
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 48000 Hz device steps by about
    // 0.459.
    double step = double(clip.Frequency()) / double(rate) * std::max(0.0f, pitch);
    double pos = start * clip.Frequency();
    for (int i = 0; i < frames; ++i, pos += step) {
        if (pos >= double(total)) {
            if (!loop) return;
            pos = std::fmod(pos, double(total));
        }
        long long a = (long long)pos;
        // The last frame blends into frame 0 when looping, for a smooth seam; otherwise it blends
        // with itself, which keeps the index in range.
        long long b = a + 1 < total ? a + 1 : (loop ? 0 : a);
        float f = float(pos - double(a));
        float l = d[size_t(a * ch)] * (1 - f) + d[size_t(b * ch)] * f;
        float r = ch == 2 ? d[size_t(a * ch + 1)] * (1 - f) + d[size_t(b * ch + 1)] * f : l;
        out[2 * i] += l * gainL;
        out[2 * i + 1] += r * gainR;
    }
}

// Distance attenuation and constant-power pan of a 3D source, blended with 2D by spatialBlend.
void SourceGains(const AudioSource& s, float& gl, float& gr) {
    // The gain used for plain 2D sound, and also for 3D sources while no listener is active.
    float v = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f) * AudioListener::Volume();
    gl = gr = v;
    float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    AudioListener* listener = AudioListener::Main();
    if (blend <= 0 || !listener) return;
    Vec3 to = s.transform()->Position() - listener->transform()->Position();
    float d = to.Length();
    // The floor keeps the division below away from zero. With a minimum of 1, a source 4 units
    // away gets 1 / 4 = 0.25.
    float minD = std::max(1e-3f, s.minDistance);
    float atten = d <= minD ? 1.0f : minD / d;
    if (d > s.maxDistance) atten = 0;
    // Projects the direction onto the listener's right axis: -1 is fully left, 1 fully right. A
    // source at the listener's own position has no direction and stays centred.
    float pan = d > 1e-4f ? std::clamp(Vec3::Dot(to / d, listener->transform()->Right()), -1.0f, 1.0f) : 0.0f;
    // Maps pan to 0..pi/2, where the squares of cosine and sine sum to 1. The factor sqrt(2) makes
    // a centred source 1.0 on both sides, equal to its 2D level; a source fully to one side
    // reaches about 1.414.
    float angle = (pan + 1) * kPi / 4;
    float l3 = atten * std::cos(angle) * std::sqrt(2.0f), r3 = atten * std::sin(angle) * std::sqrt(2.0f);
    gl = v * Lerp(1.0f, l3, blend);
    gr = v * Lerp(1.0f, r3, blend);
}

void MixDevice(double seconds) {
    Device& dev = g_device;
    const int bytesPerFrame = int(2 * sizeof(float));
    // The fraction is carried over so rounding does not add up: 484.8 frames mixes 484 now and
    // leaves 0.8 for the next call.
    double want = seconds * dev.rate + dev.carry;
    int frames = int(want);
    dev.carry = want - frames;
    // Counted in stereo frames. Above a quarter second of queued audio this frame is not mixed,
    // yet the sources still advance, so the sound skips ahead and delay stops growing.
    Uint32 queued = SDL_GetQueuedAudioSize(dev.id) / Uint32(bytesPerFrame);
    // Keep a little audio queued ahead: pad after an underrun, skip after a pile-up.
    if (queued > Uint32(dev.rate / 4)) return;
    // At 48000 Hz, fewer than 960 queued frames adds 2400 frames (50 ms) of silence ahead of the
    // new audio.
    if (queued < Uint32(dev.rate / 50)) {
        dev.buffer.assign(size_t(dev.rate / 20) * 2, 0.0f);
        SDL_QueueAudio(dev.id, dev.buffer.data(), Uint32(dev.buffer.size() * sizeof(float)));
    }
    if (frames <= 0) return;
    dev.buffer.resize(size_t(frames) * 2);
    AudioSystem::Mix(dev.buffer.data(), frames, dev.rate);
    SDL_QueueAudio(dev.id, dev.buffer.data(), Uint32(dev.buffer.size() * sizeof(float)));
}

}  // namespace

bool AudioSystem::OpenDevice() {
    detail::EnsureAudioHooks();
    if (g_device.id) return true;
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
            // The final 0 allows no format changes: SDL converts for the hardware, so the mixer
            // can rely on stereo floats.
            id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (!id) {
                // Copied before the subsystem is shut down, since later SDL calls may replace the
                // message.
                error = SDL_GetError();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
    }
    if (!id) {
        Log::Warning("No sound device (" + error + "); playing silently");
        return false;
    }
    g_device = Device{};
    g_device.id = id;
    g_device.rate = have.freq;
    // SDL opens devices paused; this starts playback.
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void AudioSystem::CloseDevice() {
    if (!g_device.id) return;
    SDL_CloseAudioDevice(g_device.id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_device = Device{};
}

const char* AudioSystem::BackendName() { return g_device.id ? "sdl" : "null"; }

void AudioSystem::Mix(float* out, int frames, int rate) {
    // Cleared before the early return, so a global pause produces silence rather than old buffer
    // contents.
    std::fill(out, out + size_t(std::max(0, frames)) * 2, 0.0f);
    if (frames <= 0 || rate <= 0 || AudioListener::IsPaused()) return;
    for (AudioSource* s : AudioSource::All()) {
        if (!s->IsActiveAndEnabled() || s->IsPaused()) continue;
        float gl, gr;
        SourceGains(*s, gl, gr);
        if (gl <= 0 && gr <= 0) continue;
        if (s->MainVoicePlaying()) MixVoice(*s->clip, s->Time(), s->pitch, s->loop, gl, gr, out, frames, rate);
        for (const auto& shot : s->OneShots())
            MixVoice(*shot.clip, shot.time, s->pitch, false, gl * shot.volumeScale, gr * shot.volumeScale, out, frames, rate);
    }
    // Voices are summed without a limit: two at 0.8 give 1.6, which is cut to 1 here.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioSystem::Advance(double seconds) {
    // Runs even under the global pause, so the device queue keeps being fed with silence.
    if (g_device.id) MixDevice(seconds);
    if (AudioListener::IsPaused()) return;
    auto& all = AudioSource::All();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->IsActiveAndEnabled()) all[i]->Advance(seconds);
}

namespace detail {
void EnsureAudioHooks() {
    // Engine::Reset keeps registered hooks, so they must be added only once per process; a second
    // set would advance the sources twice per frame.
    static bool done = false;
    if (done) return;
    done = true;
    // Real time: sound keeps playing while the game's time scale is 0.
    Engine::AddHook(Phase::Animation, [](float) { AudioSystem::Advance(Time::UnscaledDeltaTime()); });
    Engine::AddResetHook([] { ResetAudioGlobals(); });
}
}  // namespace detail

}  // namespace lumo
