#include "game/rewards/sign_panel.h"

#include "game/shell/brawn_manager.h"
#include "tests/game/rewards/rewards_fixture.h"
#include "tests/support/engine_fixture.h"

namespace rewards_test {
namespace {

class SignPanelTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        profile().SetCoins(0);
    }
    void At(const char* clock) { lumo::WallClock::Set(*lumo::DateTime::Parse(clock)); }
    SignPanel* OpenSign() { return Open<SignPanel>(); }
    void Close() {
        ui().HidePanel<SignPanel>();
        if (ui().Find("TipsPanel")) ui().HidePanel<TipsPanel>();
        RunFor(0.6);
    }
    // Each cell's look: 'o' other unsigned day (child 3), 'T' today (child 4), 'S' signed
    // (child 5), '?' anything else.
    std::string Looks(SignPanel* panel) {
        std::string out;
        for (auto& cell : panel->checkInButtons) {
            lumo::Transform* t = cell->transform();
            bool other = t->GetChild(3)->gameObject()->ActiveSelf(), today = t->GetChild(4)->gameObject()->ActiveSelf(),
                 done = t->GetChild(5)->gameObject()->ActiveSelf();
            out += other && !today && !done ? 'o' : today && !other && !done ? 'T' : done && !other && !today ? 'S' : '?';
        }
        return out;
    }
    std::string Stored() {
        std::string out;
        for (int i = 0; i < 7; ++i) out += std::to_string(lumo::Prefs::GetInt("CheckInRecord" + std::to_string(i)));
        return out;
    }
    void Press(int day) { Click("SignPanel/checkInButtons" + std::to_string(day - 1)); }
    void MakeUp(int day) { Click("SignPanel/checkInButtons" + std::to_string(day - 1) + "/BuSign"); }
};

TEST_F(SignPanelTest, AFreshCalendarSignsDayOneAndFixesTheStartDate) {
    At("2026-03-10 08:00:00");
    SignPanel* panel = OpenSign();
    EXPECT_EQ(Looks(panel), "Toooooo");
    Press(1);
    EXPECT_EQ(profile().Coins(), 200);
    EXPECT_EQ(lumo::Prefs::GetInt("checkDayCount"), 1);
    EXPECT_EQ(lumo::Prefs::GetString("checkDay"), "2026/3/10");
    EXPECT_EQ(Stored(), "2111111");
    EXPECT_EQ(Looks(panel), "Soooooo");
    auto* tips = dynamic_cast<TipsPanel*>(ui().Find("TipsPanel"));
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->countText->text, "200");
    // A second press the same day only says so.
    Confirm();
    Press(1);
    EXPECT_EQ(Sent("ADShowAlert", "Signed in!"), 1);
    EXPECT_EQ(profile().Coins(), 200);
    EXPECT_EQ(lumo::Prefs::GetInt("checkDayCount"), 1);
}

TEST_F(SignPanelTest, TheNextDayIsDayTwoWhicheverCellIsPressed) {
    At("2026-03-10 08:00:00");
    OpenSign();
    Press(1);
    Close();
    At("2026-03-11 20:00:00");
    SignPanel* panel = OpenSign();
    EXPECT_EQ(panel->diffDay, 1);
    EXPECT_EQ(Looks(panel), "STooooo");
    Press(6);  // any cell signs today
    EXPECT_EQ(panel->signId, 5);
    EXPECT_EQ(profile().Coins(), 600);
    EXPECT_EQ(Stored(), "2211111");
    EXPECT_EQ(lumo::Prefs::GetString("checkDay"), "2026/3/10");
    EXPECT_EQ(lumo::Prefs::GetInt("checkDayCount"), 2);
    // Pressed again on a later day's slot that is signed: only logged, nothing paid.
    Confirm();
    lumo::LogCapture log;
    Press(2);
    EXPECT_TRUE(log.Contains("今日已签到"));
    EXPECT_EQ(profile().Coins(), 600);
}

TEST_F(SignPanelTest, CalendarDaysCountByDateAroundMidnight) {
    At("2026-03-10 23:59:50");
    OpenSign();
    Press(1);
    Close();
    RunFor(0.5);
    At("2026-03-11 00:00:10");
    SignPanel* panel = OpenSign();
    EXPECT_EQ(panel->diffDay, 1);
    Press(2);
    EXPECT_EQ(profile().Coins(), 600);
    Close();
    // Noon to noon of one day is still one day.
    At("2026-03-11 12:00:00");
    panel = OpenSign();
    EXPECT_EQ(panel->diffDay, 1);
}

TEST_F(SignPanelTest, ASkippedDayIsMadeUpByVideoAndAFailedVideoChangesNothing) {
    At("2026-03-10 08:00:00");
    OpenSign();
    Press(1);
    Close();
    At("2026-03-13 08:00:00");  // days 2 and 3 skipped, today is day 4
    SignPanel* panel = OpenSign();
    EXPECT_EQ(Looks(panel), "SooTooo");
    MakeUp(3);
    EXPECT_EQ(Sent("TestADShowVideo", "sign"), 1);
    Video(false);
    EXPECT_EQ(Sent("ADShowAlert", "Only by watching the complete video can the endorsement be successful!"), 1);
    EXPECT_EQ(profile().Coins(), 200);
    EXPECT_EQ(Stored(), "2111111");

    MakeUp(3);
    Video(true);
    EXPECT_EQ(profile().Coins(), 800);
    EXPECT_EQ(Stored(), "2121111");
    EXPECT_EQ(Looks(panel), "SoSTooo");
    // A make-up is not a free sign-in: neither the count nor the start date moves.
    EXPECT_EQ(lumo::Prefs::GetInt("checkDayCount"), 1);
    EXPECT_EQ(lumo::Prefs::GetString("checkDay"), "2026/3/10");
    // Making up a signed day pays it again.
    Confirm();
    panel->BuSign(3);
    Video(true);
    EXPECT_EQ(profile().Coins(), 1400);
}

