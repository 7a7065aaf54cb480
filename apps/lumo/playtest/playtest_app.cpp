// The app's play-testing runs: recording and hashes around any run, replays, the headless
// bot and the per-level benchmark.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "apps/lumo/app.h"
#include "apps/lumo/harness_hooks.h"
#include "apps/lumo/playtest/autoplay.h"
#include "apps/lumo/playtest/session.h"
#include "engine/core/core.h"
#include "engine/core/screen.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "game/bridge/privacy_policy.h"

namespace lumo_app {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kFixedClock = "2026-01-01 09:00:00";

// A fresh store in a temporary folder, removed when the run ends.
class TempStore {
public:
    // mkdtemp fills in the X's inside templ itself, so the template has to be a writable array and
    // not a string literal. opt.dataDir changes only on success. The object has to outlive every
    // use of the store, since its destructor deletes the folder.
    bool Make(Options& opt) {
        char templ[] = "/tmp/lumo-playtest-XXXXXX";
        if (!mkdtemp(templ)) return false;
        dir_ = templ;
        opt.dataDir = dir_;
        return true;
    }
    // dir_ is empty unless Make succeeded, so a data folder named by the user is never deleted
    // here. The error_code overload reports a failed removal without throwing out of the
    // destructor.
    ~TempStore() {
        if (dir_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::string dir_;
};

// Clock, screen size and stored values are not filled in here: Recorder::Open reads those from the
// running engine.
playtest::RunStart StartOf(const Options& opt) {
    playtest::RunStart s;
    s.seed = opt.seed;
    // The language is settled now and not left empty, so a replay on a machine with another system
    // language still runs in the recorded one.
    s.lang = !opt.lang.empty() ? opt.lang : (lumo::SystemLanguageIsChinese() ? "zh" : "en");
    s.channel = opt.channel;
    s.video = opt.video;
    s.scene = opt.scene;
    s.firstStart = opt.firstStart;
    return s;
}

}  // namespace

// When the recording cannot open, this returns before the bot or the account is started.
bool BeginPlaytest(const Options& opt) {
    playtest::SetHashEvery(opt.hashEvery);
    if (!opt.record.empty()) {
        std::string why;
        if (!playtest::StartRecording(opt.record, StartOf(opt), why)) {
            std::fprintf(stderr, "lumo: --record: %s\n", why.c_str());
            return false;
        }
    }
    // A given level wins. With neither level nor scene the bot starts level 1; with only a scene
    // it gets -1 and plays whatever level runs there.
    if (opt.autoplay) playtest::StartAutoplay(opt.level >= 0 ? opt.level : (opt.scene.empty() ? 1 : -1));
    if (opt.account) playtest::StartAccount();
    return true;
}

int RunHeadlessApp(const Options& opt) {
    // Rounding keeps a quotient just under a whole number from losing a frame: 2.5 s gives 150
    // frames. Negative seconds give -1, and then only a verdict ends the loop.
    long frames = opt.seconds < 0 ? -1 : std::lround(opt.seconds / kFrame);
    for (long i = 0; frames < 0 || i < frames; ++i) {
        Frame(kFrame);
        if (playtest::AutoplayVerdict() >= 0) break;
    }
    int verdict = playtest::AutoplayVerdict();
    if (playtest::Autoplay* bot = playtest::Bot()) {
        // Below zero means undecided, 0 won, above zero failed. A bot that runs out of time counts
        // as a failure, while a run without a bot keeps its negative verdict and so exits with 0.
        if (verdict < 0) {
            std::printf("autoplay: stopped after %.0f s without finishing: %s\n", lumo::Time::UnscaledTime(),
                        bot->Where().c_str());
            verdict = 1;
        } else if (verdict == 0) {
            if (!opt.account)  // an account ends with the win already
                std::printf("autoplay: won level %d seed %llu: %.1f s left, %d coins (%s)\n", bot->Level(),
                            static_cast<unsigned long long>(opt.seed), bot->TimeLeftAtEnd(), bot->CoinsAtEnd(),
                            bot->Verdict().c_str());
        } else {
            std::printf("autoplay: FAILED level %d seed %llu: %s\n", bot->Level(),
                        static_cast<unsigned long long>(opt.seed), bot->Verdict().c_str());
            std::printf("autoplay: time spent: %s\n", bot->TimeSpent().c_str());
        }
    }
    Shutdown();
    return verdict > 0 ? 1 : 0;
}

// The bot headless: a fresh store (unless --data-dir) holding the privacy consent, a fixed
// clock, fixed frames; the run ends when the level is won or lost.
int RunAutoplayHeadless(const Options& given) {
    // Returns 2 when the run could not begin, otherwise RunHeadlessApp's 0 or 1. temp is a local,
    // so its folder goes only after RunHeadlessApp has returned, and with it Shutdown.
    Options opt = given;
    TempStore temp;
    if (!given.dataDirGiven && !temp.Make(opt)) {
        std::fprintf(stderr, "lumo: cannot create a temporary data folder\n");
        return 2;
    }
    // With the same start date each time, what the game derives from the clock does not depend on
    // the day of the run.
    if (opt.clock.empty()) opt.clock = kFixedClock;
    if (opt.account) {
        int level = opt.level >= 0 ? opt.level : 1;
        std::printf("Lumo City, headless: the autoplay bot plays level %d (seed %llu) %s\n", level,
                    static_cast<unsigned long long>(opt.seed),
                    given.dataDirGiven ? ("with the store in " + opt.dataDir).c_str()
                                       : "on a fresh store in a temporary folder (your own store is not touched)");
        std::fflush(stdout);
    }
    if (!Boot(opt)) return 2;
    // Comes before BeginPlaytest so the consent is already stored when a recording opens. A store
    // the user named is left as it is.
    if (!given.dataDirGiven) PrivacyConsent::StoreAgreed();
    if (!BeginPlaytest(opt)) return 2;
    return RunHeadlessApp(opt);
}

int RunReplay(const Options& given) {
    playtest::Replayer replay;
    std::string why;
    if (!replay.Load(given.replay, why)) {
        std::fprintf(stderr, "lumo: --replay: %s\n", why.c_str());
        return 2;
    }
    const playtest::RunStart& start = replay.Start();
    Options opt = given;
    // What the recording says about its start overrides the command line; headless, account and
    // hashEvery still come from the caller.
    opt.seed = start.seed;
    opt.lang = start.lang;
    opt.video = start.video;
    opt.scene = start.scene;
    opt.firstStart = start.firstStart;
    opt.width = start.width;
    opt.height = start.height;
    // The channel layer's replies are in the recording; a Java layer is not started again.
    opt.channel = start.channel.rfind("jni", 0) == 0 ? "" : start.channel;
    TempStore temp;
    // Done even when a data folder was given, because ApplyStart empties the whole store before it
    // writes the recorded values.
    if (!temp.Make(opt)) {
        std::fprintf(stderr, "lumo: cannot create a temporary data folder\n");
        return 2;
    }
    if (!Boot(opt)) return 2;
    HarnessHooks::SetChannelAuto(false);
    replay.ApplyStart();
    playtest::SetHashEvery(opt.hashEvery);
    if (opt.account) playtest::StartAccount();
    bool window = !opt.headless && OpenReplayWindow(opt);
    int rc = 0;
    // The order matters: BeforeFrame feeds the frame's inputs and returns its recorded length,
    // Frame runs on both, and AfterFrame compares the state that results. The first mismatch ends
    // the replay with code 1.
    while (!replay.Done()) {
        double dt = replay.BeforeFrame();
        Frame(dt);
        if (window && !ShowReplayFrame(dt)) {
            std::printf("replay: window closed at frame %ld\n", lumo::Engine::FrameCount());
            break;
        }
        std::string report;
        if (!replay.AfterFrame(lumo::Engine::FrameCount(), report)) {
            std::printf("%s\n", report.c_str());
            rc = 1;
            break;
        }
    }
    if (rc == 0) {
        if (replay.HasChecks())
            std::printf("replay matched: %ld frames, %d state checks agree\n", lumo::Engine::FrameCount(), replay.Checks());
        else
            std::printf("replay played %ld frames (the recording has no state checks)\n", lumo::Engine::FrameCount());
    }
    if (window) CloseReplayWindow();
    std::fflush(stdout);
    return rc;
}

}  // namespace lumo_app
