#include "game/shell/bk_music.h"

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/prefs/prefs.h"

using lumo::AudioClip;
using lumo::AudioSource;
using lumo::GameObject;
using lumo::Log;

namespace {
lumo::Ref<BKMusic> g_instance;

constexpr const char* kMusicKey = "MusicValue";
constexpr const char* kSoundKey = "SoundValue";
constexpr const char* kLoopPrefix = "LoopSound_";
constexpr const char* kVoicePrefix = "Voice_";

bool StartsWith(const std::string& s, std::string_view prefix) { return s.starts_with(prefix); }
bool EndsWith(const std::string& s, std::string_view suffix) { return s.ends_with(suffix); }

// Live: not freed and not queued for destruction.
GameObject* Live(const lumo::Ref<GameObject>& ref) {
    GameObject* go = ref.Get();
    return go && !go->IsDestroying() ? go : nullptr;
}

// Waits for a background load; the clip (or null) comes in a later frame.
struct ClipLoad {
    std::shared_ptr<lumo::AssetRequest> request;
    explicit ClipLoad(const std::string& res) : request(lumo::Assets::LoadAsync<AudioClip>(res)) {}
    lumo::WaitUntil Wait() const {
        auto r = request;
        return lumo::WaitUntil{[r] { return r->isDone; }};
    }
    std::shared_ptr<AudioClip> Clip() const { return request->Get<AudioClip>(); }
};
}  // namespace

BKMusic* BKMusic::Existing() { return g_instance.Get(); }

BKMusic* BKMusic::Instance() {
    if (BKMusic* m = g_instance.Get()) return m;
    GameObject* go = GameObject::Create("BKMusic");
    auto* m = go->AddComponent<BKMusic>();
    g_instance = m;  // before Awake, which may be deferred by an open build scope
    return m;
}

void BKMusic::Awake() {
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

    if (lumo::Prefs::HasKey(kMusicKey)) MusicValue = lumo::Prefs::GetFloat(kMusicKey, MusicValue);
    if (lumo::Prefs::HasKey(kSoundKey)) SoundValue = lumo::Prefs::GetFloat(kSoundKey, SoundValue);
    _bgmSource->volume = MusicValue;
    _btnSource->volume = SoundValue;
}

void BKMusic::OnDestroy() {
    if (g_instance.Get() == this) g_instance.Reset();
}

// ---- music ----

void BKMusic::PlayMusic(const std::string& res) {
    Log::Info("播放音乐");
    bgmClip = lumo::Assets::Load<AudioClip>(res);
    if (!bgmClip) {
        Log::Error("无法加载音乐资源: " + res);
        return;
    }
    PlayBackgroundMusic();
}

void BKMusic::PlayBackgroundMusic() {
    if (!bgmClip) {
        Log::Warning("无法播放背景音乐：没有设置bgmClip");
        return;
    }
    if (!_bgmSource) return;
    _bgmSource->clip = bgmClip;
    _bgmSource->volume = MusicValue;
    _bgmSource->mute = false;
    _bgmSource->Play();
    Log::Info("播放背景音乐: " + bgmClip->name);
}

lumo::RoutineHandle BKMusic::PlayMusicCoroutine(const std::string& res) { return StartRoutine(MusicLoad(res)); }

lumo::Routine BKMusic::MusicLoad(std::string res) {
    ClipLoad load(res);
    co_await load.Wait();
    auto clip = load.Clip();
    if (!clip) {
        Log::Error("无法加载音乐资源: " + res);
        co_return;
    }
    bgmClip = clip;
    PlayBackgroundMusic();
}

// ---- effects ----

GameObject* BKMusic::MakeSoundObject(const std::string& name, const std::shared_ptr<AudioClip>& clip, bool loop,
                                     float volume) {
    GameObject* go = GameObject::Create(name);
    go->SetTag("TempSounds");
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 0;
    source->clip = clip;
    source->loop = loop;
    source->volume = volume;
    source->Play();
    soundObjects.push_back(go);
    return go;
}

void BKMusic::PlaySound(int num) {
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
    auto clip = lumo::Assets::Load<AudioClip>(res);
    if (!clip) {
        Log::Error("无法加载音效资源: " + res);
        return;
    }
    GameObject* go = MakeSoundObject("SoundTemp_" + res, clip, false, SoundValue);
    GameObject::Destroy(go, clip->Length() + 0.1f);
}

lumo::RoutineHandle BKMusic::PlaySoundCoroutine(const std::string& res) { return StartRoutine(OneShotLoad(res)); }

lumo::Routine BKMusic::OneShotLoad(std::string res) {
    ClipLoad load(res);
    co_await load.Wait();
    auto clip = load.Clip();
    if (!clip) {
        Log::Error("无法加载音效资源: " + res);
        co_return;
    }
    GameObject* go = MakeSoundObject("SoundTemp_" + res, clip, false, SoundValue);
    GameObject::Destroy(go, clip->Length() + 0.1f);
}

