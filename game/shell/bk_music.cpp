/*
 * Plays the shell's music, clicks, effects and voice lines through one persistent manager. Music
 * and clicks use two sources on the manager itself; other sounds get an object from
 * MakeSoundObject, which records it in soundObjects for the stop, pause and volume methods to find
 * by name. Background variants run LoadThen or Voice as routines of the manager and join the same
 * path once the clip has arrived. MusicValue and SoundValue are the volumes in effect, and
 * StopSounds must save them before zeroing them so that OpenSounds can restore them.
 */
#include "game/shell/bk_music.h"

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/prefs/prefs.h"

using lumo::AudioClip;
using lumo::AudioSource;
using lumo::GameObject;
using lumo::Log;

namespace {
// Set by Awake or Instance, whichever comes first, and reset only by the instance it points to.
lumo::Ref<BKMusic> g_instance;

constexpr const char* kMusicKey = "MusicValue";
constexpr const char* kSoundKey = "SoundValue";
constexpr const char* kLoopPrefix = "LoopSound_";
constexpr const char* kVoicePrefix = "Voice_";

// Live: not freed and not queued for destruction.
GameObject* Live(const lumo::Ref<GameObject>& ref) {
    // Destruction can be queued, so a reference may still resolve to an object that is on its way
    // out; such an object counts as gone here.
    GameObject* go = ref.Get();
    return go && !go->IsDestroying() ? go : nullptr;
}

constexpr const char* kMusicLoadError = "无法加载音乐资源: ";
constexpr const char* kSoundLoadError = "无法加载音效资源: ";
constexpr const char* kLoopLoadError = "无法加载循环音效资源: ";

// Loads at once; a missing clip is logged as error + res.
std::shared_ptr<AudioClip> LoadNow(const std::string& res, const char* error) {
    auto clip = lumo::Assets::Load<AudioClip>(res);
    if (!clip) Log::Error(error + res);
    return clip;
}

// Waits for a background load; the clip (or null) comes in a later frame.
struct ClipLoad {
    std::shared_ptr<lumo::AssetRequest> request;
    explicit ClipLoad(const std::string& res) : request(lumo::Assets::LoadAsync<AudioClip>(res)) {}
    lumo::WaitUntil Wait() const {
        // The predicate holds its own share of the request, so it stays valid independently of
        // this struct.
        auto r = request;
        return lumo::WaitUntil{[r] { return r->isDone; }};
    }
    std::shared_ptr<AudioClip> Clip() const { return request->Get<AudioClip>(); }
};
}  // namespace

BKMusic* BKMusic::Existing() { return g_instance.Get(); }

BKMusic* BKMusic::Instance() {
    // An existing manager is returned even if its Awake has not run yet; its sources are empty
    // until then, so their users test them.
    if (BKMusic* m = g_instance.Get()) return m;
    GameObject* go = GameObject::Create("BKMusic");
    auto* m = go->AddComponent<BKMusic>();
    g_instance = m;  // before Awake, which may be deferred by an open build scope
    return m;
}

void BKMusic::Awake() {
    // A duplicate leaves before it adds sources or touches the shared reference. When Instance()
    // has already registered this very object, the test fails and setup goes on.
    if (BKMusic* other = g_instance.Get(); other && other != this) {
        GameObject::Destroy(gameObject());
        return;
    }
    g_instance = this;
    lumo::SceneManager::DontDestroyOnLoad(gameObject());

    _bgmSource = gameObject()->AddComponent<AudioSource>();
    _bgmSource->loop = true;
    _bgmSource->playOnAwake = false;
    _bgmSource->spatialBlend = 0;
    _btnSource = gameObject()->AddComponent<AudioSource>();
    _btnSource->playOnAwake = false;
    _btnSource->spatialBlend = 0;

    // Without a stored value the volume set on the component stays in force.
    if (lumo::Prefs::HasKey(kMusicKey)) MusicValue = lumo::Prefs::GetFloat(kMusicKey, MusicValue);
    if (lumo::Prefs::HasKey(kSoundKey)) SoundValue = lumo::Prefs::GetFloat(kSoundKey, SoundValue);
    _bgmSource->volume = MusicValue;
    _btnSource->volume = SoundValue;
}

void BKMusic::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the real instance.
    if (g_instance.Get() == this) g_instance.Reset();
}

// ---- music ----

