// Calendar maths and the injectable wall clock.
#include <gtest/gtest.h>

#include "engine/time/time.h"
#include "tests/support/engine_fixture.h"

namespace lumo {
namespace {

// Weekdays count from Sunday as 0, so day 0, a Thursday, is 4. Days of the year count from 1: 1
// March is 31 + 29 + 1 = 61 in 2024 and 60 in 2023.
TEST(CalendarTest, DaysFromCivilAcrossLeapRules) {
    struct Case { int y, m, d; int64_t days; int weekday, yearDay; };
    // Reference values from an independent calendar implementation.
    const Case cases[] = {
        {1970, 1, 1, 0, 4, 1},          {1969, 12, 31, -1, 3, 365},
        {2000, 2, 28, 11015, 1, 59},    {2000, 2, 29, 11016, 2, 60},   // 2000: divisible by 400, leap
        {2000, 3, 1, 11017, 3, 61},     {1900, 2, 28, -25509, 3, 59},  // 1900: by 100 only, not leap
        {1900, 3, 1, -25508, 4, 60},    {2024, 2, 29, 19782, 4, 60},
        {2024, 3, 1, 19783, 5, 61},     {2023, 3, 1, 19417, 3, 60},
        {2100, 2, 28, 47540, 0, 59},    {2100, 3, 1, 47541, 1, 60},
        {1600, 2, 29, -135081, 2, 60},  {1, 1, 1, -719162, 1, 1},
        {9999, 12, 31, 2932896, 5, 365}, {2026, 1, 1, 20454, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        EXPECT_EQ(DaysFromCivil(c.y, c.m, c.d), c.days);
        int y, m, d;
        CivilFromDays(c.days, y, m, d);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
        DateTime t{c.y, c.m, c.d};
        EXPECT_EQ(t.DayOfWeek(), c.weekday);
        EXPECT_EQ(t.DayOfYear(), c.yearDay);
    }
    // Every day of four centuries maps back to itself, one after the other.
    for (int64_t z = DaysFromCivil(1900, 1, 1); z < DaysFromCivil(2300, 1, 1); ++z) {
        // Since z rises by one each time, a skipped or doubled date would break the round trip.
        // The asserts stop at the first bad day instead of reporting about 146,000 of them.
        int y, m, d;
        CivilFromDays(z, y, m, d);
        ASSERT_EQ(DaysFromCivil(y, m, d), z);
        ASSERT_GE(d, 1);
        ASSERT_LE(d, DaysInMonth(y, m));
    }
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    // A month outside 1 to 12 has no days, which lets a caller reject it with the same check as a
    // bad day.
    EXPECT_EQ(DaysInMonth(2023, 13), 0);
}

TEST(CalendarTest, ParseAndFormatRoundTrip) {
    for (const char* text : {"2026-01-01 12:00:00", "2024-02-29 23:59:59", "1970-01-01 00:00:00",
                             "1969-12-31 23:59:59", "2100-12-31 00:00:01", "0000-01-01 00:00:00",
                             "10000-01-01 00:00:00", "123456-02-29 08:30:00", "-0044-03-15 12:00:00"}) {
        SCOPED_TRACE(text);
        auto t = DateTime::Parse(text);
        ASSERT_TRUE(t.has_value());
        // The text must come back exactly, so years are padded to four digits, grow beyond that
        // when needed, and carry a minus sign in front of the padding, as in -0044.
        EXPECT_EQ(t->ToString(), text);
        EXPECT_EQ(DateTime::FromSeconds(t->ToSeconds()), *t);
    }
    // Near misses: missing or extra characters, wrong separators, fields one past their range, 29
    // February in common years, and a year too large to accept. Parsing has to use up the whole
    // text, so one trailing space is enough to fail.
    for (const char* bad : {"", "2026-01-01", "2026-1-01 12:00:00", "2026-01-01T12:00:00", "2023-02-29 00:00:00",
                            "1900-02-29 00:00:00", "2026-04-31 00:00:00", "2026-13-01 00:00:00",
                            "2026-00-10 00:00:00", "2026-01-01 24:00:00", "2026-01-01 12:60:00",
                            "2026-01-01 12:00:60", "2026-01-01 12:00:0x", "2026-01-01 12:00:00 ", "026-01-01 12:00:00", "-2026",
                            "99999999999-01-01 00:00:00", "--2026-01-01 00:00:00"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DateTime::Parse(bad).has_value());
    }
    DateTime half = DateTime::FromSeconds(DateTime{2026, 5, 6, 7, 8, 9}.ToSeconds() + 0.25);
    EXPECT_EQ(half.ToString(), "2026-05-06 07:08:09");
    EXPECT_DOUBLE_EQ(half.fraction, 0.25);
    // Times before 1970 round down to the earlier second. Half a second before the epoch lies in
    // 23:59:59; cutting towards zero would print 1970-01-01 00:00:00.
    EXPECT_EQ(DateTime::FromSeconds(-0.5).ToString(), "1969-12-31 23:59:59");
}

class WallClockTest : public test::EngineTest {};

TEST_F(WallClockTest, ManualClockAdvancesWithEngineRealTimeNotGameTime) {
    // Two seconds before a leap day, so the 3 seconds run below cross midnight into 29 February.
    WallClock::Set(*DateTime::Parse("2024-02-28 23:59:58"));
    EXPECT_TRUE(WallClock::IsManual());
    Time::SetTimeScale(0);  // a paused game still lives in real time
    RunFor(3.0);
    EXPECT_EQ(WallClock::Now().ToString(), "2024-02-29 00:00:01");
    WallClock::Advance(86400);
    EXPECT_EQ(WallClock::Now().ToString(), "2024-03-01 00:00:01");
    WallClock::Advance(-2 * 86400.0);
    EXPECT_EQ(WallClock::Now().ToString(), "2024-02-28 00:00:01");
}

TEST_F(WallClockTest, ManualClockCarriesOnAcrossEngineReset) {
    WallClock::Set(*DateTime::Parse("2026-03-01 08:00:00"));
    RunFor(10.0);
    // The 10 seconds already run must be folded into the clock, as the engine's own time starts
    // over here.
    Engine::Reset();
    EXPECT_EQ(WallClock::Now().ToString(), "2026-03-01 08:00:10");
    RunFor(5.0);
    EXPECT_EQ(WallClock::Now().ToString(), "2026-03-01 08:00:15");
}

TEST_F(WallClockTest, SystemClockIsLocalCalendarTime) {
    WallClock::UseSystem();
    EXPECT_FALSE(WallClock::IsManual());
    // Taken before the clock is read, so the expected time can only lag behind. The 2 second
    // tolerance covers the dropped fraction and a second ticking over between the two calls.
    std::time_t before = std::time(nullptr);
    DateTime now = WallClock::Now();
    std::tm lt{};
    localtime_r(&before, &lt);
    // The C library counts years from 1900 and months from 0, hence the two offsets.
    DateTime expected{lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec};
    EXPECT_NEAR(now.ToSeconds(), expected.ToSeconds(), 2.0);
}

}  // namespace
}  // namespace lumo
