// The game executable: a desktop window, --headless, or a headless play-testing script;
// each is a host driving the game through apps/lumo/game.h.
#include <cstdio>

#include "apps/lumo/app.h"

int main(int argc, char** argv) {
    lumo_app::Options opt;
    std::string error;
    if (!lumo_app::ParseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "lumo: %s\n\n%s", error.c_str(), lumo_app::UsageText().c_str());
        return 2;
    }
    if (opt.help) {
        std::fputs(lumo_app::UsageText().c_str(), stdout);
        return 0;
    }
    if (!opt.replay.empty()) return lumo_app::RunReplay(opt);
    if (!opt.script.empty()) return lumo_app::RunScript(opt);
    if (opt.autoplay && opt.headless) return lumo_app::RunAutoplayHeadless(opt);
    if (!lumo_app::Boot(opt)) return 2;
    if (!lumo_app::BeginPlaytest(opt)) return 2;
    if (opt.headless && !opt.screenshot.empty())
        std::fprintf(stderr, "lumo: --screenshot needs the window; ignored with --headless\n");
    if (opt.headless) return lumo_app::RunHeadlessApp(opt);
    return lumo_app::RunWindowApp(opt);
}
