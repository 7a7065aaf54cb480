#pragma once
// The maths of the seven-day sign-in calendar, apart from its panel: coins per day, how a
// refresh marks the slots, which look a day cell shows, and the stored start date.
//
// Slot states as stored under "CheckInRecord0".."CheckInRecord6":
//   0  not signed, never seen ahead of today
//   1  not signed; it lay after today when the records were last refreshed
//   2  signed
// The calendar starts on the day of the first free sign-in and runs once: nothing ever
// clears a slot, the count or the start date. Days count by calendar date in local time,
// so a sign-in at 23:59 and one at 00:01 fall on two days.
#include <array>
#include <optional>
#include <string>

#include "engine/time/wall_clock.h"

namespace rewards {

constexpr int kSignDays = 7;
using SignRecords = std::array<int, kSignDays>;

constexpr int kSlotUnsigned = 0;
constexpr int kSlotAhead = 1;
constexpr int kSlotSigned = 2;

// Coins of slot 0..6: 200, 400, 600, 700, 900, 1000, 5000; every other slot number 200.
int SignCoins(int slot);

// Marks every unsigned slot after today (index > diffDay) as ahead; signed slots and slots
// up to today keep their state.
SignRecords MarkAhead(SignRecords records, int diffDay);

// The look of one day cell: which of its three state children (3, 4, 5) show. Nothing when
// the cell keeps whatever it shows (an unsigned slot that is neither today nor ahead).
struct CellLook {
    bool other = false;   // child 3: any other unsigned day (missed or still to come)
    bool today = false;   // child 4: today's unsigned day
    bool signed_ = false; // child 5: a signed day
};
std::optional<CellLook> LookOf(int state, bool isToday);

// How many slots are in state 0.
int CountUnsigned(const SignRecords& records);

// The start date as stored under "checkDay": the short date "2026/1/5" (no time of day).
std::string ShortDateText(const lumo::DateTime& t);
// Parses ShortDateText's form back (also with leading zeros); nothing for anything else.
std::optional<lumo::DateTime> ParseShortDate(const std::string& text);

}  // namespace rewards
