/*
 * Drives the coin, brawn and gift pack dialogs through their buttons and checks what a watched or
 * failed video does to the profile, the store and the menu counters. A test opens a panel, clicks
 * its button, which sends a video request through the scripted channel, and then answers with
 * Video(true) or Video(false); nothing is granted before that answer. Sent counts add up over a
 * test, so a second request is expected as 2. RunFor gives panels time to open or close before the
 * next step.
 */
#include "game/rewards/reward_panels.h"

#include "engine/time/time.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/level_panel.h"
#include "game/shell/pause_panel.h"
#include "tests/game/rewards/rewards_fixture.h"
#include "tests/support/engine_fixture.h"

namespace rewards_test {
namespace {

using RewardPanelTest = RewardTest;

TEST_F(RewardPanelTest, AFailedCoinVideoChangesNothingAndTheDialogStaysUsable) {
    profile().SetCoins(300);
    Open<GetCoinsPanel>();
    Click("GetCoinsPanel/freeBtn");
    EXPECT_EQ(Sent("TestADShowVideo", "Coins"), 1);
    Video(false);
    EXPECT_EQ(Sent("ADShowAlert", "Failed to collect coins!"), 1);
    EXPECT_EQ(profile().Coins(), 300);
    EXPECT_EQ(lumo::Prefs::GetInt("TestCoins"), 300);
    EXPECT_TRUE(IsOpen("GetCoinsPanel"));
    // Still usable: the next try goes out and a watched video pays.
    Click("GetCoinsPanel/freeBtn");
    EXPECT_EQ(Sent("TestADShowVideo", "Coins"), 2);
    Video(true);
    // 300 + 2000: the failed try before it left nothing behind that adds to or blocks this grant.
    EXPECT_EQ(profile().Coins(), 2300);
}

TEST_F(RewardPanelTest, TwoCoinVideosGive4000AndTheMenuCounterFollows) {
    MainPanel* main = Menu();
    // A grant closes the dialog, so each round opens it anew. Two grants of 2000 must add up to
    // 4000, with one notice per grant.
    for (int i = 0; i < 2; ++i) {
        Open<GetCoinsPanel>();
        Click("GetCoinsPanel/freeBtn");
        Video(true);
        RunFor(0.6);  // the dialog closes after a grant
        EXPECT_FALSE(IsOpen("GetCoinsPanel"));
    }
    EXPECT_EQ(profile().Coins(), 4000);
    EXPECT_EQ(main->coins->text, "4000");
    EXPECT_EQ(Sent("ADShowAlert", "Congratulations on successfully get 2000 coins!"), 2);
}

TEST_F(RewardPanelTest, BrawnVideoGrantsTenOrSaysItFailed) {
    // Profile takes the brawns first and the unlocked levels second, so the player starts here
    // with 0 brawns and 3 levels.
    Profile(0, 3);
    MainPanel* main = Menu();
    Open<BrawnPanel>();
    Click("BrawnPanel/freeBtn");
    EXPECT_EQ(Sent("TestADShowVideo", "Brawns"), 1);
    Video(false);
    EXPECT_EQ(Sent("ADShowAlert", "Failed to collect brawns!"), 1);
    EXPECT_EQ(profile().Brawns(), 0);
    Click("BrawnPanel/freeBtn");
    Video(true);
    EXPECT_EQ(profile().Brawns(), 10);
    EXPECT_EQ(main->brawns->text, "10/10");
    EXPECT_EQ(Sent("ADShowAlert", "Congratulations on successfully get 10 brawns!"), 1);
    // No-thanks closes it without a video.
    Open<BrawnPanel>();
    Click("BrawnPanel/noBtn");
    RunFor(0.6);
    EXPECT_FALSE(IsOpen("BrawnPanel"));
    EXPECT_EQ(Sent("TestADShowVideo", "Brawns"), 2);
}

TEST_F(RewardPanelTest, ANoBrawnLevelClickOpensTheBrawnDialogByName) {
    Profile(0, 3);
    ui().ShowPanel<LevelPanel>();
    RunFor(0.6);
    Click("LevelPanel/levelButtons1");
    EXPECT_NE(dynamic_cast<BrawnPanel*>(ui().Find("BrawnPanel")), nullptr);
    EXPECT_EQ(profile().Brawns(), 0);
}

TEST_F(RewardPanelTest, TheBrawnDialogOpensOverThePausedGameWhenNoBrawnIsLeft) {
    Profile(0, 3);
    ui().ShowPanel<PausePanel>();  // stops game time
    RunFor(1.2);
    Click("PausePanel/restartBtn");
    RunFor(1.2);
    ASSERT_NE(dynamic_cast<BrawnPanel*>(ui().Find("BrawnPanel")), nullptr);
    EXPECT_TRUE(IsOpen("PausePanel"));  // underneath, the level stays where it was
    // Even with game time stopped its buttons are there to press.
    ui().HidePanel<BrawnPanel>();
    RunFor(0.6);
    // The scale is set to 0 by hand so that the dialog opens with game time stopped, whatever the
    // earlier steps left. A step that waited for game time would never finish here.
    lumo::Time::SetTimeScale(0);
    Open<BrawnPanel>();
    Click("BrawnPanel/freeBtn");
    EXPECT_EQ(Sent("TestADShowVideo", "Brawns"), 1);
    Video(true);
    EXPECT_EQ(profile().Brawns(), 10);
    Open<BrawnPanel>();
    Click("BrawnPanel/noBtn");
    RunFor(0.6);
    EXPECT_FALSE(IsOpen("BrawnPanel"));
}

TEST_F(RewardPanelTest, ThePackIsGrantedOnceAndItsButtonIsGoneForGood) {
    Profile(4, 1);
    MainPanel* main = Menu();
    Open<PackPanel>();
    ASSERT_TRUE(Active("PackPanel/getPackBtn"));
    lumo::LogCapture log;
    Click("PackPanel/getPackBtn");
    EXPECT_TRUE(log.Contains("获得礼包"));
    EXPECT_EQ(Sent("TestADShowVideo", "GetPackItem"), 1);
    Video(false);
    EXPECT_EQ(Sent("ADShowAlert", "Failed to obtain Package!"), 1);
    EXPECT_FALSE(profile().IsGetPack());
    EXPECT_EQ(profile().Brawns(), 4);

    Click("PackPanel/getPackBtn");
    Video(true);
    // 4 + 10 = 14: the failed video in between changed nothing. The profile already has the brawns
    // here, while the menu counter stays at 4/10 until the notice is confirmed.
    EXPECT_EQ(profile().Brawns(), 14);
    EXPECT_TRUE(profile().IsGetPack());
    EXPECT_FALSE(Active("PackPanel/getPackBtn"));
    EXPECT_TRUE(IsOpen("PackPanel"));  // stays open behind the notice
    auto* tips = dynamic_cast<TipsPanel*>(ui().Find("TipsPanel"));
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->countText->text, "Gift Pack");
    EXPECT_EQ(main->brawns->text, "4/10");  // the counter follows the confirmation
    Confirm();
    EXPECT_EQ(main->brawns->text, "14/10");

