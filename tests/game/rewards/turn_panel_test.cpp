/*
 * Drives the prize wheel by clicks and simulated time, and checks its price, where it stops, its
 * draw odds, its button lock and the run of video spins. A spin is started by a click or by
 * PlayTurn, time runs past kSpinSeconds, and the drawn prize is then read from dwId. Confirming
 * the result is part of the flow: until then the draw buttons stay locked and the next video spin
 * does not begin. The odds test skips the animation and calls PlayDraw directly.
 */
#include "game/rewards/turn_panel.h"

#include <cmath>
#include <string>

#include "game/rewards/reward_panels.h"
#include "game/rewards/reward_table.h"
#include "game/shell/probability_panel.h"
#include "tests/game/rewards/rewards_fixture.h"

namespace rewards_test {
namespace {

class TurnPanelTest : public RewardTest {
protected:
    TurnPanel* OpenWheel() { return Open<TurnPanel>(); }
    float WheelAngle(TurnPanel* panel) {
        // fmod keeps the sign of its first argument, and clockwise turns are negative: -450 gives
        // -90, which becomes 270 below.
        float z = std::fmod(panel->turnTable->LocalEulerAngles().z, 360.0f);
        return z < 0 ? z + 360.0f : z;
    }
    // Degrees between two angles on the circle.
    static float Gap(float a, float b) {
        // Takes the shorter way round, so 359.98 and 0.01 are 0.03 apart and not 359.97.
        float d = std::fabs(std::fmod(a - b, 360.0f));
        return std::min(d, 360.0f - d);
    }
    bool Interactable(lumo::Button* b) { return b->interactable; }
};

TEST_F(TurnPanelTest, ACoinSpinWithExactlyThePriceLeavesNothingAndTooFewOpensTheCoinDialog) {
    TurnPanel* panel = OpenWheel();
    EXPECT_EQ(panel->price->text, "X500");
    // One coin short of the price: the click must take nothing and start no spin.
    profile().SetCoins(499);
    Click("TurnPanel/coinDrawBtn");
    EXPECT_EQ(profile().Coins(), 499);
    EXPECT_NE(dynamic_cast<GetCoinsPanel*>(ui().Find("GetCoinsPanel")), nullptr);
    EXPECT_FALSE(panel->sequence.IsActive());
    ui().HidePanel<GetCoinsPanel>();
    RunFor(0.6);

    profile().SetCoins(500);
    Click("TurnPanel/coinDrawBtn");
    EXPECT_TRUE(panel->sequence.IsActive());
    EXPECT_EQ(profile().Coins(), 0);
    // Read from the store as well, so the payment is known to be written and not just cached.
    EXPECT_EQ(lumo::Prefs::GetInt("TestCoins"), 0);
}

TEST_F(TurnPanelTest, TheWheelStopsOnTheDrawnPrizeWhateverItsStartingAngle) {
    TurnPanel* panel = OpenWheel();
    for (float start : {0.0f, 17.0f, 135.0f, 300.0f, 359.0f}) {
        panel->turnTable->SetLocalEulerAngles({0, 0, start});
        profile().SetCoins(500);
        panel->PlayTurn();
        RunFor(TurnPanel::kSpinSeconds + 0.1);
        ASSERT_FALSE(panel->sequence.IsActive()) << start;
        EXPECT_LT(Gap(WheelAngle(panel), TurnPanel::RestAngle(panel->dwId)), 0.05f) << start << " prize " << panel->dwId;
        Confirm();
    }
    // The turn itself: T + 1 full turns clockwise, less 45 degrees per prize step.
    EXPECT_FLOAT_EQ(TurnPanel::SpinAngle(4, 1, 0), -1800);
    // Six full turns are 2160 degrees, prize 3 is two steps (90) back, and the starting 30 is
    // undone. From 30 the wheel ends at -2070, which is 90 on the circle, the rest angle of prize
    // 3.
    EXPECT_FLOAT_EQ(TurnPanel::SpinAngle(5, 3, 30), -(2160 - 90 + 30));
    EXPECT_FLOAT_EQ(TurnPanel::RestAngle(8), 315);
}

TEST_F(TurnPanelTest, SpinsDrawPrizesOneToSevenEvenlyAndNeverEight) {
    TurnPanel* panel = OpenWheel();
    // A fixed seed makes the counts repeatable from run to run.
    lumo::Random::Seed(42);
    int counts[9] = {};
    const int spins = 7000;
    for (int i = 0; i < spins; ++i) {
        panel->PlayDraw();
        ++counts[panel->dwId];
    }
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[8], 0);
    for (int id = 1; id <= 7; ++id) {
        // The variance is 7000 * 1/7 * 6/7 = 857, so one deviation is about 29.3 and four are
        // about 117, rounded up to 120.
        EXPECT_GT(counts[id], 880) << id;  // 1000 expected; beyond 4 standard deviations is a fault
        EXPECT_LT(counts[id], 1120) << id;
    }
    // The odds the wheel shows are what it drew: a prize never drawn shows 0 %, the others
    // their share within the same bound (4 standard deviations are 1.7 %).
    Click("TurnPanel/probabilityBtn");
    Frames(2);
    auto* odds = dynamic_cast<ProbabilityPanel*>(ui().Find("ProbabilityPanel"));
    ASSERT_NE(odds, nullptr);
    ASSERT_EQ(odds->chances.size(), 8u);
    for (int id = 1; id <= 8; ++id) {
        // Prize ids start at 1 and the list at 0, so prize 8 is read from chances[7].
        const std::string& shown = odds->chances[size_t(id - 1)]->text;
        double drawn = 100.0 * counts[id] / spins;
        // A prize never drawn gets no tolerance. For the others, stod reads the leading number and
        // ignores the percent sign.
        if (counts[id] == 0) EXPECT_EQ(shown, "0%") << id;
        else EXPECT_NEAR(std::stod(shown), drawn, 1.7) << id << ": shows " << shown;
    }
}

TEST_F(TurnPanelTest, DrawAndCloseAreLockedFromTheSpinUntilTheResultIsConfirmed) {
    MainPanel* main = Menu();
    TurnPanel* panel = OpenWheel();
    // Enough for two spins, so the second click is refused by the lock and not for lack of coins.
    profile().SetCoins(1000);
    Click("TurnPanel/coinDrawBtn");
    RunFor(1.0);
    Click("TurnPanel/coinDrawBtn");
    Click("TurnPanel/closeBtn");
    Click("TurnPanel/adDrawBtn");
    EXPECT_EQ(profile().Coins(), 500);
    EXPECT_TRUE(IsOpen("TurnPanel"));
    EXPECT_EQ(Sent("TestADShowVideo", "Draws"), 0);
    EXPECT_TRUE(Interactable(panel->probabilityBtn.Get()));
    Click("TurnPanel/probabilityBtn");  // the odds can be read mid-spin
    EXPECT_NE(ui().Find("ProbabilityPanel"), nullptr);
    ui().HidePanel("ProbabilityPanel");

    // One second of the spin has already run, so this carries time past its end.
    RunFor(TurnPanel::kSpinSeconds);
    auto prize = rewards::PrizeById(panel->dwId);
    ASSERT_TRUE(prize);
    auto* tips = dynamic_cast<TipsPanel*>(ui().Find("TipsPanel"));
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->countText->text, std::to_string(prize->amount));
    // Granted at once; the buttons wait for the confirmation.
    int coins = prize->kind == rewards::PrizeKind::Coins ? 500 + prize->amount : 500;
    EXPECT_EQ(profile().Coins(), coins);
    EXPECT_FALSE(Interactable(panel->coinDrawBtn.Get()));
    Confirm();
    EXPECT_TRUE(Interactable(panel->coinDrawBtn.Get()));
    EXPECT_TRUE(Interactable(panel->closeBtn.Get()));
    EXPECT_TRUE(Interactable(panel->adDrawBtn.Get()));
    // The menu opened before the wheel must show the new count too.
    EXPECT_EQ(main->coins->text, std::to_string(coins));
    EXPECT_FALSE(panel->Drawflag);
}

