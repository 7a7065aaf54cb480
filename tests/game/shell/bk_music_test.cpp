/*
 * Exercises the game's sound player, BKMusic, first with generated tones and then with the game's
 * own sound files. A play call makes a game object tagged TempSounds whose name starts with its
 * kind, such as SoundTemp_ or LoopSound_, so the tests find sounds by prefix and step frames to
 * see when they end. Background loads show nothing until later frames have run, so a check made
 * straight after such a call expects silence. The two volumes are shared between the player, the
 * objects it made and the preference store, and stored values must be written before the player is
 * created.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/ui/sounds.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "game/shell/bk_music.h"
#include "tests/support/engine_fixture.h"

namespace {

using lumo::AudioClip;
using lumo::AudioSource;
using lumo::GameObject;
using lumo::LogCapture;

// Test clips with lengths that are easy to reason about.
constexpr float kShort = 0.5f;
constexpr float kVoice = 0.4f;

// Fixture that registers the tones, so clips load by path without sound files, and gives the tests
// a way to count live sounds and to pass game time.
class BKMusicTest : public lumo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The loaders capture name by value. It points at a string literal, so it is still valid
        // when a clip is loaded long after this loop has ended.
        for (const char* name : {"TestCar", "TestCarStart", "TestShort"})
            lumo::Assets::RegisterLoader<AudioClip>(std::string("Sounds/") + name,
                                                    [name] { return AudioClip::Tone(name, kShort); });
        for (const char* name : {"VoiceA", "VoiceB"})
            lumo::Assets::RegisterLoader<AudioClip>(std::string("Sounds/") + name,
                                                    [name] { return AudioClip::Tone(name, kVoice); });
    }

    BKMusic* Make() {
        GameObject* go = GameObject::Create("BKMusic");
        return go->AddComponent<BKMusic>();
    }

    // Live sound objects whose name starts with prefix.
    std::vector<GameObject*> Named(const std::string& prefix) {
        std::vector<GameObject*> out;
        // Objects already marked for destruction are left out, so a stopped sound drops out of the
        // count without a frame being run. An empty prefix matches every tagged object.
        for (GameObject* go : GameObject::FindGameObjectsWithTag("TempSounds"))
            if (go->name().starts_with(prefix) && !go->IsDestroying()) out.push_back(go);
        return out;
    }
    // Steps whole frames until the game clock has moved by at least the given time, so it can
    // overshoot by part of a frame. The 1e-9 tolerance stops a tiny rounding shortfall in the
    // summed frame times from costing one more frame. It would not return if frames stopped
    // advancing the clock.
    void RunGameTime(double seconds) {
        double start = lumo::Time::TimeSinceStart();
        while (lumo::Time::TimeSinceStart() - start < seconds - 1e-9) Frames(1);
    }
};

TEST_F(BKMusicTest, CreationSetsUpSourcesVolumesAndOneInstance) {
    BKMusic* music = Make();
    EXPECT_EQ(BKMusic::Existing(), music);
    EXPECT_FLOAT_EQ(music->MusicValue, 1.0f);
    EXPECT_FLOAT_EQ(music->SoundValue, 1.0f);
    ASSERT_TRUE(music->_bgmSource);
    ASSERT_TRUE(music->_btnSource);
    EXPECT_TRUE(music->_bgmSource->loop);
    EXPECT_FALSE(music->_bgmSource->playOnAwake);
    EXPECT_FALSE(music->_btnSource->playOnAwake);
    EXPECT_EQ(music->_bgmSource->spatialBlend, 0.0f);
    EXPECT_FALSE(music->_bgmSource->IsPlaying());
    EXPECT_EQ(music->gameObject()->scene(), lumo::SceneManager::PersistentScene());

    // A second copy in a later scene removes its own object.
    lumo::Ref<GameObject> second(GameObject::Create("BKMusic2"));
    // The Ref turns false once its object is gone, which a plain pointer could not show. One frame
    // is run because the removal is not complete within this call.
    second->AddComponent<BKMusic>();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(BKMusic::Instance(), music);
}

TEST_F(BKMusicTest, StoredVolumesAreReadAtCreation) {
    // Both values are stored before Make(), since the player reads them while it is being created
    // and hands them to its two sources.
    lumo::Prefs::SetFloat("MusicValue", 0.25f);
    lumo::Prefs::SetFloat("SoundValue", 0.75f);
    BKMusic* music = Make();
    EXPECT_FLOAT_EQ(music->MusicValue, 0.25f);
    EXPECT_FLOAT_EQ(music->SoundValue, 0.75f);
    EXPECT_FLOAT_EQ(music->_bgmSource->volume, 0.25f);
    EXPECT_FLOAT_EQ(music->_btnSource->volume, 0.75f);
}

TEST_F(BKMusicTest, InstanceIsMadeOnFirstUseWhenNoSceneHasOne) {
    EXPECT_EQ(BKMusic::Existing(), nullptr);
    BKMusic* music = BKMusic::Instance();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(BKMusic::Instance(), music);
    EXPECT_TRUE(music->_bgmSource);
    // Existing() only reports the instance while Instance() also makes one, so after the reset
    // only Existing() can show that the old one was dropped.
    lumo::Engine::Reset();
    EXPECT_EQ(BKMusic::Existing(), nullptr);
}

TEST_F(BKMusicTest, OneShotsAreNamedByKindAndDestroyedAfterClipLengthPlusATenth) {
    BKMusic* music = Make();
    music->PlaySound("Sounds/TestShort");
    music->PlaySound("Sounds/TestShort");
    auto shots = Named("SoundTemp_Sounds/TestShort");
    ASSERT_EQ(shots.size(), 2u);
    // Playing the same path twice gives two separate objects and two tracked entries; the equal
    // names do not merge them.
    EXPECT_EQ(music->soundObjects.size(), 2u);
    for (GameObject* go : shots) {
        auto* s = go->GetComponent<AudioSource>();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_FALSE(s->loop);
        EXPECT_EQ(s->spatialBlend, 0.0f);
    }
    // A one-shot lives 0.5 + 0.1 = 0.6 seconds. At 0.55 both must still be there, and the further
    // 0.1 brings the time to 0.65, when both must be gone.
    RunGameTime(kShort + 0.05);
    EXPECT_EQ(Named("SoundTemp_").size(), 2u);
    RunGameTime(0.1);
    EXPECT_TRUE(Named("SoundTemp_").empty());
}

TEST_F(BKMusicTest, BackgroundLoadsWaitForALaterFrame) {
    BKMusic* music = Make();
    // Four calls that load in the background. PlaySound with a second float argument is the timed
    // kind, unlike the one-argument call, which plays at once.
    music->PlaySoundCoroutine("Sounds/TestShort");
    music->PlaySound1("Sounds/TestCar");
    music->PlaySound("Sounds/TestShort", 2.0f);
    music->PlayMusicCoroutine("Sounds/TestCar");
    EXPECT_TRUE(Named("").empty());
    EXPECT_FALSE(music->_bgmSource->IsPlaying());
    Frames(2);
    EXPECT_EQ(Named("SoundTemp_Sounds/TestShort").size(), 1u);
    EXPECT_EQ(Named("LoopSound_Sounds/TestCar").size(), 1u);
    ASSERT_EQ(Named("TimedSound_Sounds/TestShort").size(), 1u);
    EXPECT_TRUE(music->_bgmSource->IsPlaying());
    EXPECT_EQ(music->bgmClip->name, "TestCar");

    // The timed object lives its given seconds, not the clip's length.
    RunGameTime(1.0);
    // At 1.0 second the 0.5 second clip has ended, but the object was given 2.0 seconds.
    EXPECT_EQ(Named("TimedSound_").size(), 1u);
    // Now 1.0 + 1.1 = 2.1 seconds have passed, beyond the given 2.0. The loop has no end time and
    // must outlast the timed object.
    RunGameTime(1.1);
    EXPECT_TRUE(Named("TimedSound_").empty());
    EXPECT_EQ(Named("LoopSound_").size(), 1u);
}

TEST_F(BKMusicTest, StopSoundStopsTheFirstContainingStopSound1EveryEnding) {
    BKMusic* music = Make();
    // A CarStart loop is created first on purpose: its name contains the TestCar name, so the two
    // ways of matching give different results below.
    music->PlayLoopingSound("Sounds/TestCarStart");
    music->PlayLoopingSound("Sounds/TestCar");
    music->PlayLoopingSound("Sounds/TestCarStart");
    music->PlayLoopingSound("Sounds/TestCar");
    ASSERT_EQ(Named("LoopSound_").size(), 4u);
    lumo::Ref<GameObject> firstStart = music->soundObjects[0];

    // "Contains": the first CarStart loop matches "LoopSound_Sounds/TestCar" too.
    music->stopSound("Sounds/TestCar");
    // Checked without running a frame: the object is marked and its entry leaves soundObjects
    // during the call, taking the list from 4 to 3.
    EXPECT_TRUE(firstStart->IsDestroying());
    EXPECT_EQ(Named("LoopSound_Sounds/TestCarStart").size(), 1u);
    EXPECT_EQ(music->soundObjects.size(), 3u);

    // "Ends with": both TestCar loops, and no CarStart one.
    music->stopSound1("Sounds/TestCar");
    Frames(1);
    auto left = Named("LoopSound_");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->name(), "LoopSound_Sounds/TestCarStart");
    EXPECT_EQ(music->soundObjects.size(), 1u);
}

TEST_F(BKMusicTest, VolumeChangesClampStoreAndReachTheRightObjects) {
    BKMusic* music = Make();
    music->PlayLoopingSound("Sounds/TestCar");
    music->PlaySound("Sounds/TestShort");
    // One object of each kind, because loops follow the music volume and one-shots follow the
    // effect volume. The shot pointer may only be used until its object ends after 0.6 seconds.
    auto* loop = Named("LoopSound_")[0]->GetComponent<AudioSource>();
    auto* shot = Named("SoundTemp_")[0]->GetComponent<AudioSource>();

    music->ChangeMusicValue(1.5f);
    EXPECT_FLOAT_EQ(music->MusicValue, 1.0f);
    // The default of -1 lies outside the clamped range, so a missing key cannot pass for a stored
    // volume.
    EXPECT_FLOAT_EQ(lumo::Prefs::GetFloat("MusicValue", -1), 1.0f);
    music->ChangeMusicValue(0.3f);
    EXPECT_FLOAT_EQ(loop->volume, 0.3f);
    EXPECT_FLOAT_EQ(shot->volume, 1.0f);
    EXPECT_FLOAT_EQ(music->_bgmSource->volume, 0.3f);

    // -2.0 is clamped to 0, and that 0 is what gets stored. The loop must stay at 0.3, which shows
    // that the effect volume does not leak into music.
    music->ChangeSoundValue(-2.0f);
    EXPECT_FLOAT_EQ(music->SoundValue, 0.0f);
    EXPECT_FLOAT_EQ(lumo::Prefs::GetFloat("SoundValue", -1), 0.0f);
    EXPECT_FLOAT_EQ(shot->volume, 0.0f);
    EXPECT_FLOAT_EQ(loop->volume, 0.3f);
    EXPECT_FLOAT_EQ(music->_btnSource->volume, 0.0f);
    EXPECT_TRUE(music->isStopVoice);

    // A sweep drops entries of objects that are gone.
    RunGameTime(kShort + 0.2);
    music->UpdateVolumeSettings();
    EXPECT_EQ(music->soundObjects.size(), 1u);
    EXPECT_FLOAT_EQ(loop->volume, 0.3f);
}

TEST_F(BKMusicTest, VoiceLinesRepeatUntilTheFirstClear) {
    BKMusic* music = Make();
    music->talkVoiceRes = {"VoiceA"};
    music->PlayVoice();
    EXPECT_TRUE(Named("Voice_").empty());  // background load
    Frames(2);
    auto first = Named("Voice_");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->name(), "Voice_Sounds/VoiceA");
    lumo::Ref<GameObject> line1(first[0]);

    // After one clip length the next line starts; the first lingers one more length.
    RunGameTime(kVoice + 0.05);
    EXPECT_EQ(Named("Voice_").size(), 2u);
    // This brings the time to about 0.95 seconds, past the first line's end at 0.8.
    RunGameTime(kVoice + 0.1);
    EXPECT_FALSE(line1);

    music->ClaerVoice();
    Frames(1);
    EXPECT_TRUE(Named("Voice_").empty());
    // Two clip lengths are enough for another line to have started if the repeating were still
    // alive.
    RunGameTime(2 * kVoice);
    EXPECT_TRUE(Named("Voice_").empty());

    // Later calls play one line each.
    music->PlayVoice();
    Frames(2);
    ASSERT_EQ(Named("Voice_").size(), 1u);
    // 0.6 seconds outlasts one 0.4 second line; the extra second after it shows that no further
    // line follows.
    RunGameTime(kVoice + 0.2);
    EXPECT_TRUE(Named("Voice_").empty());
    RunGameTime(1.0);
    EXPECT_TRUE(Named("Voice_").empty());
}

TEST_F(BKMusicTest, VoiceFromGivenClipsAndEmptyOrMissingLines) {
    BKMusic* music = Make();
    music->PlayVoice();  // no lines set: nothing
    music->talkVoiceRes = {"NoSuchLine"};
    music->PlayVoice();  // missing: nothing, silently
    Frames(3);
    EXPECT_TRUE(Named("Voice_").empty());

    // Given clips need no load, so the first line exists before any frame has run.
    music->PlayVoice({AudioClip::Tone("Hello", kVoice)});
    ASSERT_EQ(Named("Voice_Hello").size(), 1u);
    RunGameTime(kVoice + 0.05);
    EXPECT_EQ(Named("Voice_Hello").size(), 2u);
    // Voice lines keep their volume when the effect volume is re-applied.
    auto* s = Named("Voice_Hello")[0]->GetComponent<AudioSource>();
    // 0.5 differs from both current volumes, which are 1.0, so a sweep that touched voice lines
    // would show up here.
    s->volume = 0.5f;
    music->UpdateVolumeSettings();
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
}

TEST_F(BKMusicTest, ClearStopsPendingLoadsToo) {
    BKMusic* music = Make();
    music->PlaySound1("Sounds/TestCar");
    music->PlayMusicCoroutine("Sounds/TestCar");
    music->ClaerVoice();
    // Three frames are more than the two that background loads need elsewhere in these tests, so a
    // load that survived the clear would have appeared.
    Frames(3);
    EXPECT_TRUE(Named("").empty());
    EXPECT_FALSE(music->_bgmSource->IsPlaying());
}

TEST_F(BKMusicTest, ButtonSoundsByIndex) {
    BKMusic* music = Make();
    // Index 1 is deliberately null. The rejected indexes below cover one under the range (-1), the
    // first past the end (3), one far past it (5) and the empty slot (1).
    music->BtnClips = {AudioClip::Tone("Click0", 0.1f), nullptr, AudioClip::Tone("Click2", 0.1f)};
    LogCapture log;
    for (int bad : {5, -1, 1, 3}) {
        music->PlaySound(bad);
        EXPECT_TRUE(log.Contains("按钮音效索引无效或未设置: " + std::to_string(bad))) << bad;
    }
    EXPECT_TRUE(music->_btnSource->OneShots().empty());
    music->PlaySound(2);
    EXPECT_TRUE(log.Contains("播放按钮音效: Click2"));
    ASSERT_EQ(music->_btnSource->OneShots().size(), 1u);
    EXPECT_EQ(music->_btnSource->OneShots()[0].clip->name, "Click2");
    // Heard at the effect volume, not at its square.
    music->ChangeSoundValue(0.5f);
    music->PlaySound(0);
    // The source already carries 0.5, so the one-shot's own scale must be 1. Passing the volume as
    // the scale too would give 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(music->_btnSource->volume * music->_btnSource->OneShots().back().volumeScale, 0.5f);
}

TEST_F(BKMusicTest, MissingClipsAreLoggedAndPlayNothing) {
    BKMusic* music = Make();
    LogCapture log;
    music->PlayMusic("Sounds/Nope");
    music->PlaySound("Sounds/Nope");
    music->PlayLoopingSound("Sounds/Nope");
    // The background calls log the same wording as the direct ones for music and one-shots, so
    // their paths carry a digit to tell them apart.
    music->PlaySound1("Sounds/Nope1");
    music->PlaySoundCoroutine("Sounds/Nope2");
    music->PlayMusicCoroutine("Sounds/Nope3");
    music->PlayBackgroundMusic();
    // The background loads fail only in later frames, so their messages can be checked only after
    // this.
    Frames(3);
    EXPECT_TRUE(log.Contains("无法加载音乐资源: Sounds/Nope"));
    EXPECT_TRUE(log.Contains("无法加载音效资源: Sounds/Nope"));
    EXPECT_TRUE(log.Contains("无法加载循环音效资源: Sounds/Nope"));
    EXPECT_TRUE(log.Contains("无法加载循环音效资源: Sounds/Nope1"));
    EXPECT_TRUE(log.Contains("无法加载音效资源: Sounds/Nope2"));
    EXPECT_TRUE(log.Contains("无法加载音乐资源: Sounds/Nope3"));
    EXPECT_TRUE(log.Contains("无法播放背景音乐：没有设置bgmClip"));
    EXPECT_TRUE(Named("").empty());
    EXPECT_TRUE(music->soundObjects.empty());
}

TEST_F(BKMusicTest, StopSoundsSilencesAndOpenSoundsBringsItBack) {
    // Stored before creation and different from the default 1.0, so the value brought back at the
    // end can only be the stored one.
    lumo::Prefs::SetFloat("MusicValue", 0.6f);
    BKMusic* music = Make();
    music->PlayMusic("Sounds/TestCar");
    music->PlayLoopingSound("Sounds/TestCarStart");
    music->talkVoiceRes = {"VoiceA"};
    music->PlayVoice();
    Frames(2);
    auto* loop = Named("LoopSound_")[0]->GetComponent<AudioSource>();

    music->StopSounds();
    EXPECT_FALSE(music->_bgmSource->IsPlaying());
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_FLOAT_EQ(lumo::AudioListener::Volume(), 0.0f);
    EXPECT_FLOAT_EQ(music->MusicValue, 0.0f);
    EXPECT_FLOAT_EQ(music->SoundValue, 0.0f);
    // Silencing must not overwrite the player's saved choice, because OpenSounds takes the music
    // volume from the store again.
    EXPECT_FLOAT_EQ(lumo::Prefs::GetFloat("MusicValue", -1), 0.6f);  // memory only
    Frames(1);
    EXPECT_TRUE(Named("Voice_").empty());

    music->OpenSounds();
    EXPECT_FLOAT_EQ(lumo::AudioListener::Volume(), 1.0f);
    EXPECT_TRUE(music->_bgmSource->IsPlaying());
    EXPECT_TRUE(loop->IsPlaying());
    // Audible again: the stored music volume, the default sound volume.
    EXPECT_FLOAT_EQ(music->MusicValue, 0.6f);
    // No effect volume was ever stored here, so it comes back as 1.0 and not as the 0 left by
    // StopSounds.
    EXPECT_FLOAT_EQ(music->SoundValue, 1.0f);
    EXPECT_FLOAT_EQ(music->_bgmSource->volume, 0.6f);
    EXPECT_FLOAT_EQ(loop->volume, 0.6f);
}

// ---- the game's own sound files ----

class GameSoundsTest : public BKMusicTest {
protected:
    // Points the resource root at the source tree and registers the game's sounds on top of the
    // test tones. The old root is kept so that TearDown can restore it for later tests.
    void SetUp() override {
        BKMusicTest::SetUp();
        savedRoot_ = lumo::ResourceRoot();
        lumo::SetResourceRoot(LUMO_TEST_SOURCE_DIR);
        content::RegisterSounds();
    }
    void TearDown() override {
        lumo::SetResourceRoot(savedRoot_);
        BKMusicTest::TearDown();
    }
    std::string savedRoot_;
};

TEST_F(GameSoundsTest, EverySoundLoadsFromItsFile) {
    for (const char* name : {"Gameplay", "Button", "Win", "Lost", "CarStart", "FDBtn", "jump"}) {
        SCOPED_TRACE(name);
        auto clip = lumo::Assets::Load<AudioClip>(std::string("Sounds/") + name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, name);
        EXPECT_GT(clip->Length(), 0.05f);
        // Wrapping one side in std::string compares the text; two plain char pointers would
        // compare addresses. Only the music track may run up to 60 seconds, the effects must stay
        // under 3.
        EXPECT_LT(clip->Length(), name == std::string("Gameplay") ? 60.0f : 3.0f);
    }
}

TEST_F(GameSoundsTest, MusicTrackLoopsWithoutAClick) {
    auto clip = lumo::Assets::Load<AudioClip>("Sounds/Gameplay");
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(clip->Length(), 20.0f);
    // The seam: the last sample runs into the first with no jump a speaker would click on.
    const auto& d = clip->Data();
    const int ch = clip->Channels();
    // More samples than channels means the last frame is not the first one, and keeps the unsigned
    // index below from wrapping around.
    ASSERT_GT(d.size(), size_t(ch));
    for (int c = 0; c < ch; ++c) {
        // Samples are interleaved by channel. With 2 channels and 8 samples, channel 1 starts at
        // d[1] and ends at d[8 - 2 + 1] = d[7].
        float first = d[size_t(c)], last = d[d.size() - size_t(ch) + size_t(c)];
        EXPECT_LT(std::fabs(first), 0.02f);
        EXPECT_LT(std::fabs(last), 0.02f);
        // Needed besides the two limits above: 0.015 and -0.015 each pass those, yet they are 0.03
        // apart.
        EXPECT_LT(std::fabs(first - last), 0.02f);
    }

    BKMusic* music = Make();
    LogCapture log;
    music->PlayMusic("Sounds/Gameplay");
    EXPECT_TRUE(log.Contains("播放音乐"));
    EXPECT_TRUE(log.Contains("播放背景音乐: Gameplay"));
    EXPECT_TRUE(music->_bgmSource->IsPlaying());
    // Past the end of the track it is still playing: the source loops.
    RunFor(clip->Length() + 0.5);
    EXPECT_TRUE(music->_bgmSource->IsPlaying());
    // The track is at least 20 seconds long and has run half a second past its end, so a position
    // under 1 second means it wrapped round to the start.
    EXPECT_LT(music->_bgmSource->Time(), 1.0f);
}

TEST_F(GameSoundsTest, ButtonClickObjectLivesItsClipLength) {
    BKMusic* music = Make();
    music->PlaySound("Sounds/Button");
    music->PlaySound("Sounds/Button");
    float len = lumo::Assets::Load<AudioClip>("Sounds/Button")->Length();
    EXPECT_EQ(Named("SoundTemp_Sounds/Button").size(), 2u);
    // The object lasts the clip length plus 0.1 seconds: still there at plus 0.05, gone at plus
    // 0.15.
    RunGameTime(len + 0.05);
    EXPECT_EQ(Named("SoundTemp_Sounds/Button").size(), 2u);
    RunGameTime(0.1);
    EXPECT_TRUE(Named("SoundTemp_").empty());
}

}  // namespace
