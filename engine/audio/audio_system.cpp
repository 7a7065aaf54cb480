/*
 * Mixes the active sources into stereo frames on demand and drives their clock once a frame. The
 * Audio phase calls Advance, which first lets the output submit the frame and only then moves the
 * sources on, so a Mix made during Submit reads the positions at which the frame begins. Mix works
 * out each source's left and right gains, then adds its main clip and one-shots into the buffer.
 * The phase is installed by EnsureAudioHooks, and until that has run nothing here advances.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/time/game_time.h"

namespace lumo {
namespace detail {
void ResetAudioGlobals();
}

namespace {

// Borrowed, not owned; null means that Advance only keeps time.
AudioOutput* g_output = nullptr;

// Adds clip samples from `start` seconds on, scaled by gains, to out.
void MixVoice(const AudioClip& clip, double start, float pitch, bool loop, float gainL, float gainR, float* out,
              int frames, int rate) {
    const std::vector<float>& d = clip.Data();
    int ch = clip.Channels();
    long long total = clip.Samples();
    if (total <= 0) return;
    // Clip frames per output frame: a 22050 Hz clip mixed at 44100 with pitch 1 steps by 0.5. A
    // negative pitch counts as 0.
    double step = double(clip.Frequency()) / double(rate) * std::max(0.0f, pitch);
    double pos = start * clip.Frequency();
    for (int i = 0; i < frames; ++i, pos += step) {
        if (pos >= double(total)) {
            if (!loop) return;
            pos = std::fmod(pos, double(total));
        }
        long long a = (long long)pos;
        // The frame to interpolate towards. After the last one a loop blends into frame 0, while a
        // single play repeats the last, so the read stays inside the data.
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
    float v = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f) * AudioListener::Volume();
    gl = gr = v;
    float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    AudioListener* listener = AudioListener::Main();
    if (blend <= 0 || !listener) return;
    Vec3 to = s.transform()->Position() - listener->transform()->Position();
    float d = to.Length();
    float minD = std::max(1e-3f, s.minDistance);
    // Falls off as the inverse of distance: with minDistance 1, a source 4 away plays at 0.25.
    float atten = d <= minD ? 1.0f : minD / d;
    if (d > s.maxDistance) atten = 0;
    float pan = d > 1e-4f ? std::clamp(Vec3::Dot(to / d, listener->transform()->Right()), -1.0f, 1.0f) : 0.0f;
    // Maps pan -1..1 to 0..π/2. The factor √2 brings both sides to 1 at pan 0, so a centred 3D
    // source is as loud as a 2D one.
    float angle = (pan + 1) * kPi / 4;
    float l3 = atten * std::cos(angle) * std::sqrt(2.0f), r3 = atten * std::sin(angle) * std::sqrt(2.0f);
    gl = v * Lerp(1.0f, l3, blend);
    gr = v * Lerp(1.0f, r3, blend);
}

}  // namespace

void AudioSystem::SetOutput(AudioOutput* output) {
    detail::EnsureAudioHooks();
    g_output = output;
}

AudioOutput* AudioSystem::Output() { return g_output; }

const char* AudioSystem::BackendName() { return g_output ? g_output->Name() : "null"; }

void AudioSystem::Mix(float* out, int frames, int rate) {
    // Cleared before the early return, so a paused game yields silence instead of old samples.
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
    // Voices are summed, so several loud ones can pass 1.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioSystem::Advance(double seconds) {
    // Comes before the pause check, so the output is still handed its time while paused.
    if (g_output) g_output->Submit(seconds);
    if (AudioListener::IsPaused()) return;
    auto& all = AudioSource::All();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->IsActiveAndEnabled()) all[i]->Advance(seconds);
}

namespace detail {
void EnsureAudioHooks() {
    // Reset hooks pile up and outlive Engine::Reset, so a second installation would run the audio
    // reset twice.
    static bool done = false;
    if (done) return;
    done = true;
    // Real time: sound keeps playing while the game's time scale is 0.
    Engine::SetPhase(Phase::Audio, [] { AudioSystem::Advance(Time::UnscaledDeltaTime()); });
    Engine::AddResetHook([] { ResetAudioGlobals(); });
}
}  // namespace detail

}  // namespace lumo
