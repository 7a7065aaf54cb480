/*
 * Checks playback as time is stepped by hand, without a sound device. Sources made from generated
 * tones are played, paused, looped and stopped, while their clock and state are read between
 * frames. Loudness is measured by mixing a short block into a buffer and taking its peak. Sound
 * follows real time rather than scaled game time, which several tests show by setting the time
 * scale to 0.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio.h"
#include "engine/time/time.h"
#include "tests/support/engine_fixture.h"

namespace lumo {
namespace {

class AudioSourceTest : public test::EngineTest {
protected:
    AudioSource* Source(float seconds, bool loop = false) {
        GameObject* go = GameObject::Create("Sound");
        // The scope holds back waking until it closes, so playOnAwake is already off when the
        // source wakes.
        BuildScope scope;
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = AudioClip::Tone("tone", seconds);
        s->loop = loop;
        return s;
    }
    // Mixes a short stereo block, two floats per frame, and returns its largest absolute value.
    // Mixing does not move the sources on, so repeated calls hear the same stretch of sound.
    static float Peak(int frames = 256) {
        std::vector<float> out(size_t(frames) * 2);
        AudioSystem::Mix(out.data(), frames, 48000);
        float p = 0;
        for (float v : out) p = std::max(p, std::fabs(v));
        return p;
    }
};

TEST_F(AudioSourceTest, NullBackendEndsTheClipAfterItsLength) {
    EXPECT_STREQ(AudioSystem::BackendName(), "null");
    AudioSource* s = Source(0.5f);
    s->Play();
    RunFor(0.45);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.45f, 0.02f);
    // 0.45 + 0.1 s passes the clip's 0.5 s, so it has ended and its time is back at 0.
    RunFor(0.1);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->Time(), 0.0f);
}

TEST_F(AudioSourceTest, PauseHoldsTheClipAndUnpauseResumes) {
    AudioSource* s = Source(0.5f);
    s->Play();
    RunFor(0.3);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    float held = s->Time();
    RunFor(2.0);
    EXPECT_FLOAT_EQ(s->Time(), held);
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    // The clip was held at 0.3 s: another 0.15 s leaves it just short of its end, and 0.1 s more
    // passes it.
    RunFor(0.15);
    EXPECT_TRUE(s->IsPlaying());
    RunFor(0.1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, GlobalPauseFreezesEverySourceAndRealTimeRunsUnderTimeScaleZero) {
    AudioSource* a = Source(0.5f);
    AudioSource* b = Source(0.5f, true);
    a->Play();
    b->Play();
    Time::SetTimeScale(0);  // a dialog stops game time; sound goes on
    RunFor(0.2);
    EXPECT_NEAR(a->Time(), 0.2f, 0.02f);
    AudioListener::SetPause(true);
    RunFor(1.0);
    // Under the listener's pause a source still counts as playing, unlike after its own Pause.
    // Only its clock and output stand still.
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_NEAR(a->Time(), 0.2f, 0.02f);
    EXPECT_EQ(Peak(), 0.0f);
    AudioListener::SetPause(false);
    // Both clocks go from 0.2 to 0.6 s. The plain source ends at 0.5, the looping one wraps to 0.6
    // - 0.5 = 0.1.
    RunFor(0.4);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());  // looping wraps
    EXPECT_NEAR(b->Time(), 0.1f, 0.03f);
}

TEST_F(AudioSourceTest, MixFollowsVolumeListenerVolumeAndOneShots) {
    AudioSource* s = Source(1.0f);
    EXPECT_EQ(Peak(), 0.0f);
    s->Play();
    float full = Peak();
    EXPECT_NEAR(full, 0.5f, 0.02f);  // the tone's amplitude
    s->volume = 0.5f;
    EXPECT_NEAR(Peak(), full * 0.5f, 0.02f);
    AudioListener::SetVolume(0.0f);
    EXPECT_EQ(Peak(), 0.0f);
    AudioListener::SetVolume(1.0f);
    s->Stop();
    EXPECT_EQ(Peak(), 0.0f);
    // A one-shot sounds without the source's own clip playing and counts as playing until it ends.
    // The source's volume is still 0.5 here, hence the low threshold.
    s->PlayOneShot(AudioClip::Tone("click", 0.1f));
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_GT(Peak(), 0.1f);
    RunFor(0.12);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    GameObject* go = GameObject::Create("Music");
    AudioSource* s;
    {
        BuildScope scope;
        s = go->AddComponent<AudioSource>();
        s->clip = AudioClip::Tone("music", 2.0f);
    }
    // The clip was assigned inside the scope, so the source had it when it woke.
    EXPECT_TRUE(s->IsPlaying());
    go->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    GameObject::Destroy(go);
    Frames(1);
    // The list of sources must not keep one whose object is gone.
    EXPECT_TRUE(AudioSource::All().empty());
}

// The host's output is handed each frame's real time once, before the sources move on, so
// what it mixes is the frame that is about to play; taking it back leaves the null back end.
TEST_F(AudioSourceTest, TheHostsOutputMixesEachFrameBeforeTheSourcesAdvance) {
    struct SpyOutput : AudioOutput {
        std::vector<double> seconds;
        std::vector<float> peaks, times;
        AudioSource* watched = nullptr;
        const char* Name() const override { return "spy"; }
        void Submit(double s) override {
            seconds.push_back(s);
            // Mixing inside Submit, as a host would, records what this frame is about to play.
            peaks.push_back(Peak(64));
            times.push_back(watched->Time());
        }
    } spy;
    AudioSource* s = Source(1.0f);
    spy.watched = s;
    s->Play();
    AudioSystem::SetOutput(&spy);
    EXPECT_STREQ(AudioSystem::BackendName(), "spy");
    Time::SetTimeScale(0);  // sound keeps real time
    Frames(2);
    Time::SetTimeScale(1);
    // The spy lives on this function's stack, so it has to be taken back before the function
    // returns.
    AudioSystem::SetOutput(nullptr);
    EXPECT_STREQ(AudioSystem::BackendName(), "null");
    ASSERT_EQ(spy.seconds.size(), 2u);
    EXPECT_NEAR(spy.seconds[0], 1.0 / 60.0, 1e-6);
    EXPECT_GT(spy.peaks[0], 0.05f);
    // The first frame is mixed at time 0, and the second finds the source one frame further on.
    EXPECT_FLOAT_EQ(spy.times[0], 0.0f);
    EXPECT_NEAR(spy.times[1], 1.0f / 60.0f, 1e-4f);
    Frames(1);
    EXPECT_EQ(spy.seconds.size(), 2u);
}

}  // namespace
}  // namespace lumo