void BKMusic::PlayMusic(const std::string& res) {
    Log::Info("播放音乐");
    // If the load fails, bgmClip is left empty but the source is not touched, so a track already
    // playing goes on.
    bgmClip = lumo::Assets::Load<AudioClip>(res);
    if (!bgmClip) {
        Log::Error(kMusicLoadError + res);
        return;
    }
    PlayBackgroundMusic();
}

void BKMusic::PlayBackgroundMusic() {
    if (!bgmClip) {
        Log::Warning("无法播放背景音乐：没有设置bgmClip");
        return;
    }
    // The source is missing until Awake has run; bgmClip is kept, so a later call can still play
    // it.
    if (!_bgmSource) return;
    _bgmSource->clip = bgmClip;
    _bgmSource->volume = MusicValue;
    _bgmSource->mute = false;
    _bgmSource->Play();
    Log::Info("播放背景音乐: " + bgmClip->name);
}

// Unlike PlayMusic, a failed load keeps the previous bgmClip, because the assignment happens only
// after the clip has arrived.
lumo::RoutineHandle BKMusic::PlayMusicCoroutine(const std::string& res) {
    return StartRoutine(LoadThen(res, kMusicLoadError, [this](ClipPtr clip) {
        bgmClip = std::move(clip);
        PlayBackgroundMusic();
    }));
}

// res and use are taken by value because the routine outlives the call that started it. error is a
// bare pointer and must point to text that lasts as long, such as the constants above.
lumo::Routine BKMusic::LoadThen(std::string res, const char* error, std::function<void(ClipPtr)> use) {
    ClipLoad load(res);
    co_await load.Wait();
    auto clip = load.Clip();
    if (!clip) {
        Log::Error(error + res);
        co_return;
    }
    use(std::move(clip));
}

// ---- effects ----

GameObject* BKMusic::MakeSoundObject(const std::string& name, const ClipPtr& clip, bool loop, bool persistent) {
    // A persistent object becomes a child of the manager and so survives scene loads with it; a
    // null parent puts it in the current scene.
    GameObject* go = GameObject::Create(name, persistent ? transform() : nullptr);
    go->SetTag("TempSounds");
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 0;
    source->clip = clip;
    source->loop = loop;
    source->volume = SoundValue;
    source->Play();
    // Each object must be recorded here, since stopping, pausing and volume changes walk this list
    // alone.
    soundObjects.push_back(go);
    return go;
}

void BKMusic::PlayOneShot(const std::string& name, const ClipPtr& clip, float lifetime, bool persistent) {
    // The destruction is scheduled at once, so a one-shot needs no routine and ClaerVoice cannot
    // cancel its clean-up.
    GameObject::Destroy(MakeSoundObject(name, clip, false, persistent), lifetime);
}

void BKMusic::PlaySound(int num) {
    // An index outside the list and an empty slot are treated alike: a warning and no sound.
    if (num >= 0 && num < int(BtnClips.size()) && BtnClips[num]) {
        // A one-shot, so quick clicks overlap; the source's volume is the effect volume.
        if (_btnSource) {
            _btnSource->volume = SoundValue;
            _btnSource->PlayOneShot(BtnClips[num]);
        }
        Log::Info("播放按钮音效: " + BtnClips[num]->name);
        return;
    }
    Log::Warning("按钮音效索引无效或未设置: " + std::to_string(num));
}

void BKMusic::PlaySound(const std::string& res) {
    // The extra 0.1 s keeps the object from going before the clip has ended: a 2 s clip is
    // destroyed after 2.1 s.
    if (auto clip = LoadNow(res, kSoundLoadError)) PlayOneShot("SoundTemp_" + res, clip, clip->Length() + 0.1f, true);
}

lumo::RoutineHandle BKMusic::PlaySoundCoroutine(const std::string& res) {
    return StartRoutine(LoadThen(res, kSoundLoadError, [this, res](ClipPtr clip) {
        PlayOneShot("SoundTemp_" + res, clip, clip->Length() + 0.1f, true);
    }));
}

void BKMusic::PlayLoopingSound(const std::string& res) {
    if (auto clip = LoadNow(res, kLoopLoadError)) MakeSoundObject(kLoopPrefix + res, clip, true);
}

lumo::RoutineHandle BKMusic::PlaySound1(const std::string& res) {
    return StartRoutine(
        LoadThen(res, kLoopLoadError, [this, res](ClipPtr clip) { MakeSoundObject(kLoopPrefix + res, clip, true); }));
}

