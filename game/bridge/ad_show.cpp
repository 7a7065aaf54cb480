/*
 * Turns hooks into messages through ClientIdeSystem::Control, either a fixed placement code or a
 * named command, and does not wait for a result. The methods that depend on the channel hand
 * Control a callback holding copies of the caller's actions, and Run starts the chosen one when
 * the answer comes. The only shared state is the language query, which Chinese() asks each time
 * AdFanYi or AdFanYiStrs picks a text.
 */
#include "game/bridge/ad_show.h"

#include <cstdio>

#include "engine/core/log.h"
#include "game/bridge/channel_obj.h"
#include "game/bridge/client_ide_system.h"

namespace {

void Native(const char* code) { ClientIdeSystem::Control(ClientIde::Native, std::string(code)); }

// The short date as a player reads it, "2026/1/5".
std::string ShortDate(const lumo::DateTime& t) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d/%d/%d", t.year, t.month, t.day);
    return buf;
}

AdShow::ChineseQuery g_isChinese = nullptr;

// Tests the pointer first, so a text picked before SetLanguageSource, or after it was given null,
// comes out in English.
bool Chinese() { return g_isChinese && g_isChinese(); }

void Run(const AdShow::Action& action) {
    if (action) action();
}

}  // namespace

void AdShow::AdCom() { Native("101"); }
void AdShow::AdLoad() { Native("102"); }
void AdShow::AdLoadEnd() { Native("144"); }
void AdShow::AdWin() { ClientIdeSystem::Control(ClientIde::Native, std::string("103"), true); }
void AdShow::AdLost() { ClientIdeSystem::Control(ClientIde::Native, std::string("104"), true); }
void AdShow::AdLevelChoose() { Native("105"); }
void AdShow::AdHome() { Native("106"); }
void AdShow::AdOther() { Native("107"); }
void AdShow::AdInGame() { Native("108"); }
void AdShow::AdInGamePause() { Native("109"); }
void AdShow::AdStartToGame() { Native("110"); }

void AdShow::AdPause() {
    AdCom();
    ClientIdeSystem::Control(ClientIde::Interstitial, true);
}

void AdShow::AdQuit() { ClientIdeSystem::Control(ClientIde::Quit); }
void AdShow::AdLogout() { ClientIdeSystem::Control(ClientIde::Logout); }
void AdShow::AdYscl() { ClientIdeSystem::Control(ClientIde::Yscl); }
void AdShow::AdMore() { ClientIdeSystem::Control(ClientIde::MoreExciting); }
void AdShow::AdSideBar() { ClientIdeSystem::Control(ClientIde::onSideBar); }
void AdShow::AdVibLong() { ClientIdeSystem::Control(ClientIde::vibLong); }
void AdShow::AdVibShort() { ClientIdeSystem::Control(ClientIde::vibShort); }

void AdShow::AdAlert(const std::string& ch, const std::string& en) {
    ClientIdeSystem::Control(ClientIde::Alert, AdFanYi(ch, en));
}

void AdShow::SetLanguageSource(ChineseQuery isChinese) { g_isChinese = isChinese; }

std::string AdShow::AdFanYi(const std::string& ch, const std::string& en) { return Chinese() ? ch : en; }

std::vector<std::string> AdShow::AdFanYiStrs(const std::vector<std::string>& ch, const std::vector<std::string>& en) {
    return Chinese() ? ch : en;
}

void AdShow::AdQuitFrom(Action action, Action exitAction) {
    // Captures by value, because the answer may come after AdQuitFrom has returned and its
    // parameters are gone.
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelCallback([action, exitAction](const ChannelObj& obj) {
        Run(obj.showExit ? action : exitAction);
    }));
}

void AdShow::AdIsOppo(Action action) {
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelCallback([action](const ChannelObj& obj) {
        lumo::Log::Info(ChannelName(obj.initChannel));
        // Matches the plain oppo channel alone; oppo_rpk and oppo_o_rpk do not run the action,
        // though AdShowTurn hides its entry under all three.
        if (obj.initChannel == Channel::oppo) Run(action);
    }));
}

void AdShow::AdDesktop(Action istrue, Action isfalse) {
    ClientIdeSystem::Control(ClientIde::installShortcut, BoolCallback([istrue, isfalse](bool ok) {
        if (ok) {
            Run(istrue);
            lumo::Log::Info("创建桌面图标成功!");
        } else {
            Run(isfalse);
            lumo::Log::Info("创建桌面图标失败!");
        }
    }));
}

int AdShow::AdDayDiff(const lumo::DateTime& dateStart, const lumo::DateTime& dateEnd) {
    // Cuts both times to their dates before subtracting, so 2026/1/5 23:50 to 2026/1/6 00:10
    // counts as 1 day although only 20 minutes passed. Day numbers also carry over month ends:
    // 2026/1/31 to 2026/2/1 gives 1.
    lumo::DateTime start = dateStart.Date(), end = dateEnd.Date();
    int days = int(lumo::DaysFromCivil(end.year, end.month, end.day) - lumo::DaysFromCivil(start.year, start.month, start.day));
    lumo::Log::Info(ShortDate(end) + "-" + ShortDate(start) + "=" + std::to_string(days));
    return days;
}
