/*
 * Checks the sign-in calendar's rules without a panel or a store: coins per slot, which days are
 * marked as ahead, how a cell looks, and how the start date is written and read.
 */
#include "game/rewards/sign_calendar.h"

#include <gtest/gtest.h>

namespace {

using namespace rewards;

TEST(SignCalendar, CoinsGrowTowardsTheSeventhDay) {
    const int expected[] = {200, 400, 600, 700, 900, 1000, 5000};
    for (int slot = 0; slot < kSignDays; ++slot) EXPECT_EQ(SignCoins(slot), expected[slot]) << slot;
    // One past the calendar and before it: the base amount.
    EXPECT_EQ(SignCoins(7), 200);
    EXPECT_EQ(SignCoins(-1), 200);
}

TEST(SignCalendar, OnlyUnsignedDaysAfterTodayAreMarkedAhead) {
    SignRecords stored{2, 0, 0, 2, 0, 1, 0};
    // Today is slot 2. Slots 4 and 6 hold 0 and come after it, so they turn to 1; slots 1 and 2
    // keep their 0, and the 2 and 1 in slots 3 and 5 stay.
    EXPECT_EQ(MarkAhead(stored, 2), (SignRecords{2, 0, 0, 2, 1, 1, 1}));
    EXPECT_EQ(MarkAhead(stored, 7), stored);
    EXPECT_EQ(MarkAhead(SignRecords{}, 0), (SignRecords{0, 1, 1, 1, 1, 1, 1}));
}

TEST(SignCalendar, CellLooks) {
    // kept means that LookOf returns no look, which is the case just for state 0 on a day other
    // than today.
    struct Case { int state; bool today; bool kept; bool other, todayLook, signedLook; };
    const Case cases[] = {
        {0, true, false, false, true, false},  {0, false, true, false, false, false},
        {1, true, false, false, true, false},  {1, false, false, true, false, false},
        {2, true, false, false, false, true},  {2, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        auto look = LookOf(c.state, c.today);
        ASSERT_EQ(!look, c.kept) << c.state << c.today;
        if (!look) continue;
        EXPECT_EQ(look->other, c.other) << c.state << c.today;
        EXPECT_EQ(look->today, c.todayLook) << c.state << c.today;
        EXPECT_EQ(look->signed_, c.signedLook) << c.state << c.today;
    }
}

TEST(SignCalendar, StartDateRoundTripsAndDamageIsRefused) {
    lumo::DateTime t{2026, 1, 5, 23, 59, 59};
    EXPECT_EQ(ShortDateText(t), "2026/1/5");
    auto back = ParseShortDate("2026/1/5");
    ASSERT_TRUE(back);
    // The time of day is dropped on the way: 23:59:59 comes back as the bare date.
    EXPECT_EQ(*back, t.Date());
    EXPECT_EQ(ParseShortDate("2024/02/29"), (lumo::DateTime{2024, 2, 29}));
    for (const char* bad : {"", "2026/1", "2026/13/1", "2025/2/29", "2026/1/5/1", "2026-01-05", "2026//5", "x/1/1",
                            "20260/1/1", "2026/1/5 "})
        EXPECT_FALSE(ParseShortDate(bad)) << bad;
}

}  // namespace