    // Opened again later: no get button, and close still works.
    Click("PackPanel/closeBtn");
    RunFor(0.6);
    EXPECT_FALSE(IsOpen("PackPanel"));
    Open<PackPanel>();
    EXPECT_FALSE(Active("PackPanel/getPackBtn"));
    EXPECT_TRUE(Active("PackPanel/taken"));
    Click("PackPanel/closeBtn");
    RunFor(0.6);
    EXPECT_FALSE(IsOpen("PackPanel"));
}

// The pack's brawns and its taken flag in one write, whether its panel is still open when
// the video answers or not: a kill at any save never leaves the brawns without the flag
// (a second pack).
TEST_F(RewardPanelTest, ThePacksBrawnsAndItsFlagSurviveAKillTogether) {
    for (bool closedMeanwhile : {false, true}) {
        SCOPED_TRACE(closedMeanwhile ? "closed during the video" : "open");
        // The first callback builds the starting state and leaves a video pending, the second is
        // the step whose saves are cut off, and the third checks the store. Only the answer to the
        // video belongs in the second.
        lumo::test::KillAtEachSave(
            [&] {
                if (IsOpen("TipsPanel")) ui().HidePanel<TipsPanel>();
                if (IsOpen("PackPanel")) ui().HidePanel<PackPanel>();
                RunFor(0.6);
                BrawnManager::ResetInstanceForTests();
                lumo::Prefs::SetInt("TestBrawns", 4);
                Open<PackPanel>();
                Click("PackPanel/getPackBtn");
                if (closedMeanwhile) {
                    ui().HidePanel<PackPanel>();
                    RunFor(0.6);
                }
            },
            [&] { Video(true); },
            [&](int kept, int total) {
                std::string file = std::to_string(lumo::Prefs::GetInt("TestBrawns")) + " " +
                                   std::to_string(lumo::Prefs::GetInt("TestPackGetState"));
                // kept < total means that at least one save was lost, and the old 4 brawns with
                // flag 0 must still be there. Just the full run may show 14 and 1; a mix such as
                // 14 0 would let the pack be taken twice.
                EXPECT_EQ(file, kept < total ? "4 0" : "14 1");
            });
    }
}

TEST_F(RewardPanelTest, AGoingLevelClosesTheMenuRewardsButKeepsTheBrawnDialog) {
    ui().ShowPanel<GetCoinsPanel>();
    ui().ShowPanel<PackPanel>();
    ui().ShowPanel("SignPanel");
    ui().ShowPanel("TurnPanel");
    ui().ShowPanel<BrawnPanel>();
    RunFor(1.2);
    // Entering the level is what closes the four menu panels; no step of the test hides them.
    // BrawnPanel is open by then as well, so the same call has to spare it.
    ui().EnterScene(UIManager::SceneKind::Level);
    RunFor(0.6);
    for (const char* menuOnly : {"GetCoinsPanel", "PackPanel", "SignPanel", "TurnPanel"})
        EXPECT_FALSE(IsOpen(menuOnly)) << menuOnly;
    EXPECT_TRUE(IsOpen("BrawnPanel"));
}

}  // namespace
}  // namespace rewards_test
