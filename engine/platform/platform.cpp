/*
 * Locates the app's data folder and detects a Chinese locale from environment variables, and steps
 * the engine in a loop that needs no window.
 */
#include "engine/platform/platform.h"

#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/time/game_time.h"

namespace lumo {

std::string DefaultDataDir(const std::string& app) {
    // An empty variable counts as unset, here and in the locale lookup.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/" + app;
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/" + app;
    return "./" + app + "-data";
}

bool LocaleNameIsChinese(const std::string& locale) {
    // "zh", "zh_CN", "zh_TW.UTF-8", "zh_HK@stroke"...; LANGUAGE may list several: "zh_CN:en".
    std::string first = locale.substr(0, locale.find(':'));
    // A separator must follow "zh", so "zho" does not match.
    return first == "zh" || first.rfind("zh_", 0) == 0 || first.rfind("zh.", 0) == 0 || first.rfind("zh@", 0) == 0 ||
           first.rfind("zh-", 0) == 0;
}

bool SystemLanguageIsChinese() {
    // The first non-empty variable decides alone: LANGUAGE=en with LANG=zh_CN gives false.
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return LocaleNameIsChinese(v);
    }
    return false;
}

void RunHeadless(double seconds, double frameSeconds, const std::function<bool()>& perFrame) {
    double start = Time::UnscaledTime();
    // The 1e-9 slack avoids an extra frame when elapsed time rounds to just under the limit.
    while (seconds < 0 || Time::UnscaledTime() - start < seconds - 1e-9) {
        if (perFrame && !perFrame()) break;
        Engine::Step(frameSeconds);
    }
}

}  // namespace lumo
