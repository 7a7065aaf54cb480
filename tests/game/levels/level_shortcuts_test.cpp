// The level's shortcuts on a bare object over the shell's panels, with no level built: the
// panel message, a gamepad's Start and Escape.
#include "game/levels/level_shortcuts.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/time/time.h"
#include "game/shell/pause_panel.h"
#include "tests/game/shell/shell_flow_fixture.h"

namespace level_test {
namespace {

using lumo::GameObject;
using lumo::Input;

class LevelShortcutsTest : public shell_flow_test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        shortcuts = GameObject::Create("GamePlay");
        shortcuts->AddComponent<LevelShortcuts>();
        Input::GamepadConnected(kPad, "Test Pad");
        Frames(1);
    }
    PausePanel* Pause() { return dynamic_cast<PausePanel*>(ui().Find("PausePanel")); }
    void Press(lumo::KeyCode key) {
        Input::Key(key, true);
        Frames(1);
        Input::Key(key, false);
        Frames(1);
    }
    void PressStart() {
        Input::GamepadButtonChanged(kPad, lumo::GamepadButton::Start, true);
        Frames(1);
        Input::GamepadButtonChanged(kPad, lumo::GamepadButton::Start, false);
        Frames(1);
    }
    static constexpr int kPad = 3;
    GameObject* shortcuts = nullptr;
};

TEST_F(LevelShortcutsTest, ThePanelMessageShowsAPanelByNameOrWarns) {
    lumo::LogCapture log;
    EXPECT_TRUE(shortcuts->SendMessage("ShowPanel", "PausePanel"));
    ASSERT_NE(Pause(), nullptr);
    shortcuts->SendMessage("ShowPanel", "NoSuchPanel");
    EXPECT_EQ(log.Count("GamePlay: no panel NoSuchPanel"), 1);
}

TEST_F(LevelShortcutsTest, StartPausesAndResumesAndEscapePausesOnlyARunningGame) {
    PressStart();
    PausePanel* pause = Pause();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(lumo::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(pause->IsLeaving());
    PressStart();
    EXPECT_TRUE(pause->IsLeaving());  // resumed
    RunFor(1);
    ASSERT_EQ(lumo::Time::TimeScale(), 1.0f);
    Press(lumo::KeyCode::Escape);
    ASSERT_NE(Pause(), nullptr);
    EXPECT_FALSE(Pause()->IsLeaving());
    Press(lumo::KeyCode::Escape);  // the pause panel's own back: resumes, and pauses nothing
    RunFor(1);
    EXPECT_EQ(Pause(), nullptr);
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
    // With the clock stopped by something else (a dialog), Escape opens no pause.
    lumo::Time::SetTimeScale(0);
    Press(lumo::KeyCode::Escape);
    EXPECT_EQ(Pause(), nullptr);
}

}  // namespace
}  // namespace level_test