TEST_F(TurnPanelTest, AVideoGivesFiveSpinsEachWaitingForItsConfirmation) {
    TurnPanel* panel = OpenWheel();
    // Both counts start at zero, so at the end they must equal the sums of the prizes won.
    profile().SetCoins(0);
    profile().SetBrawns(0);
    Click("TurnPanel/adDrawBtn");
    EXPECT_EQ(Sent("TestADShowVideo", "Draws"), 1);
    Video(false);
    EXPECT_EQ(Sent("ADShowAlert", "Lottery failed!"), 1);
    EXPECT_FALSE(panel->sequence.IsActive());

    // Capture starts after the failed video, so the log counts below cover just the rewarded
    // spins.
    lumo::LogCapture log;
    Click("TurnPanel/adDrawBtn");
    Video(true);
    int coins = 0, brawns = 0;
    // Each pass expects a spin already under way: the first is started by the video, the later
    // ones by the previous pass's Confirm.
    for (int spin = 0; spin < TurnPanel::kVideoSpins; ++spin) {
        ASSERT_TRUE(panel->sequence.IsActive()) << spin;
        RunFor(TurnPanel::kSpinSeconds + 0.1);
        auto prize = rewards::PrizeById(panel->dwId);
        ASSERT_TRUE(prize) << spin;
        (prize->kind == rewards::PrizeKind::Coins ? coins : brawns) += prize->amount;
        EXPECT_EQ(log.Count("奖牌ID:"), spin + 1);
        // Nothing more turns while the result waits.
        RunFor(1.0);
        EXPECT_FALSE(panel->sequence.IsActive()) << spin;
        Confirm();
    }
    EXPECT_EQ(profile().Coins(), coins);  // video spins cost nothing
    EXPECT_EQ(profile().Brawns(), brawns);
    EXPECT_TRUE(log.Contains("结束抽奖"));
    // Time for one more spin goes by, and no sixth prize may be logged.
    RunFor(TurnPanel::kSpinSeconds);
    EXPECT_EQ(log.Count("奖牌ID:"), TurnPanel::kVideoSpins);
    EXPECT_FALSE(panel->Drawflag);
}

}  // namespace
}  // namespace rewards_test
