#pragma once
// Advertising moments. Screens never compose ad messages themselves: they call the hook
// that names the moment, and the hook sends the native-advertisement message with the
// moment's placement code; the channel layer decides per code whether and which ad shows.
//
//   code  hook            moment
//   101   AdCom           a secondary panel opens, a page of a paged panel turns
//   102   AdLoad          loading starts
//   144   AdLoadEnd       the loading bar is full
//   103   AdWin           level won        (sent as "TestADShowNative")
//   104   AdLost          level lost       (sent as "TestADShowNative")
//   105   AdLevelChoose   level selection opens
//   106   AdHome          back on the home screen
//   107   AdOther         any other moment
//   108   AdInGame        play resumes, or a game-side panel opens
//   109   AdInGamePause   paused in game
//   110   AdStartToGame   from the start screen straight into play
//
// AdShow also holds the helpers every screen uses: the two-language text pick, the
// calendar-day difference and the channel-dependent decisions. It keeps no state; the
// configuration questions are answered later through the receiver, on the main thread.
#include <functional>
#include <string>
#include <vector>

#include "engine/time/wall_clock.h"

class AdShow {
public:
    using Action = std::function<void()>;

    static void AdCom();
    static void AdLoad();
    static void AdLoadEnd();
    static void AdWin();
    static void AdLost();
    static void AdLevelChoose();
    static void AdHome();
    static void AdOther();
    static void AdInGame();
    static void AdInGamePause();
    static void AdStartToGame();
    // AdCom, then the interstitial of the pause screen.
    static void AdPause();

    static void AdQuit();       // the distributor's exit dialog
    static void AdLogout();
    static void AdYscl();       // the distributor's privacy policy
    static void AdMore();       // more games
    static void AdSideBar();
    static void AdVibLong();
    static void AdVibShort();
    // Tells the player something through the channel's alert, in the current language.
    static void AdAlert(const std::string& ch, const std::string& en);

    // The game's language, asked each time a text is picked: true for Chinese. The bridge
    // does not own the language; the game hands in who does (the shell's language manager,
    // wired by content/). Without one every text is English.
    using ChineseQuery = bool (*)();
    static void SetLanguageSource(ChineseQuery isChinese);
    // The Chinese text when the language is Chinese, the English one otherwise.
    static std::string AdFanYi(const std::string& ch, const std::string& en);
    static std::vector<std::string> AdFanYiStrs(const std::vector<std::string>& ch, const std::vector<std::string>& en);

    // On the channel's answer: action when it wants the game's own exit panel, otherwise
    // exitAction. Empty actions are skipped.
    static void AdQuitFrom(Action action, Action exitAction);
    // Runs action only under the oppo channel (logs the channel either way).
    static void AdIsOppo(Action action);
    // Asks the channel to install a desktop shortcut; istrue or isfalse on its answer.
    static void AdDesktop(Action istrue, Action isfalse);

    // Whole calendar days from start to end, times of day ignored; negative when end lies
    // before start. Logs "end-start=days" with the dates as year/month/day.
    static int AdDayDiff(const lumo::DateTime& dateStart, const lumo::DateTime& dateEnd);
};
