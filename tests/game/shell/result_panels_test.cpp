/*
 * Plays the panels that end or interrupt a level against a stored profile, then checks where the
 * player ends up: the active scene, the chosen level, the brawns left and the time scale. Going on
 * or restarting costs one brawn, unless a video was watched, and loads LoadScene; going home is
 * free and goes through LoadHomeScene. Panels are shown through the manager and driven by calling
 * their handlers or by clicking. At least one frame runs between such a step and the check of the
 * active scene.
 */
#include "game/levels/level_run.h"
#include "game/shell/lost_panel.h"
#include "game/shell/msg_panel.h"
#include "game/shell/pause_panel.h"
#include "game/shell/tips_panel.h"
#include "game/shell/win_panel.h"
#include "tests/game/shell/shell_flow_fixture.h"

namespace shell_flow_test {
namespace {

class ResultPanelTest : public FlowTest {
protected:
    // An empty scene stands for the level: while Scene() still gives its name, the player has not
    // left.
    void SetUp() override {
        FlowTest::SetUp();
        lumo::SceneManager::Register("ResultTestLevel", -1, [] {});
        lumo::SceneManager::LoadScene("ResultTestLevel");
        Frames(1);
    }
    std::string Scene() { return lumo::SceneManager::ActiveSceneName(); }
};

TEST_F(ResultPanelTest, WinningTheHighestLevelUnlocksTheNextOneAndNextWraps) {
    Profile(3, 9);
    profile().tempLevelId = 9;
    WinPanel* win = ui().ShowPanel<WinPanel>();
    // 9 was the highest open level and has just been won, so 10 opens. Next still goes from 9 to 1
    // and takes one brawn, 3 - 1 = 2.
    EXPECT_EQ(lumo::Prefs::GetInt("TestLevels"), 10);
    EXPECT_EQ(Sent("TestADShowNative", "103"), 1);
    Frames(1);
    // Time is stopped by hand so that Next can be seen to start it again.
    lumo::Time::SetTimeScale(0);
    win->Next();
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
    EXPECT_EQ(profile().tempLevelId, 1);
    EXPECT_EQ(profile().Brawns(), 2);
    Frames(1);
    EXPECT_EQ(Scene(), "LoadScene");
}

TEST_F(ResultPanelTest, AWinPanelThatIsLeavingIgnoresItsButtons) {
    Profile(3, 5);
    profile().tempLevelId = 2;
    ui().ShowPanel<WinPanel>();
    RunFor(1.2);
    ui().HidePanel<WinPanel>();
    // Two frames into the hide the panel is still falling out and gets clicked, yet neither button
    // may spend a brawn or change the level.
    Frames(2);
    Click("WinPanel/nextBtn");
    Click("WinPanel/restartBtn");
    Frames(1);
    EXPECT_EQ(profile().Brawns(), 3);
    EXPECT_EQ(profile().tempLevelId, 2);
    EXPECT_EQ(Scene(), "ResultTestLevel");
}

TEST_F(ResultPanelTest, WinningALowerLevelUnlocksNothing) {
    Profile(3, 5);
    profile().tempLevelId = 3;
    ui().ShowPanel<WinPanel>();
    EXPECT_EQ(lumo::Prefs::GetInt("TestLevels"), 5);
}

TEST_F(ResultPanelTest, NextAndRestartWithoutBrawnsStayAndOpenTheBrawnPanel) {
    Profile(0, 5);
    RegisterBrawnPanel();
    profile().tempLevelId = 3;
    WinPanel* win = ui().ShowPanel<WinPanel>();
    Frames(1);
    win->Next();
    win->Restart();
    Frames(1);
    EXPECT_EQ(profile().tempLevelId, 3);
    EXPECT_EQ(profile().Brawns(), 0);
    EXPECT_EQ(Scene(), "ResultTestLevel");
    EXPECT_NE(ui().Find("BrawnPanel"), nullptr);
    EXPECT_NE(ui().Find("WinPanel"), nullptr);
}

// With no brawn the paused level must stay paused under the brawn panel: the charge
// fails before anything else changes.
TEST_F(ResultPanelTest, PausedRestartOrNextWithoutBrawnsLeavesTimeStopped) {
    Profile(0, 5);
    RegisterBrawnPanel();
    profile().tempLevelId = 3;
    PausePanel* pause = ui().ShowPanel<PausePanel>();
    Frames(1);
    pause->Restart();
    EXPECT_EQ(lumo::Time::TimeScale(), 0.0f);
    // Next is called on LevelRun directly and reports the missing brawn by returning false.
    EXPECT_FALSE(LevelRun::Next());
    EXPECT_EQ(lumo::Time::TimeScale(), 0.0f);
    Frames(1);
    EXPECT_EQ(profile().tempLevelId, 3);
    EXPECT_EQ(Scene(), "ResultTestLevel");
    EXPECT_NE(ui().Find("BrawnPanel"), nullptr);

    // With a brawn the same restart gives time back and leaves.
    profile().SetBrawns(1);
    pause->Restart();
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
    EXPECT_EQ(profile().Brawns(), 0);
    Frames(1);
    EXPECT_EQ(Scene(), "LoadScene");
}

TEST_F(ResultPanelTest, HomeGoesThroughTheHomeLoadingScene) {
    Profile(2, 5);
    PausePanel* pause = ui().ShowPanel<PausePanel>();
    Frames(1);
    pause->GoHome();
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
    Frames(1);
    EXPECT_EQ(Scene(), "LoadHomeScene");
    EXPECT_EQ(profile().Brawns(), 2);
}

TEST_F(ResultPanelTest, LostNextVideoGoesOnWithoutABrawnOrStaysOnFailure) {
    Profile(2, 4);
    profile().tempLevelId = 9;
    LostPanel* lost = ui().ShowPanel<LostPanel>();
    EXPECT_EQ(Sent("TestADShowNative", "104"), 1);
    Frames(1);
    lost->Next();
    EXPECT_EQ(Sent("TestADShowVideo", "Next"), 1);
    // A failed video leaves the panel as it was, so the second Next below can ask again.
    ScriptedTransport::Reply("callFail", "closed");
    Frames(2);
    EXPECT_EQ(Sent("ADShowAlert", "Failed to next level!"), 1);
    EXPECT_EQ(Scene(), "ResultTestLevel");
    EXPECT_EQ(profile().tempLevelId, 9);

    lost->Next();
    ScriptedTransport::Reply("callMsg", "watched");
    Frames(2);
    EXPECT_EQ(Scene(), "LoadScene");
    EXPECT_EQ(profile().tempLevelId, 1);
    EXPECT_EQ(profile().Brawns(), 2);
    // Passing a lost level by video opens nothing: the highest level stays 4 and the brawns stay
    // 2.
    EXPECT_EQ(lumo::Prefs::GetInt("TestLevels"), 4);
}

TEST_F(ResultPanelTest, ResumeGivesTimeBackWhileThePauseStillFallsOut) {
    Profile(2, 1);
    PausePanel* pause = ui().ShowPanel<PausePanel>();
    EXPECT_EQ(lumo::Time::TimeScale(), 0.0f);
    RunFor(0.5);  // the pop-in runs on real time
    EXPECT_FLOAT_EQ(pause->panelCanvasGroup->alpha, 1.0f);
    EXPECT_EQ(Sent("TestADInterstitial", ""), 1);

    Click("PausePanel/resumeBtn");
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
    RunFor(0.2);
    EXPECT_NE(ui().Find("PausePanel"), nullptr);  // still falling out
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
    RunFor(0.4);
    EXPECT_EQ(ui().Find("PausePanel"), nullptr);
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
}

TEST_F(ResultPanelTest, TipsShowTheRewardPictureAndRunTheirStepOnce) {
    TipsPanel* tips = ui().ShowPanel<TipsPanel>();
    Frames(1);
    ASSERT_EQ(tips->sprites.size(), 2u);
    struct Case { int type; int sprite; };
    // Types 1 and 3 share the first sprite, type 2 has the second.
    for (Case c : {Case{1, 0}, {2, 1}, {3, 0}}) {
        tips->UpdateContext(c.type, 50, nullptr);
        EXPECT_EQ(tips->image->sprite, tips->sprites[size_t(c.sprite)]) << c.type;
    }
    EXPECT_EQ(tips->countText->text, "50");

    int runs = 0;
    tips->UpdateContext(2, 5, [&] { ++runs; });
    RunFor(1.2);
    Click("TipsPanel/getBtn");
    EXPECT_EQ(runs, 1);
    // The step is cleared after it ran, so a further click would find nothing to run.
    EXPECT_FALSE(tips->GetAction);
    RunFor(0.6);
    EXPECT_EQ(ui().Find("TipsPanel"), nullptr);
}

// Answers the message panel's OK like the level controller does.
struct FakeGameplay : lumo::Component {
    int ok = 0;
    // Awake registers the handler, so OK reaches the level only after the component has been
    // added.
    void Awake() override { RegisterMessage(MsgPanel::kOkMessage, [this](const std::string&) { ++ok; }); }
};

TEST_F(ResultPanelTest, MessageOkHidesAndTellsTheLevelIfThereIsOne) {
    MsgPanel* msg = ui().ShowPanel<MsgPanel>();
    Frames(1);
    EXPECT_FALSE(msg->gameplay);
    // Without a level object OK has no one to tell and must still hide the panel.
    msg->OnOk();
    RunFor(0.6);
    EXPECT_EQ(ui().Find("MsgPanel"), nullptr);

    // The object carries the name the panel looks for and exists before the panel is shown again,
    // so this time it can be found.
    auto* level = lumo::GameObject::Create(MsgPanel::kGameplayObject)->AddComponent<FakeGameplay>();
    msg = ui().ShowPanel<MsgPanel>();
    msg->message->text = "Pick up the passenger";
    Frames(1);
    RunFor(1.0);
    Click("MsgPanel/okBtm");
    EXPECT_EQ(level->ok, 1);
    RunFor(0.6);
    EXPECT_EQ(ui().Find("MsgPanel"), nullptr);
}

}  // namespace
}  // namespace shell_flow_test
