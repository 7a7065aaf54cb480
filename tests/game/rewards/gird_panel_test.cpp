/*
 * Plays the nine-box prize grid from a new profile to an empty grid. Two draws are free and the
 * rest are paid for with a video whose answer the test supplies. Since a draw picks its box at
 * random, the tests read the won boxes back from the store and work out the expected coins, brawns
 * and covers from them. The records outlive the panel, and closing it, reopening it or starting a
 * new run must not bring back a box or a free draw.
 */
#include "game/rewards/gird_panel.h"

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include "tests/game/rewards/rewards_fixture.h"

namespace rewards_test {
namespace {

// Looks at a box from two sides: its cover on the screen and its record in the store. A test that
// compares the two catches a panel that grants without uncovering, or the reverse.
class GirdPanelTest : public RewardTest {
protected:
    GirdPanel* OpenGrid() { return Open<GirdPanel>(); }
    bool Covered(int id) { return Active("GirdPanel/Items" + std::to_string(id) + "/box"); }
    int CoversShown() {
        int n = 0;
        for (int id = 0; id < rewards::kGirdBoxes; ++id) n += Covered(id);
        return n;
    }
    // Reads the store and not the panel, so it also works while the panel is closed.
    std::set<int> Won() {
        std::set<int> won;
        for (int id = 0; id < rewards::kGirdBoxes; ++id)
            if (lumo::Prefs::GetInt(rewards::GirdKey(id)) == 1) won.insert(id);
        return won;
    }
    bool OnlyVideoButton() { return Active("GirdPanel/openBtn") && !Active("GirdPanel/freeBtn"); }
    // Waits out the closing so that a following OpenGrid starts with the panel gone. The ASSERT
    // returns from this helper alone; the calling test runs on.
    void Close() {
        Click("GirdPanel/closeBtn");
        RunFor(1.2);
        ASSERT_FALSE(IsOpen("GirdPanel"));
    }
};

TEST_F(GirdPanelTest, AFreshProfileGetsTwoFreeBoxesThenOnlyTheVideoEvenInANewRun) {
    // The process id in the name keeps test processes running side by side out of each other's
    // store.
    auto dir = std::filesystem::temp_directory_path() / ("lumo_gird_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    lumo::Prefs::Open(dir.string());
    Profile(10, 1);
    MainPanel* main = Menu();
    // Starting from 0, the coins at the end are exactly the sum of the prizes won.
    profile().SetCoins(0);
    GirdPanel* panel = OpenGrid();
    EXPECT_EQ(CoversShown(), 9);
    EXPECT_TRUE(Active("GirdPanel/freeBtn"));
    EXPECT_FALSE(Active("GirdPanel/openBtn"));

    for (int draw = 1; draw <= 2; ++draw) {
        SCOPED_TRACE(draw);
        Click("GirdPanel/freeBtn");
        ASSERT_EQ(Won().size(), size_t(draw));
        EXPECT_EQ(CoversShown(), 9 - draw);
        // dwIds holds the boxes still to be drawn, so it shrinks in step with the covers: 8 after
        // the first draw, 7 after the second.
        EXPECT_EQ(panel->dwIds.size(), size_t(9 - draw));
        Confirm();
    }
    EXPECT_TRUE(OnlyVideoButton());
    EXPECT_EQ(Sent("TestADShowVideo", "GirdDraw"), 0);
    int coins = 0, brawns = 10;
    // A prize of type 2 adds to brawns, the others to coins. Winning boxes 7 and 8, for example,
    // would give 10 + 4 = 14 brawns and 2000 coins.
    for (int id : Won()) (rewards::GirdPrizeOf(id)->type == 2 ? brawns : coins) += rewards::GirdPrizeOf(id)->amount;
    EXPECT_EQ(profile().Coins(), coins);
    EXPECT_EQ(profile().Brawns(), brawns);
    EXPECT_EQ(main->coins->text, std::to_string(coins));

    // Opened again, and in a new run from the store's file: the two stay open, no free box.
    std::set<int> won = Won();
    Close();
    OpenGrid();
    EXPECT_TRUE(OnlyVideoButton());
    Close();
    // Opening the same directory again reads the values back from the file, and dropping the
    // profile object makes it start from them too, as a new run would.
    lumo::Prefs::Open(dir.string());
    BrawnManager::ResetInstanceForTests();
    OpenGrid();
    EXPECT_TRUE(OnlyVideoButton());
    // A box must be covered exactly when it has no record, so the same two boxes are open and not
    // merely the same number.
    for (int id = 0; id < rewards::kGirdBoxes; ++id) EXPECT_EQ(Covered(id), !won.count(id)) << id;
    EXPECT_EQ(profile().Coins(), coins);
    lumo::Prefs::Clear();
    std::filesystem::remove_all(dir);
}

// The number of free draws left follows from the records. A count kept in the panel would start
// over at two here.
TEST_F(GirdPanelTest, APanelOpenedAfterOneFreeBoxOffersOneMoreNotTwo) {
    OpenGrid();
    Click("GirdPanel/freeBtn");
    Confirm();
    Close();
    OpenGrid();
    EXPECT_TRUE(Active("GirdPanel/freeBtn"));
    Click("GirdPanel/freeBtn");
    Confirm();
    EXPECT_EQ(Won().size(), 2u);
    EXPECT_TRUE(OnlyVideoButton());
}

TEST_F(GirdPanelTest, NineDrawsEmptyTheGridEachBoxOnceThenOnlyTheCompletionMessage) {
    profile().SetCoins(0);
    profile().SetBrawns(0);
    lumo::Random::Seed(5);
    GirdPanel* panel = OpenGrid();
    std::multiset<int> opened;
    // Notes the box that the last draw added. A draw that hit an opened box would add no record,
    // leaving one id out of the final list; in the video loop the size check stops the test at
    // that draw.
    auto note = [&](const std::set<int>& before) {
        for (int id : Won())
            if (!before.count(id)) opened.insert(id);
    };
    for (int i = 0; i < 2; ++i) {
        std::set<int> before = Won();
        Click("GirdPanel/freeBtn");
        note(before);
        Confirm();
    }
    // A failed video changes nothing.
    Click("GirdPanel/openBtn");
    Video(false);
    EXPECT_EQ(Sent("ADShowAlert", "Failed to draw lottery!"), 1);
    EXPECT_EQ(Won().size(), 2u);
    EXPECT_FALSE(IsOpen("TipsPanel"));
    // Two free draws and seven videos make nine, one for each box.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        std::set<int> before = Won();
        Click("GirdPanel/openBtn");
        Video(true);
        note(before);
        ASSERT_EQ(Won().size(), before.size() + 1);
        Confirm();
    }
    EXPECT_EQ(opened, (std::multiset<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // The order of the draws does not matter: all nine prizes together are 3000 coins and 10
    // brawns.
    EXPECT_EQ(profile().Coins(), 100 + 200 + 300 + 400 + 2000);
    EXPECT_EQ(profile().Brawns(), 1 + 2 + 3 + 4);
    EXPECT_EQ(CoversShown(), 0);
    // Every prize picture has scaled in to its own size.
    RunFor(1.1);
    for (const auto& img : panel->imgs) EXPECT_FLOAT_EQ(img->transform()->LocalScale().x, 1.0f) << img->id;

    // Nothing left: both draws only say so, no video is asked for, nothing is granted.
    int videos = Sent("TestADShowVideo", "GirdDraw");
    Click("GirdPanel/openBtn");
    // DrawBox is called directly as well, since the button alone would not show that the draw
    // itself copes with an empty grid. Each of the two sends the message once, hence the count of
    // 2.
    panel->DrawBox();
    EXPECT_EQ(Sent("TestADShowVideo", "GirdDraw"), videos);
    EXPECT_EQ(Sent("ADShowAlert", "Congratulations on receiving all the Nine Palaces rewards!"), 2);
    EXPECT_EQ(profile().Coins(), 3000);
    EXPECT_FALSE(IsOpen("TipsPanel"));
}

TEST_F(GirdPanelTest, AWatchedVideoPaysWhenThePanelWasClosed) {
    // Seven records written beforehand leave boxes 7 and 8 and use up the free draws, so the
    // outcome is one of two known prizes.
    for (int id = 0; id < 7; ++id) lumo::Prefs::SetInt(rewards::GirdKey(id), 1);
    profile().SetCoins(0);
    OpenGrid();
    EXPECT_TRUE(OnlyVideoButton());
    Click("GirdPanel/openBtn");
    // The panel goes between the request and the answer, so the grant cannot depend on the panel
    // still being there.
    Close();
    Video(true);
    EXPECT_EQ(Won().size(), 8u);
    int got = Won().count(7) ? 7 : 8;  // box 7 gives 4 brawns, box 8 2000 coins
    int left = got == 7 ? 8 : 7;
    EXPECT_EQ(profile().Coins(), got == 8 ? 2000 : 0);
    EXPECT_EQ(profile().Brawns(), got == 7 ? 14 : 10);

    // A video answered after the last box went grants nothing.
    OpenGrid();
    Click("GirdPanel/openBtn");
    // The last box is taken while its video is pending, so the grid had a box at the request and
    // has none at the answer.
    lumo::Prefs::SetInt(rewards::GirdKey(left), 1);
    int coins = profile().Coins(), brawns = profile().Brawns();
    Video(true);
    EXPECT_EQ(profile().Coins(), coins);
    EXPECT_EQ(profile().Brawns(), brawns);

}

TEST_F(GirdPanelTest, AWonBoxsPictureScalesInOverASecondEvenWithTheGamePaused) {
    GirdPanel* panel = OpenGrid();
    for (const auto& img : panel->imgs) EXPECT_EQ(img->transform()->LocalScale().x, 0.0f) << img->id;
    // Stops game time. The picture must grow by unscaled time, or it would stay at size 0.
    lumo::Time::SetTimeScale(0);
    panel->DrawBox();
    ASSERT_EQ(Won().size(), 1u);
    lumo::Transform* img = At("GirdPanel/imgs" + std::to_string(*Won().begin()))->transform();
    EXPECT_LT(img->LocalScale().x, 0.1f);
    RunFor(0.5);
    // Half a second into a one-second growth the scale is near the middle; the wide range leaves
    // the shape of the curve open.
    EXPECT_GT(img->LocalScale().x, 0.2f);
    EXPECT_LT(img->LocalScale().x, 0.8f);
    RunFor(0.6);
    EXPECT_FLOAT_EQ(img->LocalScale().x, 1.0f);
    // The time scale is global, so it is put back before the test ends.
    lumo::Time::SetTimeScale(1);
}

// A box's prize and its record reach the store together.
TEST_F(GirdPanelTest, ThePrizeAndTheBoxRecordSurviveAKillTogether) {
    lumo::test::KillAtEachSave(
        [&] {
            if (IsOpen("TipsPanel")) ui().DestroyPanel("TipsPanel");
            if (IsOpen("GirdPanel")) ui().DestroyPanel("GirdPanel");
            Frames(1);
            BrawnManager::ResetInstanceForTests();
            Profile(10, 1);
            lumo::Prefs::SetInt("TestCoins", 0);
            lumo::Prefs::Save();
            OpenGrid();
        },
        [&] { ui().GetPanel<GirdPanel>()->OnDraw(8); },
        [&](int kept, int total) {
            std::string file = std::to_string(lumo::Prefs::GetInt("TestCoins")) + " " +
                               std::to_string(lumo::Prefs::GetInt("GirdBox8"));
            EXPECT_EQ(file, kept < total ? "0 0" : "2000 1");
        });
}

}  // namespace
}  // namespace rewards_test
