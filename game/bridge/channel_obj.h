#pragma once
// A snapshot of the channel configuration, handed to every channel callback. Each reply
// makes a new one, so a callback may keep it as long as it likes.
#include <string>
#include <vector>

#include "game/bridge/client_ide.h"

struct ChannelObj {
    Channel initChannel = Channel::Null;
    Platform platform = Platform::Null;
    std::vector<bool> entranceArr;   // main-menu entry i shows when element i is true
    bool moreGames = false;
    bool ysclBtn = false;
    bool showMail = false;
    bool showAdIcon = false;
    bool showLogout = false;
    bool showExit = false;
    bool showSideCard = false;
    int safeSize = 0;                // safe-area inset, canvas units
    int AGE = 0;                     // age rating 1..4 picks a badge; others show none
    std::string mail;
    std::string SCIauthor;
    std::string SCInumber;

    bool operator==(const ChannelObj&) const = default;
};