TEST_F(SignPanelTest, AMakeUpKeepsItsDayWhenAnotherCellIsPressedDuringTheVideo) {
    At("2026-03-10 08:00:00");
    OpenSign();
    Press(1);
    Close();
    At("2026-03-12 08:00:00");
    SignPanel* panel = OpenSign();
    MakeUp(2);
    Press(3);  // today's free sign-in while the video plays
    EXPECT_EQ(profile().Coins(), 800);
    Video(true);
    EXPECT_EQ(profile().Coins(), 1200);
    EXPECT_EQ(Stored(), "2221111");
    EXPECT_EQ(Looks(panel), "SSSoooo");
}

// The video of a make-up answers after the calendar was closed and opened again: the day
// is signed in the store and on the open calendar, whose next sign-in keeps it signed, and
// it cannot be made up (paid) again.
TEST_F(SignPanelTest, AMakeUpAnsweredAfterTheCalendarWasReopenedStaysSignedAndIsPaidOnce) {
    At("2026-03-10 08:00:00");
    OpenSign();
    Press(1);
    Close();
    At("2026-03-13 08:00:00");  // day 4
    OpenSign();
    MakeUp(2);
    Close();
    SignPanel* reopened = OpenSign();
    Video(true);
    EXPECT_EQ(profile().Coins(), 600);
    EXPECT_EQ(Stored(), "2211111");
    EXPECT_EQ(Looks(reopened), "SSoTooo");
    Confirm();
    Press(4);
    EXPECT_EQ(profile().Coins(), 1300);
    EXPECT_EQ(Stored(), "2212111");
    EXPECT_EQ(Looks(reopened), "SSoSooo");
}

// A free sign-in and a make-up each pay their coins and sign their day in one write: a kill
// at any save leaves both or neither.
TEST_F(SignPanelTest, ASignInAndItsCoinsSurviveAKillTogether) {
    auto fresh = [&](const char* clock) {
        if (ui().Find("SignPanel")) Close();
        BrawnManager::ResetInstanceForTests();
        At(clock);
    };
    auto file = [] {
        return std::to_string(lumo::Prefs::GetInt("TestCoins")) + " " +
               std::to_string(lumo::Prefs::GetInt("checkDayCount")) + " " + lumo::Prefs::GetString("checkDay") + " " +
               std::to_string(lumo::Prefs::GetInt("CheckInRecord0")) + std::to_string(lumo::Prefs::GetInt("CheckInRecord1"));
    };
    lumo::test::KillAtEachSave(
        [&] {
            fresh("2026-03-10 08:00:00");
            OpenSign();
        },
        [&] { Press(1); },
        [&](int kept, int total) {
            EXPECT_EQ(file(), kept < total ? "0 0  00" : "200 1 2026/3/10 21");
        });
    lumo::test::KillAtEachSave(
        [&] {
            fresh("2026-03-12 08:00:00");  // day 3; day 1 signed, day 2 missed
            lumo::Prefs::SetInt("TestCoins", 200);
            lumo::Prefs::SetInt("checkDayCount", 1);
            lumo::Prefs::SetString("checkDay", "2026/3/10");
            for (int i = 0; i < 7; ++i) lumo::Prefs::SetInt("CheckInRecord" + std::to_string(i), i == 0 ? 2 : 1);
            OpenSign();
            MakeUp(2);
        },
        [&] { Video(true); },
        [&](int kept, int total) {
            EXPECT_EQ(file(), kept < total ? "200 1 2026/3/10 21" : "600 1 2026/3/10 22");
        });
}

TEST_F(SignPanelTest, AfterSevenDaysTheCalendarIsOverAndADamagedDateIsRefused) {
    lumo::Prefs::SetInt("checkDayCount", 3);
    lumo::Prefs::SetString("checkDay", "2026/3/1");
    At("2026-03-20 08:00:00");
    SignPanel* panel = OpenSign();
    EXPECT_EQ(panel->diffDay, 7);
    lumo::LogCapture log;
    Press(7);
    EXPECT_EQ(Sent("ADShowAlert", "The seven-day sign-in is over!"), 1);
    EXPECT_EQ(profile().Coins(), 0);
    EXPECT_EQ(lumo::Prefs::GetInt("checkDayCount"), 3);
    Close();

    lumo::Prefs::SetString("checkDay", "yesterday");
    log.Clear();
    panel = OpenSign();
    EXPECT_TRUE(log.Contains("签到日期无法读取"));
    EXPECT_EQ(panel->diffDay, 0);
    EXPECT_EQ(lumo::Prefs::GetString("checkDay"), "yesterday");
}

}  // namespace
}  // namespace rewards_test
