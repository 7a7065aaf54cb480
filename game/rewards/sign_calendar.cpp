/*
 * Computes the sign-in calendar's coins, slot marks and cell looks, and converts its start date to
 * text and back. The functions keep no state: records come in by value or const reference and
 * results are returned.
 */
#include "game/rewards/sign_calendar.h"

#include <cstdio>

namespace rewards {

int SignCoins(int slot) {
    switch (slot) {
        case 1: return 400;
        case 2: return 600;
        case 3: return 700;
        case 4: return 900;
        case 5: return 1000;
        case 6: return 5000;
        default: return 200;
    }
}

SignRecords MarkAhead(SignRecords records, int diffDay) {
    // With diffDay 2, unsigned slots 3 to 6 become ahead and slots 0 to 2 keep their state.
    for (int i = 0; i < kSignDays; ++i)
        if (i > diffDay && records[size_t(i)] != kSlotSigned) records[size_t(i)] = kSlotAhead;
    return records;
}

std::optional<CellLook> LookOf(int state, bool isToday) {
    // The order decides: signed wins over today, and today wins over ahead.
    if (state == kSlotSigned) return CellLook{false, false, true};
    if (isToday) return CellLook{false, true, false};
    if (state == kSlotAhead) return CellLook{true, false, false};
    return std::nullopt;
}

int CountUnsigned(const SignRecords& records) {
    int n = 0;
    for (int s : records) n += s == kSlotUnsigned;
    return n;
}

std::string ShortDateText(const lumo::DateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d/%d/%d", t.year, t.month, t.day);
    return buf;
}

std::optional<lumo::DateTime> ParseShortDate(const std::string& text) {
    int parts[3] = {0, 0, 0};
    int part = 0, digits = 0;
    for (char c : text) {
        if (c == '/') {
            // Refuses an empty part, and a third slash before part could index past the array.
            if (digits == 0 || ++part > 2) return std::nullopt;
            digits = 0;
        } else if (c >= '0' && c <= '9') {
            // At most four digits keep a part within 9999, so the int cannot overflow.
            if (++digits > 4) return std::nullopt;
            parts[part] = parts[part] * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    if (part != 2 || digits == 0) return std::nullopt;
    lumo::DateTime d;
    d.year = parts[0];
    d.month = parts[1];
    d.day = parts[2];
    // The month is checked first, so DaysInMonth only gets 1 to 12.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > lumo::DaysInMonth(d.year, d.month))
        return std::nullopt;
    return d;
}

}  // namespace rewards
