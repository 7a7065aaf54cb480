// The desktop's sound device as the engine's audio output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/audio.h"
#include "hosts/desktop/sdl_audio.h"
#include "tests/support/engine_fixture.h"

namespace lumo {
namespace {

// Builds sources playing a tone of known length, so a test can tell from IsPlaying() after
// RunFor() whether playback time advances under the current backend.
class SdlAudioTest : public test::EngineTest {
protected:
    AudioSource* Source(float seconds) {
        GameObject* go = GameObject::Create("Sound");
        BuildScope scope;
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = AudioClip::Tone("tone", seconds);
        return s;
    }
};

TEST_F(SdlAudioTest, MissingSoundDeviceFallsBackToNullWithOneLine) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv below may invalidate the pointer from getenv; after that, old only
    // tells whether the variable was set.
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    EXPECT_FALSE(sdl::OpenAudioDevice());
    EXPECT_EQ(log.Count("No sound device"), 1);
    EXPECT_STREQ(AudioSystem::BackendName(), "null");
    AudioSource* s = Source(0.2f);
    s->Play();
    // 0.25 s outlasts the 0.2 s clip, so playback must end even without a device.
    RunFor(0.25);
    EXPECT_FALSE(s->IsPlaying());

    // SDL's dummy driver stands in for a real device: the clip keeps the same time.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (sdl::OpenAudioDevice()) {
        EXPECT_STREQ(AudioSystem::BackendName(), "sdl");
        s->Play();
        // 0.15 s falls short of the clip's 0.2 s; the further 0.1 s makes 0.25 s, past its end.
        RunFor(0.15);
        EXPECT_TRUE(s->IsPlaying());
        RunFor(0.1);
        EXPECT_FALSE(s->IsPlaying());
        sdl::CloseAudioDevice();
        EXPECT_STREQ(AudioSystem::BackendName(), "null");
    }
    // The environment outlives this test, so a variable that was unset is removed again, not left
    // empty.
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace lumo
