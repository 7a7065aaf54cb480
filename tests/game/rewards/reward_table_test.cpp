/*
 * Checks the fixed list of eight prizes and that granting one by its id pays coins or brawns into
 * the player's profile, while an id outside 1 to 8 gives nothing.
 */
#include "game/rewards/reward_table.h"

#include <gtest/gtest.h>

#include "game/shell/brawn_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

using rewards::PrizeKind;

TEST(RewardTable, EightPrizesAlternateCoinsAndBrawns) {
    struct Case { int id; PrizeKind kind; int amount; int tips; const char* text; };
    const Case cases[] = {
        {1, PrizeKind::Coins, 100, 1, "奖励100金币"}, {2, PrizeKind::Brawns, 1, 2, "奖励1体力"},
        {3, PrizeKind::Coins, 200, 1, "奖励200金币"}, {4, PrizeKind::Brawns, 2, 2, "奖励2体力"},
        {5, PrizeKind::Coins, 300, 1, "奖励300金币"}, {6, PrizeKind::Brawns, 3, 2, "奖励3体力"},
        {7, PrizeKind::Coins, 400, 1, "奖励400金币"}, {8, PrizeKind::Brawns, 4, 2, "奖励4体力"},
    };
    for (const Case& c : cases) {
        auto prize = rewards::PrizeById(c.id);
        ASSERT_TRUE(prize) << c.id;
        EXPECT_EQ(prize->kind, c.kind) << c.id;
        EXPECT_EQ(prize->amount, c.amount) << c.id;
        EXPECT_EQ(prize->tipsType, c.tips) << c.id;
        EXPECT_EQ(prize->text, c.text) << c.id;
    }
    // 0 and 9 sit just outside the valid ids 1 to 8, and -1 covers a negative id.
    for (int id : {0, -1, 9}) EXPECT_FALSE(rewards::PrizeById(id)) << id;
}

class GrantPrizeTest : public lumo::test::EngineTest {};

TEST_F(GrantPrizeTest, GrantsGoToTheProfileAndABadIdGrantsNothing) {
    BrawnManager& bm = BrawnManager::Instance();
    bm.SetCoins(50);
    bm.SetBrawns(3);
    lumo::LogCapture log;
    EXPECT_TRUE(rewards::GrantPrize(7));
    EXPECT_TRUE(rewards::GrantPrize(8));
    // Prize 7 pays 400 coins, 50 + 400 = 450, and prize 8 pays 4 brawns, 3 + 4 = 7. The refused id
    // 9 must leave both sums as they are.
    EXPECT_EQ(bm.Coins(), 450);
    EXPECT_EQ(bm.Brawns(), 7);
    EXPECT_TRUE(log.Contains("奖励400金币"));
    EXPECT_TRUE(log.Contains("奖励4体力"));
    EXPECT_FALSE(rewards::GrantPrize(9));
    EXPECT_EQ(bm.Coins(), 450);
    EXPECT_EQ(bm.Brawns(), 7);
}

}  // namespace