// desTime alone sets the lifetime: a 5 s clip with desTime 2 is cut after 2 s, and a 1 s clip
// leaves a silent object for the second that remains.
lumo::RoutineHandle BKMusic::PlaySound(const std::string& res, float desTime) {
    return StartRoutine(LoadThen(res, kSoundLoadError, [this, res, desTime](ClipPtr clip) {
        PlayOneShot("TimedSound_" + res, clip, desTime, false);
    }));
}

void BKMusic::stopSound(const std::string& res) {
    const std::string key = kLoopPrefix + res;
    // Iterates over a copy because the entry is erased from soundObjects inside the loop.
    auto snapshot = soundObjects;
    for (auto& ref : snapshot) {
        GameObject* go = Live(ref);
        // This is a substring test, so "rain" also matches "LoopSound_rainstorm"; the earliest
        // live match in creation order is stopped.
        if (!go || go->name().find(key) == std::string::npos) continue;
        if (auto* s = go->GetComponent<AudioSource>(); s && s->IsPlaying()) s->Stop();
        GameObject::Destroy(go);
        std::erase(soundObjects, ref);
        return;
    }
}

void BKMusic::stopSound1(const std::string& res) {
    const std::string key = kLoopPrefix + res;
    auto snapshot = soundObjects;
    for (auto& ref : snapshot) {
        GameObject* go = Live(ref);
        // Matching the end of the name lets "rain" stop each "LoopSound_rain" but leave
        // "LoopSound_rainstorm" playing.
        if (!go || !go->name().ends_with(key)) continue;
        if (auto* s = go->GetComponent<AudioSource>(); s && s->IsPlaying()) s->Stop();
        GameObject::Destroy(go);
        std::erase(soundObjects, ref);
    }
}

// ---- voice lines ----

lumo::RoutineHandle BKMusic::PlayVoice() { return StartRoutine(Voice({}, true)); }

lumo::RoutineHandle BKMusic::PlayVoice(std::vector<ClipPtr> audioClips) {
    return StartRoutine(Voice(std::move(audioClips), false));
}

// Plays one line and then starts a fresh routine for the next, so a series is a chain of routines
// rather than a loop. The chain ends when there is nothing to choose from, when the chosen clip is
// missing, or when ClaerVoice stops the running link.
lumo::Routine BKMusic::Voice(std::vector<ClipPtr> clips, bool fromRes) {
    ClipPtr clip;
    std::string name;
    if (fromRes) {
        if (talkVoiceRes.empty()) co_return;
        // An integer Range excludes its upper end, so with 3 lines the index is 0, 1 or 2.
        name = "Sounds/" + talkVoiceRes[lumo::Random::Range(0, int(talkVoiceRes.size()))];
        ClipLoad load(name);
        co_await load.Wait();
        clip = load.Clip();  // a missing line is skipped without a word
    } else if (!clips.empty()) {
        clip = clips[lumo::Random::Range(0, int(clips.size()))];
        if (clip) name = clip->name;
    }
    if (!clip) co_return;
    GameObject* go = MakeSoundObject(kVoicePrefix + name, clip, false);
    const float len = clip->Length();
    // A weak reference, because a scene load may destroy the object during the wait below.
    lumo::Ref<GameObject> obj(go);
    if (!isStopVoice) {
        co_await lumo::WaitForSeconds{len};
        // The next line starts as soon as this one ends. For a 3 s line that is at 3 s, and the
        // old object is removed 3.1 s later.
        StartRoutine(Voice(std::move(clips), fromRes));
        if (GameObject* g = Live(obj)) GameObject::Destroy(g, len + 0.1f);
    } else {
        GameObject::Destroy(go, len + 0.1f);
    }
}

void BKMusic::ClaerVoice() {
    // Stopping the routines comes first, so no waiting link can start another line while the voice
    // objects are being removed. Background loads of music and effects run as routines too and are
    // dropped with them.
    StopAllRoutines();
    isStopVoice = true;
    auto snapshot = soundObjects;
    for (auto& ref : snapshot) {
        GameObject* go = Live(ref);
        if (!go || !go->name().starts_with(kVoicePrefix)) continue;
        GameObject::Destroy(go);
        std::erase(soundObjects, ref);
    }
}

// ---- volumes ----

void BKMusic::SweepDead() {
    std::erase_if(soundObjects, [](const lumo::Ref<GameObject>& r) { return !Live(r); });
}

