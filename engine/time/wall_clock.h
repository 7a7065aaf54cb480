#pragma once
// Local wall-clock time to the second. The source is injectable: tests and scripts set a
// fixed start that then advances with the engine's real time, so runs are reproducible.
// Times are "naive local" seconds: local calendar fields counted from 1970-01-01 00:00:00,
// with no time zone attached, which is all the game's calendar maths needs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumo {

struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    double fraction = 0.0;  // sub-second part, 0..1

    // Seconds since 1970-01-01 00:00:00 of the same naive local calendar.
    double ToSeconds() const;
    static DateTime FromSeconds(double seconds);
    // "YYYY-MM-DD HH:MM:SS", independent of locale; years past 9999 take more digits and
    // years before 1 a minus sign, and Parse reads every text ToString writes.
    std::string ToString() const;
    static std::optional<DateTime> Parse(std::string_view text);
    // Whether the seconds fall in the years 0001 to 9999, the years the store's dates spell
    // in four digits; beyond them a date no longer reads back, and far beyond them the
    // seconds no longer convert to a date at all.
    static bool InFourDigitYears(double seconds);

    int DayOfWeek() const;     // 0 = Sunday
    int DayOfYear() const;     // 1..366
    DateTime Date() const { return {year, month, day, 0, 0, 0, 0.0}; }
    bool operator==(const DateTime&) const = default;
};

int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(int64_t days, int& year, int& month, int& day);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

class WallClock {
public:
    static DateTime Now();
    static double NowSeconds() { return Now().ToSeconds(); }
    // Fixes the clock at t; it then advances with the engine's real time.
    static void Set(const DateTime& t);
    static void Advance(double seconds);
    // Back to the system clock.
    static void UseSystem();
    static bool IsManual();
};

}  // namespace lumo
