/*
 * Checks the level selection through the UI manager: lock marks, page turning, starting a level,
 * and the video rewards that unlock levels. A test first seeds the saved progress, with Profile or
 * by writing the preference and resetting the BrawnManager instance, and then shows the panel and
 * steps frames. Input goes in as named clicks or direct method calls, and results are read back
 * from the profile, the preferences, the active scene and the messages sent to the channel. A
 * video reward takes effect after a scripted reply and one more frame.
 */
#include "game/shell/level_panel.h"

#include "tests/game/shell/shell_flow_fixture.h"

namespace shell_flow_test {
namespace {

class LevelPanelTest : public FlowTest {
protected:
    LevelPanel* ShowLevels() {
        LevelPanel* panel = ui().ShowPanel<LevelPanel>();
        Frames(1);
        return panel;
    }
    // Which of the nine levels show their lock mark, as "LLL......" (L locked).
    std::string Locks(LevelPanel* panel) {
        std::string out;
        // The lock mark is the button's second child. ActiveSelf ignores inactive parents, so the
        // string is also right for a selection that is not shown.
        for (auto& b : panel->levelButtons) out += b->transform()->GetChild(1)->gameObject()->ActiveSelf() ? 'L' : '.';
        return out;
    }
    std::string ActivePages(LevelPanel* panel) {
        std::string out;
        for (auto& p : panel->pages) out += p->ActiveSelf() ? '1' : '0';
        return out;
    }
};

TEST_F(LevelPanelTest, LockMarksFollowTheUnlockedCount) {
    struct Case { int levels; const char* locks; };
    // The counts cover the edges: 0 locks even the first level, and 10, which winning level 9
    // stores, is one more than there are buttons and must look like 9.
    for (Case c : {Case{0, "LLLLLLLLL"}, {1, ".LLLLLLLL"}, {4, "....LLLLL"}, {9, "........."}, {10, "........."}}) {
        lumo::Prefs::SetInt("TestLevels", c.levels);
        // The instance is dropped after the write so that the panel sees the new count and not one
        // held from the previous case.
        BrawnManager::ResetInstanceForTests();
        lumo::LogCapture log;
        LevelPanel* panel = ShowLevels();
        EXPECT_EQ(Locks(panel), c.locks) << c.levels;
        EXPECT_FALSE(log.Contains("锁标记")) << c.levels;
        EXPECT_EQ(panel->pageIndex, 0);
        ui().HidePanel<LevelPanel>();
        // Waits out the fall-out so that the next case builds a new panel instead of getting this
        // one back.
        RunFor(0.6);
    }
}

TEST_F(LevelPanelTest, PagesWrapBothWays) {
    LevelPanel* panel = ShowLevels();
    EXPECT_EQ(ActivePages(panel), "100");
    panel->PagePrev();
    EXPECT_EQ(panel->pageIndex, 2);
    EXPECT_EQ(ActivePages(panel), "001");
    panel->PageNext();
    EXPECT_EQ(ActivePages(panel), "100");
    panel->PageNext();
    EXPECT_EQ(ActivePages(panel), "010");
    // Each turn announces a page change.
    EXPECT_EQ(Sent("ADShowNative", "101"), 3);

    EXPECT_EQ(LevelPanel::WrapPage(0, -1, 3), 2);
    EXPECT_EQ(LevelPanel::WrapPage(2, 1, 3), 0);
    // With no pages the result stays 0 instead of dividing by zero or giving a negative index.
    EXPECT_EQ(LevelPanel::WrapPage(0, -1, 0), 0);
}

TEST_F(LevelPanelTest, AnUnlockedLevelCostsOneBrawnAndLoadsIt) {
    Profile(1, 4);
    ShowLevels();
    RunFor(0.5);
    // Level 4 is on the second page.
    Click("LevelPanel/PageNext");
    // Button names count from 0 and level ids from 1, so levelButtons3 is level 4, the last one
    // unlocked here. The brawn and the level id change at once, the scene one frame later.
    Click("LevelPanel/levelButtons3");
    EXPECT_EQ(profile().Brawns(), 0);
    EXPECT_EQ(profile().tempLevelId, 4);
    Frames(1);
    EXPECT_EQ(lumo::SceneManager::ActiveSceneName(), "LoadScene");
}

TEST_F(LevelPanelTest, ALevelTappedWhileTheSelectionClosesDoesNotStart) {
    Profile(5, 3);
    ShowLevels();
    RunFor(0.5);
    Click("LevelPanel/CloseBtn");
    Frames(2);
    ASSERT_NE(ui().Find("LevelPanel"), nullptr);  // still falling out
    // Level 2 is unlocked and there are brawns to pay for it, so the closing state is the one
    // thing that can stop this start.
    Click("LevelPanel/levelButtons1");
    Frames(1);
    EXPECT_EQ(profile().Brawns(), 5);
    EXPECT_EQ(profile().tempLevelId, 1);
    EXPECT_NE(lumo::SceneManager::ActiveSceneName(), "LoadScene");
}

TEST_F(LevelPanelTest, ALockedLevelTakesTheClickOnItsLock) {
    Profile(5, 1);
    ShowLevels();
    RunFor(0.5);
    Click("LevelPanel/levelButtons1");
    Frames(1);
    EXPECT_EQ(profile().Brawns(), 5);
    EXPECT_EQ(profile().tempLevelId, 1);
    EXPECT_NE(lumo::SceneManager::ActiveSceneName(), "LoadScene");
}

TEST_F(LevelPanelTest, WithoutBrawnsTheBrawnPanelOpensInstead) {
    Profile(0, 3);
    RegisterBrawnPanel();
    LevelPanel* panel = ShowLevels();
    // Calls the handler directly. The level id must still be 1 afterwards, which means the brawns
    // are checked before the choice is stored, and the selection stays open with the brawn panel.
    panel->GetClickLevelID(2);
    Frames(1);
    EXPECT_EQ(profile().Brawns(), 0);
    EXPECT_EQ(profile().tempLevelId, 1);
    EXPECT_NE(lumo::SceneManager::ActiveSceneName(), "LoadScene");
    EXPECT_NE(ui().Find("BrawnPanel"), nullptr);
    EXPECT_NE(ui().Find("LevelPanel"), nullptr);
}

TEST_F(LevelPanelTest, UnlockAllVideo) {
    struct Case { int levels; const char* reply; int levelsAfter; const char* locks; const char* alert; };
    // Success stores exactly nine, so 2 rises to 9 and a stored 10 comes down to 9. A failure
    // leaves the count alone.
    for (Case c : {Case{2, "callMsg", 9, ".........", "Congratulations on successfully unlocking all levels!"},
                   Case{10, "callMsg", 9, ".........", "Congratulations on successfully unlocking all levels!"},
                   Case{2, "callFail", 2, "..LLLLLLL", "Unlock level failed!"}}) {
        lumo::Prefs::SetInt("TestLevels", c.levels);
        BrawnManager::ResetInstanceForTests();
        transport->ClearSent();
        LevelPanel* panel = ShowLevels();
        panel->UnLocked();
        EXPECT_EQ(Sent("TestADShowVideo", "Levels"), 1);
        // The message name decides the outcome, as the payload is the same for success and
        // failure.
        ScriptedTransport::Reply(c.reply, "done");
        Frames(1);
        EXPECT_EQ(lumo::Prefs::GetInt("TestLevels"), c.levelsAfter) << c.reply;
        EXPECT_EQ(Locks(panel), c.locks) << c.reply;
        EXPECT_EQ(Sent("ADShowAlert", c.alert), 1) << c.reply;
        ui().HidePanel<LevelPanel>();
        RunFor(0.6);
    }
}

TEST_F(LevelPanelTest, UnlockNextVideoUpdatesTheLevelSelectionEvenWhenItIsClosed) {
    Profile(5, 2);
    UnlockPanel* dialog = ui().ShowPanel<UnlockPanel>();
    Frames(1);
    dialog->UnLockLevel();
    EXPECT_EQ(Sent("TestADShowVideo", "unLock"), 1);
    ScriptedTransport::Reply("callMsg", "ok");
    Frames(1);
    EXPECT_EQ(lumo::Prefs::GetInt("TestLevels"), 3);
    // The selection was not shown in this test, so it is inactive, yet its marks must already
    // follow the new count of 3.
    LevelPanel* levels = ui().GetPanel<LevelPanel>();
    ASSERT_NE(levels, nullptr);
    EXPECT_FALSE(levels->gameObject()->ActiveSelf());
    EXPECT_EQ(Locks(levels), "...LLLLLL");
    EXPECT_EQ(Sent("ADShowAlert", "Congratulations on successfully unlocking the next level!"), 1);
    RunFor(0.6);
    EXPECT_EQ(ui().Find("UnlockPanel"), nullptr);

    // A failed video changes nothing.
    dialog = ui().ShowPanel<UnlockPanel>();
    Frames(1);
    dialog->UnLockLevel();
    ScriptedTransport::Reply("callFail", "closed");
    Frames(1);
    // Still 3 from the first half. The dialog also stays open after a failure, while a success
    // closed it.
    EXPECT_EQ(lumo::Prefs::GetInt("TestLevels"), 3);
    EXPECT_EQ(Sent("ADShowAlert", "Unlock level failed!"), 1);
    EXPECT_NE(ui().Find("UnlockPanel"), nullptr);
}

}  // namespace
}  // namespace shell_flow_test
