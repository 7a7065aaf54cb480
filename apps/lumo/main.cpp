// The game executable: a desktop window, --headless, or a headless play-testing script.
#include <cstdio>

#include "apps/lumo/app.h"
#include "content/content.h"
#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/net/curl/curl_download_service.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"

namespace lumo_app {

bool Boot(const Options& opt) {
    lumo::SetResourceRoot(opt.resourceDir);
    lumo::Random::Seed(opt.seed);
    if (!opt.clock.empty()) lumo::WallClock::Set(*lumo::DateTime::Parse(opt.clock));
    lumo::Screen::SetSize(opt.width, opt.height);
    lumo::Prefs::Open(opt.dataDir);
    // Downloads run on the service's worker thread. A window decodes pictures there too;
    // runs of simulated frames (headless, scripts, replays) decode them at once, so a run
    // lands each picture in the same frame every time and prints the same bytes.
    bool simulated = opt.headless || !opt.replay.empty();
    lumo::Net::SetCurrent(lumo::CreateCurlDownloadService(
        {}, {}, simulated ? lumo::DecodeAt::Caller : lumo::DecodeAt::Worker));
    content::GameOptions game;
    game.channel = opt.channel;
    game.video = opt.video;
    game.lang = opt.lang;
    game.headless = opt.headless;
    content::RegisterAll(game);
    if (opt.scene.empty()) return lumo::SceneManager::LoadScene(content::kBootSceneIndex);
    return lumo::SceneManager::LoadScene(opt.scene);
}

}  // namespace lumo_app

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
