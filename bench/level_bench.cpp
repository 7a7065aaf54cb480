// Every level played by the autoplay bot, headless, each in a process of its own (so peak
// memory is the level's): simulated seconds per wall second, allocations per steady-state
// frame (frames while the bot drives, after the level's first seconds, in which nothing
// happened: no object came or went, no component woke, started or was switched on or off,
// no delayed call ran, the store was not written and no message went to or came from the
// channel layer) and peak memory; the frames in which something did happen (a stop
// reached, a panel shown, a sound played) may allocate and are counted apart;
// and beside them the steady frames' time against their floor (the time the physics world
// spends on the work any engine does for the scene: the solver's step with the wheel rays,
// the kinematic traffic cars' moves in the broadphase), steady frames taking turns.
//
//   level_bench [--level N] [--seed S]
//
// Build in Release. One line per level, then the worst figures with their goals.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "apps/lumo/game.h"
#include "apps/lumo/playtest/autoplay.h"
#include "apps/lumo/playtest/session.h"
#include "bench/alloc_counter.h"
#include "content/content.h"
#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/core/screen.h"
#include "engine/prefs/prefs.h"
#include "engine/physics/physics.h"
#include "engine/time/time.h"
#include "game/bridge/channel_simulator.h"
#include "game/bridge/privacy_policy.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr long kMaxFrames = 60L * 60 * 12;  // a level is over long before 12 minutes
constexpr double kSteadyAfter = 3.0;         // seconds of driving before frames count as steady

// The goals the worst figures are printed beside.
constexpr double kGoalRealTime = 300;  // simulated seconds per wall second, at least
constexpr double kGoalMb = 48;         // peak memory, under
constexpr double kGoalToFloor = 2;     // a steady frame at most this many times its floor

struct Figures {
    int level = 0;
    int won = 0;
    double simSeconds = 0, wallSeconds = 0;
    long steadyFrames = 0, steadyAllocations = 0;  // allocations of the quiet ones
    long eventFrames = 0, eventAllocations = 0;
    long timedFrames = 0, floorFrames = 0;
    double steadySeconds = 0, floorSeconds = 0;
    long peakKb = 0;
};

// The game as `lumo --headless --autoplay` boots it: a fresh store with the privacy consent,
// a fixed clock, the seed.
bool Boot(uint64_t seed, std::string& dataDir) {
    char templ[] = "/tmp/lumo-bench-XXXXXX";
    if (!mkdtemp(templ)) return false;
    dataDir = templ;
    lumo::SetResourceRoot(LUMO_RESOURCE_DIR);
    lumo::Random::Seed(seed);
    lumo::WallClock::Set(*lumo::DateTime::Parse("2026-01-01 09:00:00"));
    lumo::Screen::SetSize(1920, 1080);
    lumo::Prefs::Open(dataDir);
    lumo::Log::SetDefaultSinkEnabled(false);
    content::GameOptions game;
    game.lang = "en";
    content::RegisterAll(game);
    if (!lumo::SceneManager::LoadScene(content::kBootSceneIndex)) return false;
    PrivacyConsent::StoreAgreed();
    return true;
}

// Messages the game sent to the channel layer so far.
size_t SentCount() {
    auto sim = ChannelSimulator::Current();
    return sim ? sim->Sent().size() : 0;
}

