#pragma once
// The shell's audio: one looping music track, button clicks, one-shot, looping and timed
// effects and randomly chosen voice lines that repeat.
//
// Every effect gets a short-lived object of its own (tag "TempSounds") whose name says its
// kind and resource path, so effects can be found again by name:
//   "SoundTemp_" + path    one-shot, destroyed clip length + 0.1 s after it starts
//   "LoopSound_" + path    looping, until stopped by name
//   "TimedSound_" + path   destroyed after the given seconds
//   "Voice_" + path|clip   voice line (see PlayVoice)
// Lifetimes count game time, as delayed destruction does. One-shots hang under the
// manager's own persistent object, so the click of a button that changes scene plays out
// in the next scene. The other kinds live in the current scene; a scene load destroys
// them, and their entries stay in soundObjects until a volume operation sweeps the dead
// ones out.
//
// One shared instance that survives scene loads; a second copy destroys its own object
// when it is created. Volumes are stored under "MusicValue" and "SoundValue" (floats),
// apart from the profile's own volume keys.
//
// The ...Coroutine forms, PlaySound1, PlaySound(res, seconds) and the voice lines load in
// the background: the clip arrives in a later frame and a routine of the manager waits
// for it. ClaerVoice stops all of those routines.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/time/time.h"

class BKMusic : public lumo::Component {
public:
    // The shared instance. When no scene holds a manager, the first access makes one on a
    // persistent object "BKMusic", so a button click never finds it missing.
    static BKMusic* Instance();
    // The instance if one exists, without making one.
    static BKMusic* Existing();

    std::shared_ptr<lumo::AudioClip> bgmClip;               // the current music track
    std::vector<std::shared_ptr<lumo::AudioClip>> BtnClips; // button sounds by index (scene)
    float SoundValue = 1.0f;   // effect volume, 0..1
    float MusicValue = 1.0f;   // music volume, 0..1
    lumo::Ref<lumo::AudioSource> _bgmSource;  // looping, 2D
    lumo::Ref<lumo::AudioSource> _btnSource;  // 2D
    std::vector<std::string> talkVoiceRes;    // voice lines, relative to "Sounds/" (scene)
    bool isStopVoice = false;  // once set, voice lines no longer repeat
    std::vector<lumo::Ref<lumo::GameObject>> soundObjects;  // every sound object made here

    void Awake() override;
    void OnDestroy() override;

    void PlayMusic(const std::string& res);
    void PlayBackgroundMusic();
    lumo::RoutineHandle PlayMusicCoroutine(const std::string& res);

    void PlaySound(int num);                      // a button sound by index
    void PlaySound(const std::string& res);       // one-shot
    lumo::RoutineHandle PlaySoundCoroutine(const std::string& res);
    void PlayLoopingSound(const std::string& res);
    lumo::RoutineHandle PlaySound1(const std::string& res);  // looping, background load
    lumo::RoutineHandle PlaySound(const std::string& res, float desTime);  // timed
    // The first looping object whose name contains "LoopSound_" + res.
    void stopSound(const std::string& res);
    // Every looping object whose name ends with "LoopSound_" + res.
    void stopSound1(const std::string& res);

    // A random line of talkVoiceRes (or of the given clips); it repeats with a new random
    // line after it ends, until the first ClaerVoice. Later calls play one line each.
    lumo::RoutineHandle PlayVoice();
    lumo::RoutineHandle PlayVoice(std::vector<std::shared_ptr<lumo::AudioClip>> audioClips);
    // Stops every routine of the manager, ends voice repeats for good and destroys the
    // voice objects.
    void ClaerVoice();

    // Pauses everything, silences the listener and zeroes both volumes in memory (the
    // stored ones stay); OpenSounds brings the sound back.
    void StopSounds();
    void OpenSounds();
    void UpdateVolumeSettings();
    void ChangeMusicValue(float value);  // clamped to 0..1 and stored
    void ChangeSoundValue(float value);  // clamped to 0..1 and stored; also ClaerVoice()

private:
    using ClipPtr = std::shared_ptr<lumo::AudioClip>;
    // A sound object at the effect volume, in the current scene or (persistent) under the
    // manager.
    lumo::GameObject* MakeSoundObject(const std::string& name, const ClipPtr& clip, bool loop,
                                      bool persistent = false);
    // A sound object destroyed lifetime seconds (game time) after it starts.
    void PlayOneShot(const std::string& name, const ClipPtr& clip, float lifetime, bool persistent);
    void SweepDead();
    // Loads res in the background, then hands the clip to use; a missing one is logged
    // as error + res instead.
    lumo::Routine LoadThen(std::string res, const char* error, std::function<void(ClipPtr)> use);
    // One voice line, of talkVoiceRes (loaded in the background) when fromRes, else of clips;
    // then the next one, unless voices were stopped.
    lumo::Routine Voice(std::vector<ClipPtr> clips, bool fromRes);

    // The volumes StopSounds took away, for OpenSounds to give back.
    bool muted_ = false;
    float musicBeforeStop_ = 1.0f;
    float soundBeforeStop_ = 1.0f;
};
