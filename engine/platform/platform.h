#pragma once
// engine/platform: what the app needs from the machine: the data folder, the system
// language, the application's focus, opening an address, and the headless main loop. The
// desktop window lives in engine/platform/window.h.
#include <functional>
#include <string>

namespace lumo {

// $XDG_DATA_HOME/<app> or ~/.local/share/<app>; the current folder as a last resort.
std::string DefaultDataDir(const std::string& appName);

// True when the locale variables (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, first one set)
// name Chinese: zh, zh_CN, zh_SG, zh_TW, zh_HK, with or without encoding suffixes.
bool SystemLanguageIsChinese();
bool LocaleNameIsChinese(const std::string& locale);

// Whether the player is with the game. The window reports losing focus (or being
// minimised) and getting it back; tests and scripts report the same. Losing focus releases
// every held input at once (the releases happen in another window). Listeners hear each
// change at the next frame's input phase, in the order reported, so what they do runs
// inside a frame like every other reaction of the game. Listeners live for the process
// (an engine reset keeps them, and puts the focus back).
class Application {
public:
    static bool IsFocused();
    // A report equal to the current state changes nothing.
    static void SetFocused(bool focused);
    static int AddFocusListener(std::function<void(bool focused)> listener);
    static void RemoveFocusListener(int id);
};

// Opens an address in the system's browser or store app. Only a visible desktop window
// hands it to the system; headless, hidden and offscreen runs (tests, scripts) write
// "open URL: <address>" to the log instead. False when nothing was opened.
bool OpenURL(const std::string& url);

// Runs fixed frames of frameSeconds until seconds of real time have passed (seconds < 0:
// until stop() returns true). perFrame runs before each frame; returning false stops.
void RunHeadless(double seconds, double frameSeconds, const std::function<bool()>& perFrame);

}  // namespace lumo