void BKMusic::StopSounds() {
    if (_bgmSource && _bgmSource->IsPlaying()) _bgmSource->Pause();
    if (_btnSource && _btnSource->IsPlaying()) _btnSource->Pause();
    for (auto& ref : soundObjects)
        if (GameObject* go = Live(ref))
            if (auto* s = go->GetComponent<AudioSource>(); s && s->IsPlaying()) s->Pause();
    lumo::AudioListener::SetVolume(0);
    // Only the first stop saves the volumes. With MusicValue 0.6, a second stop would otherwise
    // save the 0 left by the first and lose the 0.6.
    if (!muted_) {
        musicBeforeStop_ = MusicValue;
        soundBeforeStop_ = SoundValue;
        muted_ = true;
    }
    SoundValue = 0;
    MusicValue = 0;
    ClaerVoice();
}

void BKMusic::OpenSounds() {
    // The listener and the volumes come back before the sources resume. A volume changed while
    // muted was stored, so it wins over the saved one.
    lumo::AudioListener::SetVolume(1);
    if (muted_) {
        // StopSounds zeroed the volumes in memory only; the player's choice is the stored
        // value when there is one, else what was in effect before the stop.
        MusicValue = lumo::Prefs::HasKey(kMusicKey) ? lumo::Prefs::GetFloat(kMusicKey, musicBeforeStop_) : musicBeforeStop_;
        SoundValue = lumo::Prefs::HasKey(kSoundKey) ? lumo::Prefs::GetFloat(kSoundKey, soundBeforeStop_) : soundBeforeStop_;
        muted_ = false;
    }
    if (_bgmSource && !_bgmSource->IsPlaying() && _bgmSource->clip) {
        _bgmSource->UnPause();
        // A source that UnPause does not get going is started with Play.
        if (!_bgmSource->IsPlaying()) _bgmSource->Play();
    }
    for (auto& ref : soundObjects) {
        GameObject* go = Live(ref);
        if (!go) continue;
        auto* s = go->GetComponent<AudioSource>();
        if (!s || s->IsPlaying()) continue;
        s->UnPause();
        if (!s->IsPlaying() && s->clip) s->Play();
    }
    // Sources started during the mute were given volume 0, so the restored values have to be
    // pushed out to them.
    UpdateVolumeSettings();
}

void BKMusic::UpdateVolumeSettings() {
    if (_bgmSource) _bgmSource->volume = MusicValue;
    if (_btnSource) _btnSource->volume = SoundValue;
    // Sweeping first leaves only live entries, which is why the loop uses go without a null test.
    // Nothing inside the loop may destroy a sound object.
    SweepDead();
    for (auto& ref : soundObjects) {
        GameObject* go = Live(ref);
        auto* s = go->GetComponent<AudioSource>();
        if (!s || go->name().starts_with(kVoicePrefix)) continue;  // voice lines keep their volume
        // Looping effects follow the music volume, the others the effect volume.
        s->volume = s->loop ? MusicValue : SoundValue;
    }
}

void BKMusic::ChangeMusicValue(float value) {
    MusicValue = std::clamp(value, 0.0f, 1.0f);
    lumo::Prefs::SetFloat(kMusicKey, MusicValue);
    if (_bgmSource) _bgmSource->volume = MusicValue;
    SweepDead();
    for (auto& ref : soundObjects) {
        GameObject* go = Live(ref);
        // Only active looping objects are changed here; one-shots and voice lines do not depend on
        // the music volume.
        if (!go->ActiveInHierarchy() || !go->name().starts_with(kLoopPrefix)) continue;
        if (auto* s = go->GetComponent<AudioSource>(); s && s->loop) s->volume = MusicValue;
    }
}

void BKMusic::ChangeSoundValue(float value) {
    SoundValue = std::clamp(value, 0.0f, 1.0f);
    lumo::Prefs::SetFloat(kSoundKey, SoundValue);
    if (_btnSource) _btnSource->volume = SoundValue;
    SweepDead();
    for (auto& ref : soundObjects) {
        GameObject* go = Live(ref);
        if (go->name().starts_with(kVoicePrefix)) continue;
        // Looping sources are left out because ChangeMusicValue governs them.
        if (auto* s = go->GetComponent<AudioSource>(); s && !s->loop) s->volume = SoundValue;
    }
    ClaerVoice();
}
