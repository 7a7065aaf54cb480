/*
 * Drives the lottery panel through its buttons and checks the stored chances, the highlight's run,
 * the prizes, the notices and the odds. A press spends a chance and picks the box at once, and the
 * highlight then runs for a few seconds before the notice comes up. The helpers therefore read the
 * picked box straight after a press and sample the highlight frame by frame afterwards. Chances
 * are checked both in the prefs store and in the panel's text. Tests that press the draw button
 * seed the random generator first, so their draws repeat from run to run.
 */
#include "game/rewards/draw_panel.h"

#include <cmath>
#include <string>
#include <vector>

#include "tests/game/rewards/rewards_fixture.h"

namespace rewards_test {
namespace {

// Prefs key under which the number of draws left is stored; tests write it before opening the
// panel, which shows it as "X" and the number.
constexpr const char* kChances = "HalvardLotteryDrawCount";

// Helpers that read a draw's state from the panel's GoLuckyDraw: the picked box, the box now lit,
// and the path between them.
class DrawPanelTest : public RewardTest {
protected:
    DrawPanel* OpenDraw() { return Open<DrawPanel>(); }
    GoLuckyDraw* Draw(DrawPanel* panel) { return panel->goLuckyDraw.Get(); }
    // The box the running draw will stop on.
    int Drawn(DrawPanel* panel) {
        GoLuckyDraw* draw = Draw(panel);
        // Matches by pointer, as the draw keeps the chosen box's transform and not its number; -1
        // means the choice is not in the list.
        for (size_t i = 0; i < draw->boxList.size(); ++i)
            if (draw->boxList[i].Get() == draw->chooseBox.Get()) return int(i);
        return -1;
    }
    // The box nearest the highlight (whose rest is 8 units below a box's centre).
    int HighlightBox(DrawPanel* panel) {
        GoLuckyDraw* draw = Draw(panel);
        lumo::Vec3 at = draw->transparentBox->transform()->LocalPosition();
        int best = -1;
        float bestDist = 1e9f;
        for (size_t i = 0; i < draw->boxList.size(); ++i) {
            lumo::Vec3 box = draw->boxList[i]->LocalPosition();
            // The box's centre is lowered by the same drop as the highlight's rest, so a highlight
            // at rest on a box measures a distance of 0 to it.
            float d = std::hypot(at.x - box.x, at.y - (box.y - GoLuckyDraw::kDropBelowBox));
            if (d < bestDist) bestDist = d, best = int(i);
        }
        return best;
    }
    // Runs until the draw stops; the boxes the highlight passed, in order, and the time.
    std::vector<int> RunDraw(DrawPanel* panel, double* seconds = nullptr) {
        std::vector<int> path;
        double t = 0;
        // The 10 s cap ends the loop if the draw never stops. The longest run, from box 0 to box
        // 7, is 32 steps, well under 4 s.
        while (Draw(panel)->isRotate && t < 10) {
            Frames(1);
            t += kFrame;
            int box = HighlightBox(panel);
            // Many frames fall on the same box, so a box is noted only when it differs from the
            // last one noted.
            if (path.empty() || path.back() != box) path.push_back(box);
        }
        if (seconds) *seconds = t;
        return path;
    }
    // The boxes a run should pass: from the starting box to the end of the row, two full rounds,
    // then from box 0 to the drawn one. From 2 to 1 that is 6 + 16 + 2 = 24 boxes.
    static std::vector<int> ExpectedPath(int from, int drawn) {
        std::vector<int> path;
        auto step = [&](int box) {
            if (path.empty() || path.back() != box) path.push_back(box);
        };
        for (int i = from; i < 8; ++i) step(i);
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < 8; ++i) step(i);
        for (int i = 0; i <= drawn; ++i) step(i);
        return path;
    }
};

TEST_F(DrawPanelTest, WithNoChancesOnlyTheVideoHelpsAndAWatchedOneGivesFiveEvenIfThePanelWasClosed) {
    DrawPanel* panel = OpenDraw();
    EXPECT_EQ(panel->numTxt->text, "X0");
    EXPECT_FALSE(panel->drawBtn->interactable);
    EXPECT_TRUE(Active("DrawPanel/getCountBtn"));

    Click("DrawPanel/getCountBtn");
    EXPECT_EQ(Sent("TestADShowVideo", "GetDrawCount"), 1);
    Video(false);
    EXPECT_EQ(Sent("ADShowAlert", "Failed to get draw count!"), 1);
    // A failed video must not even create the key, so a stored 0 would fail here too.
    EXPECT_FALSE(lumo::Prefs::HasKey(kChances));
    EXPECT_EQ(panel->numTxt->text, "X0");

    Click("DrawPanel/getCountBtn");
    Video(true);
    EXPECT_EQ(lumo::Prefs::GetInt(kChances), 5);
    EXPECT_EQ(panel->numTxt->text, "X5");
    EXPECT_TRUE(panel->drawBtn->interactable);
    EXPECT_FALSE(Active("DrawPanel/getCountBtn"));
    EXPECT_EQ(Sent("ADShowAlert", "Successfully obtained 5 chances of winning the lottery!"), 1);

    // Closed while the video plays: the chances still come, and a panel opened again
    // meanwhile shows them.
    panel->AddDrawCount();
    ui().HidePanel<DrawPanel>();
    RunFor(1.2);
    ASSERT_FALSE(IsOpen("DrawPanel"));
    Video(true);
    EXPECT_EQ(lumo::Prefs::GetInt(kChances), 10);
    panel = OpenDraw();
    // Called directly because the button that asks for a video is hidden while there are chances
    // left.
    panel->AddDrawCount();
    ui().HidePanel<DrawPanel>();
    RunFor(1.2);
    panel = OpenDraw();
    Video(true);
    // 10 stored plus 5 from the video: the panel opened after the request shows the new total,
    // though an earlier one asked for it.
    EXPECT_EQ(panel->numTxt->text, "X15");
}

TEST_F(DrawPanelTest, TheHighlightRunsRoundTwiceAndStopsOnTheDrawnBoxWhichPays) {
    MainPanel* main = Menu();
    profile().SetCoins(0);
    lumo::Prefs::SetInt(kChances, 3);
    lumo::Random::Seed(7);
    DrawPanel* panel = OpenDraw();
    EXPECT_EQ(panel->numTxt->text, "X3");
    EXPECT_FALSE(Active("DrawPanel/goLuckyDraw/transparentBox"));

    int from = 0;
    for (int draw = 0; draw < 3; ++draw) {
        SCOPED_TRACE(draw);
        // Read before the press, because the prize is credited when the run starts and not when it
        // stops.
        int brawns = profile().Brawns(), coins = profile().Coins();
        Click("DrawPanel/drawBtn");
        ASSERT_TRUE(Draw(panel)->isRotate);
        EXPECT_TRUE(Active("DrawPanel/goLuckyDraw/transparentBox"));
        int drawn = Drawn(panel);
        // The box number is used below to look up the prize, whose result is dereferenced, so -1
        // must end the test here.
        ASSERT_GE(drawn, 0);
        // The chance is spent at once.
        EXPECT_EQ(lumo::Prefs::GetInt(kChances), 2 - draw);
        EXPECT_EQ(panel->numTxt->text, "X" + std::to_string(2 - draw));

        double seconds = 0;
        std::vector<int> path = RunDraw(panel, &seconds);
        EXPECT_EQ(path, ExpectedPath(from, drawn));
        // Every step is a 0.1 s move during a 0.1 s wait of game time.
        int steps = (8 - from) + 16 + drawn + 1;
        // From box 0 to box 2 there are 8 + 16 + 3 = 27 steps, so the run takes more than 2.65 s.
        EXPECT_GT(seconds, steps * 0.1 - 0.05);
        // Each wait may overshoot by up to one frame of 1/60 s; for 27 steps the limit is 3.2 s.
        EXPECT_LT(seconds, steps * (0.1 + 1.0 / 60) + 0.05);
        EXPECT_EQ(Draw(panel)->index, drawn);

        rewards::DrawPrize prize = *rewards::DrawPrizeOf(drawn);
        EXPECT_EQ(profile().Brawns(), brawns + prize.brawns);
        EXPECT_EQ(profile().Coins(), coins + prize.coins);
        auto* tips = dynamic_cast<TipsPanel*>(ui().Find("TipsPanel"));
        ASSERT_NE(tips, nullptr);
        // Closes the notice, so the next round's press reaches the draw panel and its lookup finds
        // a new notice.
        Confirm();
        EXPECT_EQ(main->coins->text, std::to_string(profile().Coins()));
        // The highlight stays where it stopped, so the next run starts from that box and has fewer
        // steps before its full rounds.
        from = drawn;
    }
    EXPECT_FALSE(panel->drawBtn->interactable);
    EXPECT_TRUE(Active("DrawPanel/getCountBtn"));
}

TEST_F(DrawPanelTest, ASecondPressDuringTheRunDoesNothingAndClosingDoesNotGiveTheChanceBack) {
    MainPanel* main = Menu();
    lumo::Prefs::SetInt(kChances, 2);
    lumo::Random::Seed(2);  // box 0: 10 brawns
    DrawPanel* panel = OpenDraw();
    lumo::LogCapture log;
    Click("DrawPanel/drawBtn");
    int drawn = Drawn(panel);
    lumo::Transform* chosen = Draw(panel)->chooseBox.Get();
    // Taken after the press, so the prize is already in; equal values at the end show that closing
    // neither takes it back nor pays it twice.
    int coins = profile().Coins(), brawns = profile().Brawns();
    RunFor(0.5);
    Click("DrawPanel/drawBtn");
    EXPECT_EQ(log.Count("开始抽奖"), 1);
    EXPECT_EQ(Draw(panel)->chooseBox.Get(), chosen);
    EXPECT_EQ(lumo::Prefs::GetInt(kChances), 1);

    // Closed mid-run: the chance stays spent, the prize stays the player's, no notice.
    Click("DrawPanel/closeBtn");
    // Longer than the run to box 0, 25 steps or about 3 s, so a notice from a run that went on
    // after the close would have shown by now.
    RunFor(5.0);
    EXPECT_FALSE(IsOpen("DrawPanel"));
    EXPECT_FALSE(IsOpen("TipsPanel"));
    EXPECT_EQ(lumo::Prefs::GetInt(kChances), 1);
    EXPECT_EQ(profile().Coins(), coins);
    EXPECT_EQ(profile().Brawns(), brawns);
    ASSERT_EQ(drawn, 0);
    EXPECT_EQ(brawns, 20) << "paid at the start";
    EXPECT_EQ(main->brawns->text, "20/10");  // the menu follows the close
    OpenDraw();
    EXPECT_EQ(TextAt("DrawPanel/numTxt")->text, "X1");
}

// The spent chance and the prize reach the store together: a kill at any save leaves both
// or neither.
TEST_F(DrawPanelTest, TheChanceAndThePrizeSurviveAKillTogether) {
    int drawn = -1;
    // The first function rebuilds the same start for each replay, the second does the press, and
    // the third checks what the store holds after the first `kept` of `total` saves.
    lumo::test::KillAtEachSave(
        [&] {
            if (IsOpen("DrawPanel")) ui().DestroyPanel("DrawPanel");
            Frames(1);
            // The manager outlives a replay, so it is reset before the profile is set up again;
            // otherwise state from the replay before could carry over.
            BrawnManager::ResetInstanceForTests();
            Profile(10, 1);
            lumo::Prefs::SetInt("TestCoins", 0);
            lumo::Prefs::SetInt(kChances, 4);
            lumo::Prefs::Save();
            lumo::Random::Seed(3);
            OpenDraw();
        },
        [&] {
            Click("DrawPanel/drawBtn");
            // Noted during the replay, since the check needs to know which prize to look for.
            drawn = Drawn(ui().GetPanel<DrawPanel>());
        },
        [&](int kept, int total) {
            rewards::DrawPrize prize = *rewards::DrawPrizeOf(drawn);
            // Read from the store, not the profile, against the start of 0 coins and 10 brawns.
            // All parts of the prize must be there to count as paid.
            bool paid = lumo::Prefs::GetInt("TestCoins") == prize.coins && lumo::Prefs::GetInt("TestBrawns") == 10 + prize.brawns &&
                        (prize.vehicleKey.empty() || lumo::Prefs::GetInt(prize.vehicleKey) == 1);
            bool spent = lumo::Prefs::GetInt(kChances) == 3;
            EXPECT_EQ(paid, spent) << kept << "/" << total;
            // Only the full set of saves may show the draw; after a kill before the last one, the
            // chance is still there and nothing is paid.
            EXPECT_EQ(spent, kept == total) << kept << "/" << total;
        });
}

// Calls the payout directly for each box, without a run, so the rare vehicle boxes are covered
// without hunting for a seed.
TEST_F(DrawPanelTest, EachBoxPaysItsPrizeAndShowsItsNotice) {
    struct Case {
        int box;
        int coins, brawns;
        const char* key;
        const char* shown;
        int picture;  // itemSprite index, or -1 for the coin / brawn picture
    };
    const Case cases[] = {
        {0, 0, 10, "", "10", -1},
        {1, 600, 0, "", "600", -1},
        {2, 0, 20, "", "20", -1},
        {3, 1000, 0, "", "1000", -1},
        {4, 0, 0, "ItemTrailer3", "Car Carrier", 0},
        {5, 0, 0, "ItemTruck3", "Orange Truck", 1},
        {6, 0, 0, "ItemTrailer4", "Cargo Trailer", 2},
        {7, 0, 0, "ItemTrailer5", "Food Trailer", 3},
    };
    DrawPanel* panel = OpenDraw();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // Both balances start at 0 for each box, so what they hold afterwards is exactly that
        // box's prize.
        profile().SetCoins(0);
        profile().SetBrawns(0);
        panel->GetRewardDraw(c.box);
        EXPECT_EQ(profile().Coins(), c.coins);
        EXPECT_EQ(profile().Brawns(), c.brawns);
        if (*c.key) {
            EXPECT_EQ(lumo::Prefs::GetInt(c.key), 1);
        }
        auto* tips = dynamic_cast<TipsPanel*>(ui().Find("TipsPanel"));
        ASSERT_NE(tips, nullptr);
        EXPECT_EQ(tips->countText->text, c.shown);
        // Vehicles take their picture from the panel's own list; otherwise the notice's second
        // sprite stands for brawns and its first for coins.
        auto shown = c.picture >= 0 ? panel->itemSprite[size_t(c.picture)] : tips->sprites[c.brawns > 0 ? 1 : 0];
        EXPECT_EQ(tips->image->sprite, shown);
        Confirm();
    }
    lumo::LogCapture log;
    // One past the last box: it is logged and no notice opens.
    panel->GetRewardDraw(8);
    EXPECT_TRUE(log.Contains("抽奖格子超出范围"));
    EXPECT_FALSE(IsOpen("TipsPanel"));
}

