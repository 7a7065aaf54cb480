/*
 * Holds the playback state of sources, the lists of sources and listeners, and the global volume
 * and pause. Awake registers a component and makes sure the frame hooks exist; OnDestroy takes it
 * off the list again. Playback is only a position in seconds: Play and PlayOneShot set it, Advance
 * moves it, and the mixer reads it to find the samples.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"

namespace lumo {
namespace {
std::vector<AudioSource*>& Sources() {
    static std::vector<AudioSource*> list;
    return list;
}
std::vector<AudioListener*>& Listeners() {
    static std::vector<AudioListener*> list;
    return list;
}
// Shared by all sources and outside any component, so destroying objects does not restore them;
// the engine's reset hook does.
float g_volume = 1.0f;
bool g_paused = false;
}  // namespace

namespace detail {
void ResetAudioGlobals() {
    g_volume = 1.0f;
    g_paused = false;
}
}  // namespace detail

void AudioSource::Awake() {
    detail::EnsureAudioHooks();
    Sources().push_back(this);
}
void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}
// Stop also drops the one-shots, so nothing resumes midway after the source is enabled again.
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { std::erase(Sources(), this); }
const std::vector<AudioSource*>& AudioSource::All() { return Sources(); }

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    time_ = 0;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
}

// Pausing an idle source has no effect, so a one-shot started afterwards is not held.
void AudioSource::Pause() {
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    // Entries in oneShots_ must have a clip, as Advance and the mixer dereference it unchecked.
    if (!c || c->Length() <= 0) return;
    oneShots_.push_back({std::move(c), 0.0, volumeScale});
}

bool AudioSource::IsPlaying() const { return !paused_ && ((playing_ && clip) || !oneShots_.empty()); }

void AudioSource::SetTime(float seconds) {
    float len = clip ? clip->Length() : 0.0f;
    time_ = std::clamp(double(seconds), 0.0, double(len));
}

void AudioSource::Advance(double dt) {
    if (paused_ || dt <= 0) return;
    // Negative pitch counts as 0 and holds the position. At pitch 2, a dt of 0.5 moves it by 1
    // second.
    double step = dt * std::max(0.0f, pitch);
    if (playing_) {
        double len = clip ? clip->Length() : 0.0;
        time_ += step;
        // Covers a clip that was removed or is empty while playing, and keeps a zero length away
        // from fmod.
        if (len <= 0) {
            playing_ = false;
            time_ = 0;
        } else if (time_ >= len) {
            // The overshoot is kept so loops stay in time: in a 2 second clip, 2.2 wraps to 0.2.
            if (loop) time_ = std::fmod(time_, len);
            else { playing_ = false; time_ = 0; }
        }
    }
    for (OneShot& s : oneShots_) s.time += step;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.clip->Length(); });
}

void AudioListener::Awake() {
    detail::EnsureAudioHooks();
    Listeners().push_back(this);
}
void AudioListener::OnDestroy() { std::erase(Listeners(), this); }
// Listeners are kept in Awake order, so the earliest active one wins.
AudioListener* AudioListener::Main() {
    for (AudioListener* l : Listeners())
        if (l->IsActiveAndEnabled()) return l;
    return nullptr;
}

float AudioListener::Volume() { return g_volume; }
void AudioListener::SetVolume(float v) {
    detail::EnsureAudioHooks();  // so an engine reset restores it
    g_volume = std::clamp(v, 0.0f, 1.0f);
}
bool AudioListener::IsPaused() { return g_paused; }
void AudioListener::SetPause(bool p) {
    detail::EnsureAudioHooks();
    g_paused = p;
}

}  // namespace lumo