void BKMusic::PlayLoopingSound(const std::string& res) {
    auto clip = lumo::Assets::Load<AudioClip>(res);
    if (!clip) {
        Log::Error("无法加载循环音效资源: " + res);
        return;
    }
    MakeSoundObject(kLoopPrefix + res, clip, true, SoundValue);
}

lumo::RoutineHandle BKMusic::PlaySound1(const std::string& res) { return StartRoutine(LoopLoad(res)); }

lumo::Routine BKMusic::LoopLoad(std::string res) {
    ClipLoad load(res);
    co_await load.Wait();
    auto clip = load.Clip();
    if (!clip) {
        Log::Error("无法加载循环音效资源: " + res);
        co_return;
    }
    MakeSoundObject(kLoopPrefix + res, clip, true, SoundValue);
}

lumo::RoutineHandle BKMusic::PlaySound(const std::string& res, float desTime) {
    return StartRoutine(TimedLoad(res, desTime));
}

lumo::Routine BKMusic::TimedLoad(std::string res, float desTime) {
    ClipLoad load(res);
    co_await load.Wait();
    auto clip = load.Clip();
    if (!clip) {
        Log::Error("无法加载音效资源: " + res);
        co_return;
    }
    GameObject* go = MakeSoundObject("TimedSound_" + res, clip, false, SoundValue);
    GameObject::Destroy(go, desTime);
}

void BKMusic::stopSound(const std::string& res) {
    const std::string key = kLoopPrefix + res;
    auto snapshot = soundObjects;
    for (auto& ref : snapshot) {
        GameObject* go = Live(ref);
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
        if (!go || !EndsWith(go->name(), key)) continue;
        if (auto* s = go->GetComponent<AudioSource>(); s && s->IsPlaying()) s->Stop();
        GameObject::Destroy(go);
        std::erase(soundObjects, ref);
    }
}

// ---- voice lines ----

lumo::RoutineHandle BKMusic::PlayVoice() { return StartRoutine(VoiceFromRes()); }

lumo::RoutineHandle BKMusic::PlayVoice(std::vector<std::shared_ptr<AudioClip>> audioClips) {
    return StartRoutine(VoiceFromClips(std::move(audioClips)));
}

lumo::Routine BKMusic::VoiceFromRes() {
    if (talkVoiceRes.empty()) co_return;
    const std::string path = "Sounds/" + talkVoiceRes[lumo::Random::Range(0, int(talkVoiceRes.size()))];
    ClipLoad load(path);
    co_await load.Wait();
    auto clip = load.Clip();
    if (!clip) co_return;  // a missing line is skipped without a word
    GameObject* go = MakeSoundObject(kVoicePrefix + path, clip, false, SoundValue);
    const float len = clip->Length();
    lumo::Ref<GameObject> obj(go);
    if (!isStopVoice) {
        co_await lumo::WaitForSeconds{len};
        StartRoutine(VoiceFromRes());
        if (GameObject* g = Live(obj)) GameObject::Destroy(g, len + 0.1f);
    } else {
        GameObject::Destroy(go, len + 0.1f);
    }
}

lumo::Routine BKMusic::VoiceFromClips(std::vector<std::shared_ptr<AudioClip>> clips) {
    if (clips.empty()) co_return;
    auto clip = clips[lumo::Random::Range(0, int(clips.size()))];
    if (!clip) co_return;
    GameObject* go = MakeSoundObject(kVoicePrefix + clip->name, clip, false, SoundValue);
    const float len = clip->Length();
    lumo::Ref<GameObject> obj(go);
    if (!isStopVoice) {
        co_await lumo::WaitForSeconds{len};
        StartRoutine(VoiceFromClips(clips));
        if (GameObject* g = Live(obj)) GameObject::Destroy(g, len + 0.1f);
    } else {
        GameObject::Destroy(go, len + 0.1f);
    }
}

void BKMusic::ClaerVoice() {
    StopAllRoutines();
    isStopVoice = true;
    auto snapshot = soundObjects;
    for (auto& ref : snapshot) {
        GameObject* go = Live(ref);
        if (!go || !StartsWith(go->name(), kVoicePrefix)) continue;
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
    UpdateVolumeSettings();
}

void BKMusic::UpdateVolumeSettings() {
    if (_bgmSource) _bgmSource->volume = MusicValue;
    if (_btnSource) _btnSource->volume = SoundValue;
    SweepDead();
    for (auto& ref : soundObjects) {
        GameObject* go = Live(ref);
        auto* s = go->GetComponent<AudioSource>();
        if (!s || StartsWith(go->name(), kVoicePrefix)) continue;  // voice lines keep their volume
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
        if (!go->ActiveInHierarchy() || !StartsWith(go->name(), kLoopPrefix)) continue;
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
        if (StartsWith(go->name(), kVoicePrefix)) continue;
        if (auto* s = go->GetComponent<AudioSource>(); s && !s->loop) s->volume = SoundValue;
    }
    ClaerVoice();
}
