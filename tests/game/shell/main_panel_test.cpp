/*
 * Runs the main menu panel against a stored profile, a settable wall clock and scripted channel
 * replies. The refill tests write a profile whose refill period starts at refillStart, move the
 * clock a number of seconds past it, show the menu and read the labels, and often the store as
 * well, since the panel shows the result and the profile keeps it. A period lasts 300 seconds and
 * the maximum is 10 brawns. The other tests cover what the channel can hide or supply and where
 * the buttons lead.
 */
#include "game/shell/main_panel.h"

#include "game/bridge/base64.h"
#include "game/shell/level_panel.h"
#include "tests/game/shell/shell_flow_fixture.h"
#include "tests/support/engine_fixture.h"

namespace shell_flow_test {
namespace {

using lumo::DateTime;
using lumo::WallClock;

class MainPanelTest : public FlowTest {
protected:
    MainPanel* ShowMenu() {
        MainPanel* menu = ui().ShowPanel<MainPanel>();
        Frames(1);  // Init at the first update
        return menu;
    }
    // The clock stands `elapsed` seconds after the stored refill start.
    void ClockAt(double elapsed) { WallClock::Set(DateTime::FromSeconds(refillStart.ToSeconds() + elapsed)); }

    DateTime refillStart = *DateTime::Parse("2026-01-01 12:00:00");
};

TEST_F(MainPanelTest, FirstLaunchFillsTheProfile) {
    MainPanel* menu = ShowMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(TextAt("MainPanel/brawns")->text, "10/10");
    EXPECT_FALSE(Active("MainPanel/brawnsTime"));
    EXPECT_EQ(TextAt("MainPanel/brawnsTime")->text, " ");
    EXPECT_EQ(TextAt("MainPanel/coins")->text, "0");
    EXPECT_EQ(lumo::Prefs::GetInt("TestLevels"), 1);
    EXPECT_EQ(lumo::Prefs::GetInt(BrawnManager::firstValueName), 1);
    EXPECT_EQ(lumo::Prefs::GetString("TestBrawnsTime"), "2026-01-01 12:00:00");

    // A later start keeps what the player has.
    lumo::Prefs::SetInt("TestBrawns", 3);
    // The profile lives in a singleton. Dropping it makes the next menu read the store, where 3
    // was just written, so 3/10 proves the first-launch values were not handed out again.
    BrawnManager::ResetInstanceForTests();
    ui().HidePanel<MainPanel>();
    // The hide takes about half a second; showing the menu sooner would bring back the old panel
    // without another Init.
    RunFor(0.6);
    ShowMenu();
    EXPECT_EQ(TextAt("MainPanel/brawns")->text, "3/10");
}

// The first brawns, the clock, the first level and the marker that they were given reach
// the store in one write: a kill there never leaves the marker without the brawns.
TEST_F(MainPanelTest, TheFirstLaunchSurvivesAKillWhole) {
    lumo::test::KillAtEachSave(
        [&] {
            if (ui().Find("MainPanel")) {
                ui().HidePanel<MainPanel>();
                RunFor(0.6);
            }
            BrawnManager::ResetInstanceForTests();
            WallClock::Set(refillStart);
        },
        [&] { ShowMenu(); },
        [&](int kept, int total) {
            std::string file = std::to_string(lumo::Prefs::GetInt("TestBrawns")) + " " +
                               std::to_string(lumo::Prefs::GetInt("TestLevels")) + " " +
                               std::to_string(lumo::Prefs::GetInt(BrawnManager::firstValueName)) + " " +
                               lumo::Prefs::GetString("TestBrawnsTime");
            // kept counts the saves that survived out of total. Losing even the last one must
            // leave the file as if the game had not started: three zeros and an empty time.
            EXPECT_EQ(file, kept < total ? "0 0 0 " : "10 1 1 2026-01-01 12:00:00");
        });
}

TEST_F(MainPanelTest, CountdownThenOneBrawnAtTheEndOfThePeriod) {
    Profile(9, 1, refillStart.ToString());
    ClockAt(299.5);
    ShowMenu();
    EXPECT_EQ(TextAt("MainPanel/brawns")->text, "9/10");
    EXPECT_TRUE(Active("MainPanel/brawnsTime"));
    // Half a second of the 300 is left and is rounded up, so the label reads 00:01 and not 00:00.
    EXPECT_EQ(TextAt("MainPanel/brawnsTime")->text, "00:01");

    ClockAt(300.2);
    Frames(1);
    EXPECT_EQ(TextAt("MainPanel/brawns")->text, "10/10");
    EXPECT_FALSE(Active("MainPanel/brawnsTime"));
    EXPECT_EQ(lumo::Prefs::GetInt("TestBrawns"), 10);
    // The new start is the old one plus the 300 second period.
    EXPECT_EQ(lumo::Prefs::GetString("TestBrawnsTime"), "2026-01-01 12:05:00");
}

TEST_F(MainPanelTest, ARefillThatWouldPassTheMaximumAddsNothingButRestartsTheClock) {
    Profile(8, 1, refillStart.ToString());
    // 900 seconds are three periods: 8 + 3 = 11 is over 10, so the count stays at 8. The start
    // still moves to 12:15:00, which leaves a full 05:00 on the label.
    ClockAt(900);
    ShowMenu();
    EXPECT_EQ(TextAt("MainPanel/brawns")->text, "8/10");
    EXPECT_EQ(lumo::Prefs::GetString("TestBrawnsTime"), "2026-01-01 12:15:00");
    Frames(1);
    EXPECT_EQ(TextAt("MainPanel/brawnsTime")->text, "05:00");
    EXPECT_TRUE(Active("MainPanel/brawnsTime"));
}

TEST_F(MainPanelTest, RewardsAboveTheMaximumShowNoCountdown) {
    Profile(12, 1, refillStart.ToString());
    // Three periods have passed here too, but a count already above 10 is neither raised nor cut.
    ClockAt(1000);
    ShowMenu();
    EXPECT_EQ(TextAt("MainPanel/brawns")->text, "12/10");
    EXPECT_FALSE(Active("MainPanel/brawnsTime"));
}

TEST_F(MainPanelTest, CountdownText) {
    struct Case { int seconds; const char* text; };
    for (Case c : {Case{0, "00:00"}, {1, "00:01"}, {59, "00:59"}, {60, "01:00"}, {299, "04:59"}, {300, "05:00"}})
        EXPECT_EQ(MainPanel::CountdownText(c.seconds), c.text) << c.seconds;
}

TEST_F(MainPanelTest, ChannelDecidesTheOptionalButtonsAndEntrances) {
    ShowMenu();
    // The layout shows everything until the channel says otherwise.
    EXPECT_TRUE(Active("MainPanel/moveBtn"));
    EXPECT_TRUE(Active("MainPanel/sceneEntrance2"));
    // Requests in order: the panel's inset, the buttons, the entrances (twice: Init and
    // the counter refresh).
    ScriptedTransport::Reply("callChannel", "");
    ScriptedTransport::Reply("callChannel", R"({"moreGames":true,"ysclBtn":false,"entrance":"true_false"})");
    ScriptedTransport::Reply("callChannel", "");
    Frames(1);
    EXPECT_TRUE(Active("MainPanel/moveBtn"));
    EXPECT_FALSE(Active("MainPanel/privacyBtn"));
    // The entrance text true_false is matched by position: entrance 0 stays and entrance 1 is
    // hidden.
    EXPECT_TRUE(Active("MainPanel/sceneEntrance0"));
    EXPECT_FALSE(Active("MainPanel/sceneEntrance1"));
    // Past the end of the channel's list: left as the layout has it.
    EXPECT_TRUE(Active("MainPanel/sceneEntrance2"));
}

TEST_F(MainPanelTest, ButtonsOpenTheirScreensOrLogThatTheyAreNotThereYet) {
    ShowMenu();
    RunFor(1.2);  // the play button's pop-in
    lumo::LogCapture log;
    Click("MainPanel/signBtn");
    EXPECT_EQ(log.Count("SignPanel is not in this build yet"), 1);
    EXPECT_EQ(ui().Find("SignPanel"), nullptr);
    Click("MainPanel/settingBtn");
    EXPECT_NE(ui().Find("SettingPanel"), nullptr);
    ui().HidePanel("SettingPanel");
    RunFor(0.6);

    RegisterBrawnPanel();
    Click("MainPanel/brawnBtn");
    EXPECT_NE(ui().Find("BrawnPanel"), nullptr);

    Click("MainPanel/moveBtn");
    EXPECT_EQ(Sent("ADShowMoreExciting", ""), 1);
    Click("MainPanel/playBtn");
    EXPECT_NE(ui().Find("LevelPanel"), nullptr);
    EXPECT_EQ(Sent("ADShowNative", "105"), 1);
}

TEST_F(MainPanelTest, BackgroundFadesInTheChannelPictureOrFadesToBlack) {
    MainPanel* menu = ShowMenu();
    EXPECT_EQ(Sent("CustomizeImg", "3"), 1);
    EXPECT_FLOAT_EQ(menu->bgImg->color.a, 0.0f);
    // The reply starts with 3, the same id the request carried, followed by the picture as Base64
    // text.
    ScriptedTransport::Reply("callImgArr", "3_KoL_" + PngBase64());
    RunFor(0.5);
    // Red at 1 means the picture is not darkened, unlike the fade to black below, which ends at 0.
    EXPECT_EQ(menu->bgImg->color.r, 1.0f);
    EXPECT_GT(menu->bgImg->color.a, 0.3f);
    EXPECT_LT(menu->bgImg->color.a, 1.0f);
    RunFor(0.6);
    EXPECT_FLOAT_EQ(menu->bgImg->color.a, 1.0f);
    ASSERT_TRUE(menu->bgImg->sprite);
    EXPECT_EQ(menu->bgImg->sprite->Size().x, 4);

    lumo::LogCapture log;
    menu->ShowPanel();
    menu->OnMenuImage(nullptr);
    RunFor(1.1);
    EXPECT_EQ(log.Count("未获得主菜单页面图片"), 1);
    EXPECT_EQ(menu->bgImg->color.r, 0.0f);
    EXPECT_FLOAT_EQ(menu->bgImg->color.a, 1.0f);
}

}  // namespace
}  // namespace shell_flow_test
