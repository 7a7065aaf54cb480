// The desktop host: the SDL window with the GL renderer and the sound device, or a
// screenshot run (--screenshot FILE), or headless when no display can be opened. Each
// drives the game through its one face (apps/lumo/game.h).
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "apps/lumo/app.h"
#include "apps/lumo/playtest/session.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_backend.h"
#include "engine/time/time.h"
#include "game/bridge/channel_simulator.h"
#include "hosts/desktop/sdl_audio.h"
#include "hosts/desktop/window.h"

namespace lumo_app {

namespace {

// The window's last size (window units), so it opens again as the player left it.
constexpr const char* kWidthKey = "WindowWidth";
constexpr const char* kHeightKey = "WindowHeight";
constexpr int kSmallestWindow = 16, kLargestWindow = 16384;

bool StoredWindowSize(int& width, int& height) {
    int w = lumo::Prefs::GetInt(kWidthKey, 0), h = lumo::Prefs::GetInt(kHeightKey, 0);
    if (w < kSmallestWindow || h < kSmallestWindow || w > kLargestWindow || h > kLargestWindow) return false;
    width = w;
    height = h;
    return true;
}

// Into memory only when it changed; the store is written at exit and on focus loss.
void RememberWindowSize() {
    int w = 0, h = 0;
    lumo::Window::WindowedSize(w, h);
    if (w < kSmallestWindow || h < kSmallestWindow) return;
    if (lumo::Prefs::GetInt(kWidthKey, 0) != w) lumo::Prefs::SetInt(kWidthKey, w);
    if (lumo::Prefs::GetInt(kHeightKey, 0) != h) lumo::Prefs::SetInt(kHeightKey, h);
}

// Screenshot runs step fixed frames so the picture is the same on every machine.
int RunScreenshot(const Options& opt) {
    double seconds = opt.seconds >= 0 ? opt.seconds : 0.5;
    int frames = std::max(3, int(std::lround(seconds * 60.0)));
    for (int i = 0; i < frames; ++i) {
        lumo::Window::PollEvents();
        Frame(1.0 / 60.0);
    }
    bool ok = lumo::TakeScreenshot(opt.screenshot);
    lumo::Window::Close();
    Shutdown();
    if (!ok) {
        std::fprintf(stderr, "lumo: could not write the screenshot %s\n", opt.screenshot.c_str());
        return 1;
    }
    std::fprintf(stderr, "lumo: wrote %s (%dx%d)\n", opt.screenshot.c_str(), lumo::Screen::Width(), lumo::Screen::Height());
    return 0;
}

// The desktop host's frame: the window's events, the game's frame, the picture. It never
// waits; RunInteractive paces between frames.
class DesktopHost {
public:
    explicit DesktopHost(const Options& opt) : opt_(opt) {
        freq_ = double(SDL_GetPerformanceFrequency());
        last_ = SDL_GetPerformanceCounter();
        // Quitting through the simulated distributor's exit closes the window.
        if (auto sim = ChannelSimulator::Current()) sim->SetQuitSink([this] { running_ = false; });
    }
    ~DesktopHost() {
        if (auto sim = ChannelSimulator::Current()) sim->SetQuitSink(nullptr);
    }

    // False once the player closed the window or the run is over.
    bool RunFrame() {
        if (!running_ || !lumo::Window::PollEvents()) return false;
        start_ = SDL_GetPerformanceCounter();
        double dt = double(start_ - last_) / freq_;
        last_ = start_;
        // A stall (a dragged window, a debugger) must not become one huge frame.
        Frame(std::min(dt, 0.25));
        // F2 hands the car to the bot and takes it back.
        if (lumo::Input::GetKeyDown(lumo::KeyCode::F2)) {
            if (playtest::AutoplayOn()) playtest::StopAutoplay();
            else playtest::StartAutoplay(-1);
        }
        lumo::Window::Present();
        if (opt_.stats) CountStats(dt, double(SDL_GetPerformanceCounter() - start_) / freq_);
        RememberWindowSize();
        if (opt_.seconds >= 0 && lumo::Time::UnscaledTime() >= opt_.seconds) running_ = false;
        return running_;
    }

