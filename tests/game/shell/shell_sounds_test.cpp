// Where the shell's sounds are heard: every button clicks after its action, and a button
// that leaves the scene still clicks in the next one; the result panels play their jingles;
// the start screen's music plays on into the level.
#include <functional>
#include <ostream>
#include <string>

#include "engine/audio/audio.h"
#include "game/shell/bk_music.h"
#include "game/shell/level_panel.h"
#include "game/shell/lost_panel.h"
#include "game/shell/pause_panel.h"
#include "game/shell/scene_scripts.h"
#include "game/shell/win_panel.h"
#include "tests/game/shell/shell_flow_fixture.h"

namespace shell_flow_test {
namespace {

struct SoundCase {
    const char* name;
    const char* panel;        // shown before the action; "" for none
    const char* button;       // clicked, "" for none
    const char* sound;        // the one-shot heard, or "" for the music row
    const char* scene;        // where the player is when the sound is checked
    bool actionSends = true;  // the button's action sends a bridge message (an ad hook)
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class ShellSoundTest : public FlowTest, public ::testing::WithParamInterface<SoundCase> {
   protected:
    void SetUp() override {
        FlowTest::SetUp();
        lumo::SceneManager::Register("SoundTestBoot", 0,
                                     [] { lumo::GameObject::Create("Boot")->AddComponent<loading>(); });
        lumo::SceneManager::Register("SoundTestLevel", -1, [] {});
        Profile(3, 5);
        profile().tempLevelId = 2;
    }
    std::string Scene() { return lumo::SceneManager::ActiveSceneName(); }
    void RunUntil(const std::string& scene) {
        for (int i = 0; i < 600 && Scene() != scene; ++i) Frames(1);
        ASSERT_EQ(Scene(), scene);
    }
    // Live, playing one-shots of res.
    int Playing(const std::string& res) {
        int n = 0;
        for (lumo::GameObject* go : lumo::GameObject::FindGameObjectsWithTag("TempSounds")) {
            auto* source = go->GetComponent<lumo::AudioSource>();
            n += !go->IsDestroying() && go->name() == "SoundTemp_" + res && source && source->IsPlaying();
        }
        return n;
    }
};

TEST_P(ShellSoundTest, IsHeardWhereThePlayerIs) {
    const SoundCase& c = GetParam();
    if (std::string(c.sound).empty()) {
        // The music starts on the start screen and plays on through the menu into a level.
        lumo::SceneManager::LoadScene(0);
        RunUntil("MenuScene");
        lumo::SceneManager::LoadScene("LoadScene");
        RunUntil("LoadScene");
        RunUntil(c.scene);
        BKMusic* music = BKMusic::Existing();
        ASSERT_NE(music, nullptr);
        ASSERT_TRUE(music->_bgmSource->clip);
        EXPECT_EQ(music->_bgmSource->clip->name, "Gameplay");
        EXPECT_TRUE(music->_bgmSource->IsPlaying());
        EXPECT_TRUE(music->_bgmSource->loop);
        return;
    }
    lumo::SceneManager::LoadScene("SoundTestLevel");
    Frames(1);
    if (*c.panel) ui().ShowPanel(c.panel);
    Frames(2);  // the panel's Init binds its buttons
    if (*c.button) {
        // The click comes after the action: no click is playing when the action's bridge
        // messages go out.
        int messages = 0, clicksDuringAction = 0;
        int id = ClientIdeSystem::AddCellObserver([&](const std::string&, const std::string&) {
            ++messages;
            clicksDuringAction += Playing(c.sound);
        });
        Click(c.button);
        ClientIdeSystem::RemoveCellObserver(id);
        if (c.actionSends) {
            EXPECT_GT(messages, 0);
        }
        EXPECT_EQ(clicksDuringAction, 0);
    }
    Frames(3);  // past the scene switch
    EXPECT_EQ(Scene(), c.scene);
    EXPECT_EQ(Playing(c.sound), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Shell, ShellSoundTest,
    ::testing::Values(SoundCase{"WinNext", "WinPanel", "WinPanel/nextBtn", "Sounds/Button", "LoadScene"},
                      SoundCase{"WinRestart", "WinPanel", "WinPanel/restartBtn", "Sounds/Button", "LoadScene"},
                      SoundCase{"WinHome", "WinPanel", "WinPanel/homeBtn", "Sounds/Button", "LoadHomeScene"},
                      SoundCase{"LostRestart", "LostPanel", "LostPanel/restartBtn", "Sounds/Button", "LoadScene"},
                      SoundCase{"LostHome", "LostPanel", "LostPanel/homeBtn", "Sounds/Button", "LoadHomeScene"},
                      SoundCase{"PauseRestart", "PausePanel", "PausePanel/restartBtn", "Sounds/Button", "LoadScene"},
                      SoundCase{"PauseHome", "PausePanel", "PausePanel/homeBtn", "Sounds/Button", "LoadHomeScene"},
                      SoundCase{"PauseResume", "PausePanel", "PausePanel/resumeBtn", "Sounds/Button", "SoundTestLevel"},
                      SoundCase{"LevelButton", "LevelPanel", "LevelPanel/levelButtons0", "Sounds/Button", "LoadScene",
                                false},
                      SoundCase{"WinShown", "WinPanel", "", "Sounds/Win", "SoundTestLevel"},
                      SoundCase{"LostShown", "LostPanel", "", "Sounds/Lost", "SoundTestLevel"},
                      SoundCase{"MusicIntoTheLevel", "", "", "", "GameScene"}),
    [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shell_flow_test
