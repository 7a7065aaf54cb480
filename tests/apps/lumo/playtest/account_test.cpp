// The level account's wording, on the events of a recorded level: a wash that sends the
// car back to the first stop, the win; and a level lost on the clock.
#include "apps/lumo/playtest/account.h"

#include <gtest/gtest.h>

namespace {

using playtest::AccountEvent;
using K = AccountEvent::Kind;

// Builds events by hand and compares the text playtest::AccountLine makes of them with the exact
// wording expected. Event fills in a level 7 of 2 stops and takes the rest from its arguments,
// Account joins the lines into one text, and the test passes a won level and then a lost one
// through both. No level is played, so clock and coins are just what each event carries.
AccountEvent Event(K kind, float timeLeft, int stop = 0, int coins = 700, std::string text = {}, int change = 0) {
    AccountEvent e;
    e.kind = kind;
    e.level = 7;
    e.stops = 2;
    e.stop = stop;
    e.timeLeft = timeLeft;
    e.coins = coins;
    e.text = std::move(text);
    e.coinsChange = change;
    return e;
}

std::string Account(const std::vector<AccountEvent>& events) {
    std::string out;
    for (const AccountEvent& e : events) out += playtest::AccountLine(e) + "\n";
    return out;
}

TEST(LevelAccount, TellsTheStopsTheWashAndTheResultWithTheClock) {
    // The times probe the rounding to one decimal: 755.25 is a tie and goes to the even 755.2,
    // 700.04 becomes 700.0 and 3.06 becomes 3.1. A wash with a change of -500 reads as 500 coins
    // paid, one with 0 as paid for by the game.
    const std::vector<AccountEvent> won = {
        Event(K::LevelStarted, 760),
        Event(K::StopAnnounced, 759, 1, 700, "去市场广场，停进黄色车位。"),
        Event(K::CarDirty, 755.25f),
        Event(K::Washed, 754.4f, 0, 200, {}, -500),
        Event(K::StopAnnounced, 744.4f, 1, 200, "去市场广场，停进黄色车位。"),
        Event(K::StopHandedOver, 700.04f, 1, 200),
        Event(K::Message, 700, 2, 200, "The bus is late."),
        Event(K::StopHandedOver, 650, 2, 200),
        Event(K::StartedOver, 650, 1, 200),
        Event(K::Washed, 640, 0, 500, {}, 0),
        Event(K::Won, 3.06f, 0, 525, {}, -175),
    };
    EXPECT_EQ(Account(won),
              "Level 7: 2 stops, 760 s on the clock, 700 coins\n"
              "   759.0 s left  stop 1 of 2 announced: 去市场广场，停进黄色车位。\n"
              "   755.2 s left  the car is dirty: it needs the wash\n"
              "   754.4 s left  washed for 500 coins (200 left)\n"
              "   744.4 s left  stop 1 of 2 announced: 去市场广场，停进黄色车位。\n"
              "   700.0 s left  stop 1 of 2 handed over\n"
              "   700.0 s left  message: The bus is late.\n"
              "   650.0 s left  stop 2 of 2 handed over\n"
              "   650.0 s left  back to stop 1: the car must be clean to finish\n"
              "   640.0 s left  washed (the game paid for it: too few coins), 500 coins\n"
              "Won level 7 with 3.1 s left; 525 coins (-175)\n");

    AccountEvent one = Event(K::LevelStarted, 90);
    // Event sets 2 stops, so this overrides it to reach the singular "1 stop".
    one.stops = 1;
    EXPECT_EQ(Account({one, Event(K::Lost, -0.5f, 2, 0)}),
              "Level 7: 1 stop, 90 s on the clock, 700 coins\n"
              "Lost level 7 at stop 2 of 2, -0.5 s on the clock; 0 coins\n");
}

}  // namespace
