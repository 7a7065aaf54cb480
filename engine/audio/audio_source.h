#pragma once
// Audio sources and the listener.
//
// Time: a playing source advances on real (unscaled) frame time in the frame loop's
// animation phase, whether or not a sound device is open, so IsPlaying() turns false when
// a non-looping clip has played to its end in headless runs too. The global pause
// (AudioListener::SetPause) holds every source where it is without changing IsPlaying();
// a source's own Pause() holds it and makes IsPlaying() false until UnPause().
// Disabling a source stops it; enabling it plays its clip again when playOnAwake is set.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

namespace lumo {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;         // 0..1
    float pitch = 1.0f;          // playback speed
    bool loop = false;
    bool playOnAwake = true;     // plays clip when enabled
    bool mute = false;
    float spatialBlend = 0.0f;   // 0: 2D, 1: fully 3D (distance and side from the listener)
    float minDistance = 1.0f;    // 3D: full volume within this distance
    float maxDistance = 500.0f;  // 3D: silent beyond this distance

    // From the start of clip; nothing without a clip.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays clip once over whatever else plays, without touching the main clip.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }
    // Seconds into the clip.
    float Time() const { return float(time_); }
    void SetTime(float seconds);

    // The frame loop's clock: advances playing sources by real seconds.
    void Advance(double seconds);

    struct OneShot { std::shared_ptr<AudioClip> clip; double time = 0; float volumeScale = 1; };
    bool MainVoicePlaying() const { return playing_ && !paused_ && clip; }
    const std::vector<OneShot>& OneShots() const { return oneShots_; }

    bool WantsUpdate() const override { return false; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static const std::vector<AudioSource*>& All();

private:
    bool playing_ = false, paused_ = false;
    double time_ = 0;
    std::vector<OneShot> oneShots_;
};

class AudioListener : public Component {
public:
    bool WantsUpdate() const override { return false; }
    void Awake() override;
    void OnDestroy() override;
    // The listener 3D sources are heard from: the first active one, or null.
    static AudioListener* Main();

    // Master volume 0..1 over every source; reset with the engine.
    static float Volume();
    static void SetVolume(float v);
    // Holds every source where it is (the game's global mute-and-freeze).
    static bool IsPaused();
    static void SetPause(bool paused);
};

}  // namespace lumo
