#pragma once
// A readable account of a level as it is played: the level, each stop as it is announced
// and handed over, the wash, the time left, the coins and the result, one line each. It
// reads the game after every frame, the way a spectator watches the screen, and never
// feeds it, so a live run and its replay tell the same account.
//
// The watcher turns what it sees into events; the printer turns events into lines. The two
// are apart so the wording is tested on a recorded sequence without a game.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace playtest {

struct AccountEvent {
    enum class Kind {
        LevelStarted,   // stops: how many; timeLeft: the clock's start
        StopAnnounced,  // stop (from 1) of stops, text: the objective as the game shows it
        Message,        // text: a message of the level's that announces no stop
        StopHandedOver, // stop (from 1) of stops
        StartedOver,    // the sequence goes back to stop 1
        CarDirty,
        Washed,         // coinsChange: what the wash took (negative)
        Won,
        Lost,
    };
    Kind kind = Kind::LevelStarted;
    int level = 0;
    int stop = 0;
    int stops = 0;
    float timeLeft = 0;  // level seconds on the clock when it happened
    int coins = 0;       // the player's coins after it
    int coinsChange = 0;
    std::string text;
};

// The line an event is told with (no newline).
std::string AccountLine(const AccountEvent& e);

// Reads the game after a frame; appends what changed since the last frame.
class AccountWatcher {
public:
    void AfterFrame(std::vector<AccountEvent>& out);
    bool Finished() const { return finished_; }

private:
    lumo::Ref<lumo::GameObject> gamePlay_;  // the level controller's object, once found
    bool inLevel_ = false;
    bool finished_ = false;
    int level_ = -1;
    int stops_ = 0;
    int index_ = 0;
    bool messageUp_ = false;
    int dirty_ = -1;          // "isDirtyTexture" as last seen: 0 dirty, 1 clean
    int coinsWhenDirty_ = 0;
    int startCoins_ = 0;
};

// The watcher and the printer on one stream, flushed line by line so the account shows as
// the level goes.
class LevelAccount {
public:
    explicit LevelAccount(std::FILE* to) : to_(to) {}
    void AfterFrame();

private:
    std::FILE* to_;
    AccountWatcher watcher_;
    std::vector<AccountEvent> events_;
};

}  // namespace playtest
