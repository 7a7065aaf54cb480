/*
 * Answers host questions from environment variables and keeps three process-wide states, each
 * built on first use: focus, URL opener and clipboard. Focus reports update the state at once but
 * queue for listeners, who hear them when the engine runs its focus phase. Address and clipboard
 * calls go to whatever the host installed, with a log line or an in-process string as fallback.
 */
#include "engine/platform/platform.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

namespace lumo {

std::string DefaultDataDir(const std::string& app) {
    // A variable set to an empty string counts as unset, so the path never starts at "/" by
    // accident.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/" + app;
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/" + app;
    return "./" + app + "-data";
}

bool LocaleNameIsChinese(const std::string& locale) {
    // "zh", "zh_CN", "zh_TW.UTF-8", "zh_HK@stroke"...; LANGUAGE may list several: "zh_CN:en".
    std::string first = locale.substr(0, locale.find(':'));
    // A separator must follow "zh", so "zhx" fails; only the first listed language counts:
    // "en:zh_CN" gives false.
    return first == "zh" || first.rfind("zh_", 0) == 0 || first.rfind("zh.", 0) == 0 || first.rfind("zh@", 0) == 0 ||
           first.rfind("zh-", 0) == 0;
}

bool SystemLanguageIsChinese() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The first non-empty variable decides alone: LANGUAGE=en with LANG=zh_CN.UTF-8 gives
        // false.
        if (v && *v) return LocaleNameIsChinese(v);
    }
    return false;
}

namespace {
struct FocusState {
    bool focused = true;
    std::vector<bool> pending;  // reported changes not yet heard
    std::vector<std::pair<int, std::function<void(bool)>>> listeners;
    int next = 1;
};
FocusState& Focus() {
    // Never deleted, so it stays usable while other statics are destroyed at exit.
    static FocusState* s = new FocusState();
    return *s;
}

void InstallFocus() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    InstallInput();
    Engine::SetPhase(Phase::Focus, [] {
        auto& f = Focus();
        if (f.pending.empty()) return;
        // Taking the queue first means a change reported by a listener waits for the next run of
        // this phase. Losing and regaining focus between runs queues {false, true}: listeners hear
        // both, though IsFocused() already returns true.
        auto changes = std::move(f.pending);
        f.pending.clear();
        auto listeners = f.listeners;  // a listener may add or remove listeners
        for (bool focused : changes)
            for (auto& l : listeners) Engine::Guard("focus listener", [&] { l.second(focused); });
    });
    Engine::AddResetHook([] {
        // Unheard changes are dropped, so listeners aren't told of this return to focus.
        Focus().focused = true;
        Focus().pending.clear();
    });
}
}  // namespace

bool Application::IsFocused() { return Focus().focused; }

void Application::SetFocused(bool focused) {
    InstallFocus();
    auto& f = Focus();
    if (f.focused == focused) return;
    f.focused = focused;
    f.pending.push_back(focused);
    if (!focused) Input::ReleaseAll();
}

int Application::AddFocusListener(std::function<void(bool)> listener) {
    InstallFocus();
    auto& f = Focus();
    f.listeners.push_back({f.next, std::move(listener)});
    // Ids start at 1 and aren't reused after removal.
    return f.next++;
}

void Application::RemoveFocusListener(int id) { std::erase_if(Focus().listeners, [id](auto& l) { return l.first == id; }); }

namespace {
UrlOpener& Opener() {
    static UrlOpener* o = new UrlOpener();
    return *o;
}
}  // namespace

void SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

bool OpenURL(const std::string& url) {
    if (!Opener()) {
        Log::Info("open URL: " + url);
        return false;
    }
    return Opener()(url);
}

namespace {
struct Clipboard {
    ClipboardHost host;
    std::string own;
};
Clipboard& TheClipboard() {
    static Clipboard* c = new Clipboard();
    return *c;
}
}  // namespace

void SetClipboardHost(ClipboardHost host) {
    // Half a host would send copies and pastes to different stores, so both functions are dropped.
    if (!host.set || !host.get) host = {};
    TheClipboard().host = std::move(host);
}

void SetClipboardText(const std::string& text) {
    Clipboard& c = TheClipboard();
    if (c.host.set) c.host.set(text);
    else c.own = text;
}

std::string GetClipboardText() {
    Clipboard& c = TheClipboard();
    return c.host.get ? c.host.get() : c.own;
}

}  // namespace lumo