    // Without vsync (software GL often has none) keep to about 60 frames a second.
    void Pace() const {
        double spent = double(SDL_GetPerformanceCounter() - start_) / freq_;
        if (spent < 1.0 / 60.0) SDL_Delay(Uint32((1.0 / 60.0 - spent) * 1000.0));
    }

private:
    // --stats: per second, the frames shown, the mean frame interval and the mean time the
    // frame's own work took (update, draw, present); work under 16.7 ms holds 60 fps.
    void CountStats(double dt, double work) {
        ++statFrames_;
        statWork_ += work;
        statWorst_ = std::max(statWorst_, work);
        statSince_ += dt;
        if (statSince_ < 1.0) return;
        const lumo::RenderStats& rs = lumo::LastRenderStats();
        std::fprintf(stderr, "stats: %.1f fps, frame %.2f ms, work %.2f ms (worst %.2f), %d draws, %d culled, %d triangles\n",
                     statFrames_ / statSince_, statSince_ * 1000.0 / statFrames_, statWork_ * 1000.0 / statFrames_,
                     statWorst_ * 1000.0, rs.drawCalls, rs.culled, rs.triangles);
        statFrames_ = 0;
        statWork_ = statWorst_ = statSince_ = 0;
    }

    const Options& opt_;
    double freq_ = 1;
    Uint64 last_ = 0, start_ = 0;
    bool running_ = true;
    int statFrames_ = 0;
    double statWork_ = 0, statWorst_ = 0, statSince_ = 0;
};

int RunInteractive(const Options& opt) {
    lumo::sdl::OpenAudioDevice();
    {
        DesktopHost host(opt);
        while (host.RunFrame()) host.Pace();
    }
    lumo::sdl::CloseAudioDevice();
    RememberWindowSize();
    lumo::Window::Close();
    Shutdown();
    return 0;
}

// The game as the window would run it, minus the window: frames keep to the clock
// instead of racing (an explicit --headless runs as fast as it can, for tools), so a
// game left running without a display does not hold a processor core at full load.
int RunHeadlessFallback(const Options& opt) {
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    Clock::time_point next = Clock::now();
    long frames = opt.seconds < 0 ? -1 : std::lround(opt.seconds * 60.0);
    for (long i = 0; frames < 0 || i < frames; ++i) {
        std::this_thread::sleep_until(next);
        // After a stall, carry on from now rather than rushing to catch up.
        next = std::max(next + frame, Clock::now());
        Frame(1.0 / 60.0);
    }
    Shutdown();
    return 0;
}

Uint64 g_replayLast = 0;

}  // namespace

// A replay takes no input from the window: the events are drained (a close ends the
// replay), the screen keeps the recorded size, and frames keep their recorded pace.
bool OpenReplayWindow(const Options& opt) {
    lumo::WindowOptions w;
    w.width = opt.width;
    w.height = opt.height;
    w.resizable = false;
    w.title = "Lumo City (replay)";
    std::string why;
    if (!lumo::Window::Open(w, &why)) {
        std::fprintf(stderr, "lumo: no display (%s); replaying headless\n", why.c_str());
        return false;
    }
    lumo::Screen::SetSize(opt.width, opt.height);
    g_replayLast = SDL_GetPerformanceCounter();
    return true;
}

bool ShowReplayFrame(double dt) {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)) open = false;
    lumo::Window::Present();
    double freq = double(SDL_GetPerformanceFrequency());
    double spent = double(SDL_GetPerformanceCounter() - g_replayLast) / freq;
    if (spent < dt) SDL_Delay(Uint32((dt - spent) * 1000.0));
    g_replayLast = SDL_GetPerformanceCounter();
    return open;
}

void CloseReplayWindow() { lumo::Window::Close(); }

int RunWindowApp(const Options& opt) {
    bool screenshot = !opt.screenshot.empty();
    lumo::WindowOptions w;
    w.width = opt.width;
    w.height = opt.height;
    // A screenshot is made at the size asked for, whatever the player last used.
    if (!opt.sizeGiven && !screenshot && StoredWindowSize(w.width, w.height)) {
        // The screen size before the window opens follows the window too.
        lumo::Screen::SetSize(w.width, w.height);
    }
    w.hidden = screenshot;
    w.resizable = !screenshot;
    w.fullscreen = opt.fullscreen && !screenshot;
    std::string why;
    if (!lumo::Window::Open(w, &why)) {
        if (screenshot) {
            std::fprintf(stderr, "lumo: cannot take a screenshot: %s\n", why.c_str());
            return 1;
        }
        std::fprintf(stderr, "lumo: no display (%s); running headless\n", why.c_str());
        return RunHeadlessFallback(opt);
    }
    // SDL falls back to its offscreen driver when there is no display server; that serves
    // screenshots, but nobody would see a window.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!screenshot && lumo::Window::IsOffscreen() && !(asked && std::string(asked) == "offscreen")) {
        lumo::Window::Close();
        std::fprintf(stderr, "lumo: no display; running headless\n");
        return RunHeadlessFallback(opt);
    }
    return screenshot ? RunScreenshot(opt) : RunInteractive(opt);
}

}  // namespace lumo_app
