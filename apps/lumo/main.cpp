// The game executable: a desktop window, or --headless.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/lumo/options.h"
#include "content/content.h"
#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"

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
    lumo::SetResourceRoot(opt.resourceDir);
    lumo::Random::Seed(opt.seed);
    if (!opt.clock.empty()) lumo::WallClock::Set(*lumo::DateTime::Parse(opt.clock));
    lumo::Screen::SetSize(opt.width, opt.height);
    lumo::Prefs::Open(opt.dataDir);
    content::RegisterAll();
    if (opt.scene.empty()) lumo::SceneManager::LoadScene(content::kBootSceneIndex);
    else if (!lumo::SceneManager::LoadScene(opt.scene)) return 2;
    // The load is applied at the end of the first frame.
    lumo::RunHeadless(opt.seconds, 1.0 / 60.0, nullptr);
    lumo::Prefs::Save();
    return 0;
}
