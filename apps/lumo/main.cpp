// The game executable: a desktop window, --headless, or a headless play-testing script;
// each is a host driving the game through apps/lumo/game.h.
#include <cstdio>

#include "apps/lumo/app.h"
#include "engine/net/curl/curl_download_service.h"
#include "engine/core/core.h"
#include "engine/net/net.h"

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
    // The game's log: to a file when asked; on standard error unless an account is printed
    // (its lines would bury the account) and --verbose does not ask for them as well.
    if (!opt.logFile.empty()) {
        std::FILE* log = std::fopen(opt.logFile.c_str(), "w");
        if (!log) {
            std::fprintf(stderr, "lumo: --log: cannot write %s\n", opt.logFile.c_str());
            return 2;
        }
        // Written through stdio's buffer; exit flushes it. The file stays open to the end.
        lumo::Log::AddSink([log](lumo::LogLevel level, const std::string& line) {
            const char* name = level == lumo::LogLevel::Error ? "error" : level == lumo::LogLevel::Warning ? "warning" : "info";
            std::fprintf(log, "[%s] %s\n", name, line.c_str());
            if (level == lumo::LogLevel::Error) std::fflush(log);
        });
    }
    if ((!opt.logFile.empty() || opt.account) && !opt.verbose) lumo::Log::SetDefaultSinkEnabled(false);
    // The desktop's download service, for whichever host runs below. A window decodes
    // pictures on its worker thread; runs of simulated frames (headless, scripts, replays)
    // decode them at once, so a run lands each picture in the same frame every time and
    // prints the same bytes.
    bool simulated = opt.headless || !opt.replay.empty() || !opt.script.empty();
    lumo::Net::SetCurrent(
        lumo::CreateCurlDownloadService({}, {}, simulated ? lumo::DecodeAt::Caller : lumo::DecodeAt::Worker));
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
