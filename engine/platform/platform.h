#pragma once
// engine/platform: what the game may ask of the machine, whatever host drives it: the data
// folder, the system language, the application's focus, opening an address and the
// clipboard. Nothing
// here knows a window, a GL context or a sound device: the host (hosts/desktop for the SDL
// window) reports focus and hands over its own way of opening an address.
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

// Opens an address in the system's browser or store app through the host's opener. Only a
// host the player sees installs one (the desktop's visible window); headless, hidden and
// offscreen runs (tests, scripts) write "open URL: <address>" to the log instead. False
// when nothing was opened.
bool OpenURL(const std::string& url);
// The host's way of opening an address (true when opened); null takes it back. It is asked
// for each address and may decline (returning false after logging why).
using UrlOpener = std::function<bool(const std::string& url)>;
void SetUrlOpener(UrlOpener opener);

// The system clipboard through the host's (the desktop window installs SDL's while it is
// open). Without a host the process keeps a clipboard of its own, so headless runs and
// tests copy and paste as a player would, within the run.
void SetClipboardText(const std::string& text);
std::string GetClipboardText();
struct ClipboardHost {
    std::function<void(const std::string& text)> set;
    std::function<std::string()> get;
};
// An empty host (either function missing) takes the host's clipboard back; the process's
// own keeps what was last copied through it.
void SetClipboardHost(ClipboardHost host);

}  // namespace lumo
