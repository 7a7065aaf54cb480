// Desktop play of the shell: the menus with keys only, and what switching away from the
// window does in a level and in the menu.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/audio.h"
#include "engine/platform/platform.h"
#include "game/shell/focus_pause.h"
#include "game/shell/level_panel.h"
#include "game/shell/main_panel.h"
#include "game/shell/pause_panel.h"
#include "tests/game/shell/shell_flow_fixture.h"

namespace shell_flow_test {
namespace {

class DesktopPlayTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        FocusPause::Install();
    }
    void Key(lumo::KeyCode key) {
        lumo::Input::Key(key, true);
        Frames(1);
        lumo::Input::Key(key, false);
        Frames(1);
    }
    std::string Focused() {
        lumo::Selectable* f = lumo::Navigation::Focused();
        return f ? f->gameObject()->name() : "none";
    }
    void EnterMenu() {
        Profile(5, 2);
        lumo::SceneManager::LoadScene("MenuScene");
        Frames(2);
        RunFor(1.2);  // the menu's buttons pop in
    }
};

TEST_F(DesktopPlayTest, KeysAloneOpenTheLevelsCloseThemAndStartAnUnlockedLevel) {
    EnterMenu();
    Key(lumo::KeyCode::Return);  // shows the focus on the play button
    EXPECT_EQ(Focused(), "playBtn");
    ASSERT_NE(lumo::Navigation::Ring(), nullptr);
    Key(lumo::KeyCode::Return);
    RunFor(0.6);
    ASSERT_NE(ui().Find("LevelPanel"), nullptr);
    EXPECT_EQ(lumo::Navigation::ActiveScope(), ui().Find("LevelPanel"));
    EXPECT_EQ(Focused(), "levelButtons0");  // the focus was showing: the new panel has it at once

    Key(lumo::KeyCode::Escape);  // the close button
    RunFor(0.6);
    EXPECT_EQ(ui().Find("LevelPanel"), nullptr);
    EXPECT_EQ(Focused(), "playBtn");  // back where it was on the menu

    Key(lumo::KeyCode::Return);
    RunFor(0.6);
    Key(lumo::KeyCode::RightArrow);  // level 2 is unlocked
    EXPECT_EQ(Focused(), "levelButtons1");
    Key(lumo::KeyCode::Return);
    Frames(2);
    EXPECT_EQ(lumo::SceneManager::ActiveSceneName(), "LoadScene");
    EXPECT_EQ(profile().tempLevelId, 2);
    EXPECT_EQ(profile().Brawns(), 4);
}

TEST_F(DesktopPlayTest, ALockedLevelTakesTheKeyPressAsItTakesATap) {
    EnterMenu();
    Click("MainPanel/playBtn");
    RunFor(0.6);
    Key(lumo::KeyCode::Return);
    Key(lumo::KeyCode::RightArrow);
    Key(lumo::KeyCode::RightArrow);  // level 3: locked
    ASSERT_EQ(Focused(), "levelButtons2");
    Key(lumo::KeyCode::Return);
    Frames(2);
    EXPECT_EQ(lumo::SceneManager::ActiveSceneName(), "MenuScene");
    EXPECT_EQ(profile().Brawns(), 5);
}

class FocusLossTest : public DesktopPlayTest {
protected:
    void SetUp() override {
        DesktopPlayTest::SetUp();
        std::string tmpl = (std::filesystem::temp_directory_path() / "lumo-focus-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        lumo::Prefs::Open(dir_);
    }
    void TearDown() override {
        DesktopPlayTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string StoreFile() const {
        std::ifstream in(dir_ + "/prefs.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string dir_;
};

TEST_F(FocusLossTest, InALevelSwitchingAwayPausesOnceSavesAndComingBackStaysPaused) {
    lumo::SceneManager::LoadScene("GameScene");
    Frames(2);
    lumo::Engine::SendMessage("GamePlay", "okButtonClicked", "");  // the objective accepted: time runs
    Frames(1);
    ASSERT_EQ(lumo::Time::TimeScale(), 1.0f);
    int interstitials = Sent("TestADInterstitial", "");
    lumo::Prefs::SetInt("UnsavedMark", 7);  // in memory only
    lumo::Application::SetFocused(false);
    lumo::Application::SetFocused(true);
    lumo::Application::SetFocused(false);  // away again before the next frame
    Frames(1);
    PausePanel* pause = dynamic_cast<PausePanel*>(ui().Find("PausePanel"));
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(lumo::Time::TimeScale(), 0.0f);
    EXPECT_EQ(Sent("TestADInterstitial", ""), interstitials + 1);  // the pause's advert: shown once
    EXPECT_NE(StoreFile().find("UnsavedMark"), std::string::npos);
    EXPECT_TRUE(lumo::AudioListener::IsPaused());

    lumo::Application::SetFocused(true);
    RunFor(1);
    EXPECT_FALSE(lumo::AudioListener::IsPaused());
    EXPECT_EQ(ui().Find("PausePanel"), pause);
    EXPECT_FALSE(pause->IsLeaving());
    EXPECT_EQ(lumo::Time::TimeScale(), 0.0f);

    Key(lumo::KeyCode::Escape);  // resumes; the same Escape does not pause again
    EXPECT_TRUE(pause->IsLeaving());
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
}

TEST_F(FocusLossTest, ADialogHoldingTimeKeepsThePausePanelShut) {
    lumo::SceneManager::LoadScene("GameScene");
    Frames(2);
    ui().ShowPanel("MsgPanel");
    lumo::Time::SetTimeScale(0);  // as the stop sequence does with its message
    lumo::Prefs::SetInt("UnsavedMark", 7);
    lumo::Application::SetFocused(false);
    Frames(1);
    EXPECT_EQ(ui().Find("PausePanel"), nullptr);
    EXPECT_NE(StoreFile().find("UnsavedMark"), std::string::npos);  // saved all the same
}

TEST_F(FocusLossTest, InTheMenuOnlyTheSoundPauses) {
    EnterMenu();
    lumo::Prefs::SetInt("UnsavedMark", 7);
    lumo::Application::SetFocused(false);
    Frames(1);
    EXPECT_TRUE(lumo::AudioListener::IsPaused());
    EXPECT_EQ(ui().Find("PausePanel"), nullptr);
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
    EXPECT_EQ(StoreFile().find("UnsavedMark"), std::string::npos);
    lumo::Application::SetFocused(true);
    Frames(1);
    EXPECT_FALSE(lumo::AudioListener::IsPaused());
}

}  // namespace
}  // namespace shell_flow_test