TEST_F(DrawPanelTest, BoxesComeUpByTheirWeights) {
    std::vector<int> weights = rewards::ParseWeights(rewards::kDrawWeights);
    ASSERT_EQ(weights, (std::vector<int>{30, 30, 26, 10, 1, 1, 1, 1}));
    // Every roll 1..100 once: exactly the weights (the roll of 100 passes no sum and is box 0).
    int exact[8] = {};
    for (int r = 1; r <= 100; ++r) ++exact[rewards::BoxForRoll(weights, r)];
    EXPECT_EQ(std::vector<int>(exact, exact + 8), weights);
    EXPECT_EQ(rewards::BoxForRoll(weights, 100), 0);
    EXPECT_EQ(rewards::BoxForRoll(weights, 99), 7);
    // A roll must be below the running sum, so box 0 takes 1 to 29 and box 1 starts at 30. With
    // the roll of 100 added, box 0 still has its 30 rolls.
    EXPECT_EQ(rewards::BoxForRoll(weights, 29), 0);
    EXPECT_EQ(rewards::BoxForRoll(weights, 30), 1);

    // Over many seeded draws, within four standard deviations of each weight.
    lumo::Random::Seed(11);
    const int draws = 100000;
    int counts[8] = {};
    for (int i = 0; i < draws; ++i) ++counts[GoLuckyDraw::RandomNum(weights, rewards::kDrawWeightTotal)];
    for (int box = 0; box < 8; ++box) {
        double p = weights[size_t(box)] / 100.0;
        double sd = std::sqrt(draws * p * (1 - p));
        // For a weight of 30 this allows about 580 either side of 30000; for a weight of 1, about
        // 126 either side of 1000.
        EXPECT_NEAR(counts[box], draws * p, 4 * sd) << box;
    }
    // With no weights every box is as likely.
    int uniform[8] = {};
    for (int i = 0; i < 8000; ++i) ++uniform[GoLuckyDraw::RandomNum({}, 100)];
    // 8000 draws over 8 boxes give 1000 each with a variance of 1000 * 7/8 = 875, so the limit is
    // about 118 either way.
    for (int box = 0; box < 8; ++box) EXPECT_NEAR(uniform[box], 1000, 4 * std::sqrt(1000 * 0.875)) << box;
}

}  // namespace
}  // namespace rewards_test
