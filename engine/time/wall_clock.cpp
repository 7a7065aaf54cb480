/*
 * Converts between calendar dates and seconds since 1970-01-01 and supplies the current local
 * time. DateTime goes through a day count both ways, DaysFromCivil in one direction and
 * CivilFromDays in the other, with no time zone applied. WallClock gives the system's local time
 * until Set or Advance switches it to a manual clock, which is a base value plus the unscaled time
 * passed since that base was taken. The manual state is global and unlocked.
 */
#include "engine/time/wall_clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "engine/time/game_time.h"

namespace lumo {

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeapYear(y) ? 29 : d[m - 1];
}

// Howard Hinnant's days-from-civil: proleptic Gregorian calendar.
int64_t DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, so the leap day falls at the end and needs no special case;
    // January and February belong to the year before.
    y -= m <= 2;
    // Rounds down for negative years too: year -1 gives era -1, where plain division would give 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = unsigned((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01, era is 4 and doe is 135080, which add
    // up to 719468, so the result is 0.
    return era * 146097 + int64_t(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // The corrections take out the leap days before dividing by 365. On the last day of an era,
    // 146096, they give 145999 / 365 = 399; without the last term it would be 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yy + (m <= 2));
}

double DateTime::ToSeconds() const {
    return double(DaysFromCivil(year, month, day)) * 86400.0 + hour * 3600.0 + minute * 60.0 + second + fraction;
}

bool DateTime::InFourDigitYears(double seconds) {
    static const double kFirst = DateTime{1, 1, 1}.ToSeconds();
    static const double kLast = DateTime{9999, 12, 31, 23, 59, 59}.ToSeconds();
    // The last partial second, after 23:59:59, counts as outside, and so does NaN.
    return seconds >= kFirst && seconds <= kLast;
}

DateTime DateTime::FromSeconds(double s) {
    double whole = std::floor(s);
    int64_t secs = int64_t(whole);
    // Rounds down like the floor above, so rem stays within 0 to 86399. For -0.5, secs and days
    // are both -1 and rem is 86399: 1969-12-31 23:59:59 with fraction 0.5.
    int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    int64_t rem = secs - days * 86400;
    DateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = int(rem / 3600);
    t.minute = int(rem % 3600 / 60);
    t.second = int(rem % 60);
    t.fraction = s - whole;
    return t;
}

std::string DateTime::ToString() const {
    // At least four year digits, more past 9999 and a sign before the year 1: Parse reads
    // back every year an int holds, so a stored date never turns unreadable.
    char buf[48];
    const int64_t y = year;
    // The sign is printed apart from the padded digits, so year -5 becomes -0005 and keeps the
    // four digits Parse needs. The fraction is not written.
    std::snprintf(buf, sizeof buf, "%s%04lld-%02d-%02d %02d:%02d:%02d", y < 0 ? "-" : "", (long long)(y < 0 ? -y : y),
                  month, day, hour, minute, second);
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // "YYYY-MM-DD HH:MM:SS": the year has four or more digits and may carry a minus sign.
    size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) at = 1;
    size_t digits = 0;
    while (at + digits < text.size() && text[at + digits] >= '0' && text[at + digits] <= '9') ++digits;
    if (digits < 4 || digits > 10) return std::nullopt;
    int64_t year = 0;
    for (size_t i = at; i < at + digits; ++i) year = year * 10 + (text[i] - '0');
    if (negative) year = -year;
    if (year > std::numeric_limits<int>::max() || year < std::numeric_limits<int>::min()) return std::nullopt;

    // The rest is fixed: "-MM-DD HH:MM:SS".
    std::string_view rest = text.substr(at + digits);
    if (rest.size() != 15 || rest[0] != '-' || rest[3] != '-' || rest[6] != ' ' || rest[9] != ':' || rest[12] != ':')
        return std::nullopt;
    auto num = [&](size_t from, int& out) {
        if (rest[from] < '0' || rest[from] > '9' || rest[from + 1] < '0' || rest[from + 1] > '9') return false;
        out = (rest[from] - '0') * 10 + (rest[from + 1] - '0');
        return true;
    };
    DateTime t;
    t.year = int(year);
    if (!num(1, t.month) || !num(4, t.day) || !num(7, t.hour) || !num(10, t.minute) || !num(13, t.second))
        return std::nullopt;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

int DateTime::DayOfWeek() const {
    int64_t d = DaysFromCivil(year, month, day);  // 1970-01-01 was a Thursday
    // d % 7 can be negative, so 7 is added first; the 4 makes day 0 a Thursday, with Sunday as 0.
    return int(((d % 7) + 7 + 4) % 7);
}

int DateTime::DayOfYear() const { return int(DaysFromCivil(year, month, day) - DaysFromCivil(year, 1, 1)) + 1; }

namespace {
bool g_manual = false;
double g_base = 0;       // naive local seconds at g_realAtBase
double g_realAtBase = 0;

double SystemNaiveLocal() {
    auto now = std::chrono::system_clock::now();
    double since = std::chrono::duration<double>(now.time_since_epoch()).count();
    std::time_t tt = std::time_t(since);
    std::tm lt{};
    localtime_r(&tt, &lt);
    DateTime d{lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec, since - std::floor(since)};
    return d.ToSeconds();
}
}  // namespace

DateTime WallClock::Now() {
    if (!g_manual) return DateTime::FromSeconds(SystemNaiveLocal());
    // A real time below the stored one would make the difference negative and show a time before
    // g_base.
    if (Time::UnscaledTime() < g_realAtBase) g_realAtBase = Time::UnscaledTime();  // engine was reset
    return DateTime::FromSeconds(g_base + (Time::UnscaledTime() - g_realAtBase));
}

void WallClock::Set(const DateTime& t) {
    g_manual = true;
    g_base = t.ToSeconds();
    g_realAtBase = Time::UnscaledTime();
}

void WallClock::Advance(double seconds) {
    if (!g_manual) Set(Now());
    g_base += seconds;
}

// Engine reset: real time restarts at 0; a manual clock carries on from where it was
// instead of jumping back.
void RebaseManualClock() {
    if (!g_manual) return;
    // The time passed so far is folded into g_base before g_realAtBase is cleared; in the other
    // order, real time from before Set would be counted too.
    g_base = WallClock::NowSeconds();
    g_realAtBase = 0;
}

void WallClock::UseSystem() { g_manual = false; }
bool WallClock::IsManual() { return g_manual; }

}  // namespace lumo