Figures RunLevel(int level, uint64_t seed) {
    Figures f;
    f.level = level;
    std::string dir;
    if (!Boot(seed, dir)) return f;
    playtest::StartAutoplay(level);
    long inbox = 0;
    lumo::Engine::SetInboxObserver([&inbox](const std::string&, const std::string&, const std::string&) { ++inbox; });
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    double drivingFor = 0;
    long frames = 0;
    for (; frames < kMaxFrames && playtest::AutoplayVerdict() < 0; ++frames) {
        playtest::Autoplay* bot = playtest::Bot();
        bool steady = bot && bot->Driving() && drivingFor >= kSteadyAfter;
        // Steady frames take turns: one timed, the next with the floor clock on (whose
        // reads would otherwise be in the time).
        bool floorFrame = steady && (f.steadyFrames % 2 == 1);
        Clock::time_point frameStart{};
        long eventsBefore = lumo::Engine::EventCount(), writesBefore = lumo::Prefs::FileWrites();
        long inboxBefore = inbox;
        size_t sentBefore = SentCount();
        if (steady) {
            bench::ResetAllocations();
            bench::CountAllocations(true);
            if (floorFrame) lumo::Physics::SetFloorClock(true);
            frameStart = Clock::now();
        }
        lumo_app::Frame(kFrame);
        if (steady) {
            auto frameEnd = Clock::now();
            bench::CountAllocations(false);
            if (floorFrame) {
                f.floorSeconds += lumo::Physics::FloorSeconds();
                lumo::Physics::SetFloorClock(false);
                ++f.floorFrames;
            } else {
                f.steadySeconds += std::chrono::duration<double>(frameEnd - frameStart).count();
                ++f.timedFrames;
            }
            bool event = lumo::Engine::EventCount() != eventsBefore || lumo::Prefs::FileWrites() != writesBefore ||
                         SentCount() != sentBefore || inbox != inboxBefore;
            if (event) {
                f.eventAllocations += bench::Allocations();
                ++f.eventFrames;
            } else {
                f.steadyAllocations += bench::Allocations();
            }
            ++f.steadyFrames;
        }
        if (bot && bot->Driving()) drivingFor += kFrame;
    }
    f.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    f.simSeconds = double(frames) * kFrame;
    f.won = playtest::AutoplayVerdict() == 0;
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    f.peakKb = use.ru_maxrss;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    int only = -1;
    uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--level") only = std::atoi(argv[i + 1]);
        else if (a == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    std::printf("level  result  sim s  wall s  sim/wall  allocs/frame  events  allocs/event  peak MB  frame us  floor us  to floor\n");
    double worstRatio = 1e9, worstAllocs = 0, worstMb = 0, worstToFloor = 0;
    long quietAllocations = 0;
    for (int level = 0; level <= 9; ++level) {
        if (only >= 0 && level != only) continue;
        int pipefd[2];
        if (pipe(pipefd) != 0) return 2;
        pid_t pid = fork();
        if (pid == 0) {
            close(pipefd[0]);
            Figures f = RunLevel(level, seed);
            if (write(pipefd[1], &f, sizeof f) != ssize_t(sizeof f)) _exit(3);
            _exit(0);
        }
        close(pipefd[1]);
        Figures f;
        bool got = read(pipefd[0], &f, sizeof f) == ssize_t(sizeof f);
        close(pipefd[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!got) {
            std::printf("%5d  crashed\n", level);
            continue;
        }
        double ratio = f.wallSeconds > 0 ? f.simSeconds / f.wallSeconds : 0;
        long quiet = f.steadyFrames - f.eventFrames;
        double allocs = quiet ? double(f.steadyAllocations) / double(quiet) : 0;
        double eventAllocs = f.eventFrames ? double(f.eventAllocations) / double(f.eventFrames) : 0;
        double mb = double(f.peakKb) / 1024.0;
        double frameUs = f.timedFrames ? f.steadySeconds / double(f.timedFrames) * 1e6 : 0;
        double floorUs = f.floorFrames ? f.floorSeconds / double(f.floorFrames) * 1e6 : 0;
        double toFloor = floorUs > 0 ? frameUs / floorUs : 0;
        std::printf("%5d  %-6s  %5.1f  %6.2f  %8.0f  %12.3f  %6ld  %12.1f  %7.1f  %8.1f  %8.1f  %8.2f\n", level,
                    f.won ? "won" : "FAILED", f.simSeconds, f.wallSeconds, ratio, allocs, f.eventFrames, eventAllocs, mb,
                    frameUs, floorUs, toFloor);
        worstToFloor = std::max(worstToFloor, toFloor);
        std::fflush(stdout);
        worstRatio = std::min(worstRatio, ratio);
        worstAllocs = std::max(worstAllocs, allocs);
        quietAllocations += f.steadyAllocations;
        worstMb = std::max(worstMb, mb);
    }
    std::printf("worst: %.0f x real time (goal >= %.0f), %.3f allocations per steady frame (goal 0; %ld in all), %.1f MB "
                "peak (goal < %.0f), %.2f x its floor (goal <= %.0f)\n",
                worstRatio, kGoalRealTime, worstAllocs, quietAllocations, worstMb, kGoalMb, worstToFloor, kGoalToFloor);
    return 0;
}
