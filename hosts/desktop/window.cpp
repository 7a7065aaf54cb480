/*
 * Owns the desktop host's single window, its OpenGL context and the renderer, all held in g. Open
 * builds them in that order and only then hooks them into the engine as render backend, URL opener
 * and clipboard; Close takes it all down and also cleans up after a failed Open. PollEvents passes
 * SDL's events through HandleEvent to engine/input, and Present puts the rendered picture on
 * screen. Positions reach the engine in drawable pixels with y growing upwards, while SDL's y
 * grows downwards, so mouse and finger positions are converted on the way.
 */
#include "hosts/desktop/window.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/quiet_stderr.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "hosts/gl/gl_api.h"
#include "hosts/gl/gl_renderer.h"
#include "engine/platform/platform.h"
#include "hosts/desktop/sdl_gamepads.h"
#include "engine/render/render_backend.h"

namespace lumo {
namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlRenderer> renderer;
    bool fullscreen = false;
    // The size in window units, not pixels, from when the window was last neither fullscreen nor
    // minimised.
    int windowedWidth = 0, windowedHeight = 0;
    bool direct = false;  // frames are drawn straight into the window (see GlRenderer)
    // SDL's (device, finger) pairs to the small finger ids the game sees. Finger 0 is kept
    // for the mouse while it acts as a touch, so a real finger never merges with it.
    struct FingerKey {
        SDL_TouchID device = 0;
        SDL_FingerID finger = 0;
        bool operator==(const FingerKey&) const = default;
    };
    // Slot 0 plus ten more for real fingers; an entry means something only while its fingerUsed
    // flag is set.
    std::array<FingerKey, 11> fingers{};
    std::array<bool, 11> fingerUsed{};
};
WindowState g;

// Runs at the end of Open, on size events and after a fullscreen switch, so that engine, renderer
// and remembered window size agree.
void SyncScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(g.window, &w, &h);
    // A drawable size of zero leaves the last screen size in place, so the engine is not handed an
    // empty screen.
    if (w > 0 && h > 0) Screen::SetSize(w, h);
    if (g.renderer) g.renderer->SetWindowTarget(g.direct, w, h);
    // A fullscreen or minimised window's size is not the one to come back to.
    Uint32 flags = SDL_GetWindowFlags(g.window);
    if (!g.fullscreen && !(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED))) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(g.window, &ww, &wh);
        if (ww > 0 && wh > 0) {
            g.windowedWidth = ww;
            g.windowedHeight = wh;
        }
    }
}

// SDL gives the mouse in window units, which differ from drawable pixels on a high-density
// display.
Vec2 ToScreen(int x, int y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(g.window, &ww, &wh);
    return WindowToScreen(x, y, ww, wh, Screen::Width(), Screen::Height());
}

KeyCode MapKey(SDL_Scancode s) {
    // SDL's scancodes run on from A to Z, 1 to 9 and F1 to F12, so an offset is enough as long as
    // KeyCode keeps the same runs: C is A + 2 in both. SDL puts 0 after 9, so it has its own case.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return KeyCode(int(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return KeyCode(int(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return KeyCode(int(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        default: return KeyCode::None;
    }
}

// Gives an SDL finger its small id, or -1. Only a finger going down may allocate; the slot then
// stays with it until HandleEvent frees it when the finger lifts.
int FingerSlot(WindowState::FingerKey id, bool allocate) {
    // Slot 0 is searched too, since a finger that went down while the mouse was not acting as a
    // touch may hold it.
    for (size_t i = 0; i < g.fingers.size(); ++i)
        if (g.fingerUsed[i] && g.fingers[i] == id) return int(i);
    if (!allocate) return -1;
    // With the mouse as a touch, ids 1 to 10 are left for fingers, and an eleventh finger gets -1.
    size_t first = Input::MouseAsTouch() ? 1 : 0;
    for (size_t i = first; i < g.fingers.size(); ++i)
        if (!g.fingerUsed[i]) {
            g.fingerUsed[i] = true;
            g.fingers[i] = id;
            return int(i);
        }
    return -1;
}

void HandleEvent(const SDL_Event& e, bool& quit) {
    switch (e.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: SyncScreenSize(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED: Application::SetFocused(false); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetFocused(true); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Drops the repeats of a held key; otherwise holding F11 would flip fullscreen again
            // and again.
            if (e.key.repeat) break;
            bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.keysym.scancode == SDL_SCANCODE_F11) Window::SetFullscreen(!g.fullscreen);
            KeyCode k = MapKey(e.key.keysym.scancode);
            if (k != KeyCode::None) Input::Key(k, down);
            break;
        }
        // SDL also makes mouse events out of touches; taking them would count a touch twice.
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) Input::MouseMove(ToScreen(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as fingers
            // The engine gets 0 for left, 1 for right and 2 for middle, whereas SDL numbers middle
            // before right.
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (b < 0) break;
            // Moves first, so the button changes where the click was even without a motion event
            // before it.
            Input::MouseMove(ToScreen(e.button.x, e.button.y));
            Input::MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions run from 0 to 1 from the top left: (0.25, 0.25) on a 1920 x 1080
            // screen becomes (480, 810).
            Vec2 p{e.tfinger.x * float(Screen::Width()), (1.0f - e.tfinger.y) * float(Screen::Height())};
            int slot = FingerSlot({e.tfinger.touchId, e.tfinger.fingerId}, e.type == SDL_FINGERDOWN);
            // A move or lift of a finger that got no slot ends here.
            if (slot < 0) break;
            if (e.type == SDL_FINGERDOWN) Input::TouchDown(slot, p);
            else if (e.type == SDL_FINGERMOTION) Input::TouchMove(slot, p);
            else {
                Input::TouchUp(slot);
                g.fingerUsed[size_t(slot)] = false;
            }
            break;
        }
        default: sdl::FeedGamepadEvent(e); break;
    }
}

void* GlLoader(const char* name) { return SDL_GL_GetProcAddress(name); }
bool OpenUrlFromWindow(const std::string& url);

// A visible window larger than the desktop (the 1920 x 1080 default on a laptop) would
// open with its edges and title bar off screen: shrink it, keeping its shape, to 90 % of
// the usable area. Hidden windows keep their exact size (screenshots).
void FitToDisplay(int& width, int& height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    if (width <= usable.w && height <= usable.h) return;
    // The tighter side sets the scale: 1920 x 1080 on a usable 1366 x 728 gives 0.9 x 0.674 =
    // 0.607, so 1164 x 655.
    double scale = 0.9 * std::min(double(usable.w) / width, double(usable.h) / height);
    width = std::max(16, int(width * scale));
    height = std::max(16, int(height * scale));
}

}  // namespace

// Returns true at once if a window is already open. On failure the reason goes to error, if given,
// and Close takes down whatever had been built.
bool Window::Open(const WindowOptions& o, std::string* error) {
    // The message is copied out before Close runs, whose SDL calls could replace SDL_GetError's
    // text.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        Close();
        return false;
    };
    if (g.window) return true;
    int started;
    {
        QuietStderr quiet;
        started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (started != 0) return fail(std::string("cannot start video: ") + SDL_GetError());
    // These attributes, like the depth size below, count only for a window and context created
    // afterwards.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (o.fullscreen && !o.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    int width = std::max(16, o.width), height = std::max(16, o.height);
    if (!o.hidden && !IsOffscreen()) FitToDisplay(width, height);
    // A shown window asks for a depth buffer so frames can be drawn into it directly;
    // without one (or hidden) the scene uses its own offscreen buffers.
    bool wantDepth = !o.hidden && !IsOffscreen();
    // Attempt 0 asks for 24 depth bits, attempt 1 for none; hidden and offscreen windows start at
    // 1. Only a failure of attempt 1 is final.
    for (int attempt = wantDepth ? 0 : 1; attempt < 2 && !g.context; ++attempt) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attempt == 0 ? 24 : 0);
        // The pixel format is settled when the window is created, so the second attempt needs a
        // new window.
        if (g.window) SDL_DestroyWindow(g.window);
        g.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!g.window) {
            if (attempt == 1) return fail(std::string("cannot open a window: ") + SDL_GetError());
            continue;
        }
        g.context = SDL_GL_CreateContext(g.window);
        if (!g.context && attempt == 1) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    }
    SDL_GL_MakeCurrent(g.window, g.context);
    const char* missing = nullptr;
    if (!gl::Load(&GlLoader, &missing)) return fail(std::string("OpenGL entry point missing: ") + (missing ? missing : "?"));
    if (o.vsync) SDL_GL_SetSwapInterval(1);
    int depthBits = 0;
    // Asks what the context really got, which may differ from the request; with fewer than 16 bits
    // the frames are not drawn directly.
    g.direct = wantDepth && SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits) == 0 && depthBits >= 16;
    g.renderer = std::make_unique<GlRenderer>();
    std::string why;
    if (!g.renderer->Init(why)) return fail("OpenGL set-up failed: " + why);
    // SDL_WINDOW_FULLSCREEN is one of the bits in the desktop fullscreen flag, so this test
    // matches both kinds.
    g.fullscreen = (SDL_GetWindowFlags(g.window) & SDL_WINDOW_FULLSCREEN) != 0;
    // A window opened in fullscreen records no size in SyncScreenSize, so the size computed above
    // is kept for the way back.
    g.windowedWidth = width;
    g.windowedHeight = height;
    SyncScreenSize();
    SetRenderBackend(g.renderer.get());
    Input::SetMouseAsTouch(true);
    // Pads are for a player at a visible window; a hidden one (screenshots) leaves them be.
    if (!o.hidden) sdl::OpenGamepads();
    SetUrlOpener(&OpenUrlFromWindow);
    SetClipboardHost({[](const std::string& text) {
                          if (SDL_SetClipboardText(text.c_str()) != 0)
                              Log::Warning(std::string("clipboard: ") + SDL_GetError());
                      },
                      [] {
                          // The caller owns the text SDL returns, so it is copied and then
                          // released with SDL_free.
                          char* text = SDL_GetClipboardText();
                          std::string out = text ? text : "";
                          SDL_free(text);
                          return out;
                      }});
    return true;
}

// Also works on a half-open or already closed window, since the steps that need an object check
// for it.
void Window::Close() {
    SetUrlOpener(nullptr);
    SetClipboardHost({});
    if (g.renderer) {
        if (GetRenderBackend() == g.renderer.get()) SetRenderBackend(nullptr);
        // OpenGL objects can be released only while their context exists, so this comes before the
        // deletes below.
        if (g.context) g.renderer->Shutdown();
        g.renderer.reset();
    }
    sdl::CloseGamepads();
    if (g.context) SDL_GL_DeleteContext(g.context);
    if (g.window) SDL_DestroyWindow(g.window);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g = WindowState{};
}

// False while Open has a window but no renderer yet.
bool Window::IsOpen() { return g.window && g.renderer; }

// False means stop: the user asked to quit or there is no window. The queue is emptied even after
// a quit event.
bool Window::PollEvents() {
    if (!g.window) return false;
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, quit);
    return !quit;
}

void Window::Present() {
    if (!IsOpen()) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(g.window, &w, &h);
    g.renderer->BlitToWindow(w, h);
    SDL_GL_SwapWindow(g.window);
}

void Window::SetFullscreen(bool on) {
    if (!g.window) return;
    // If SDL refuses, the flag keeps its old value. It is updated before SyncScreenSize, which
    // records the windowed size only while the flag is off.
    if (SDL_SetWindowFullscreen(g.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) g.fullscreen = on;
    SyncScreenSize();
}

bool Window::IsFullscreen() { return g.fullscreen; }

void Window::WindowedSize(int& width, int& height) {
    width = g.windowedWidth;
    height = g.windowedHeight;
}

Vec2 WindowToScreen(int x, int y, int ww, int wh, int dw, int dh) {
    // On an 800 x 600 window with 1600 x 1200 pixels, (200, 150) becomes (400, 900). The max
    // prevents a division by zero for a window of size zero.
    float sx = float(dw) / float(std::max(1, ww)), sy = float(dh) / float(std::max(1, wh));
    return {float(x) * sx, float(dh) - float(y) * sy};
}

std::string Window::DriverName() {
    // Null until video has started; the name is then empty and IsOffscreen answers false.
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

bool Window::IsOffscreen() { return DriverName() == "offscreen"; }

std::string Window::GlRendererName() {
    if (!IsOpen()) return "";
    const GLubyte* s = gl::GetString(GL_RENDERER);
    return s ? reinterpret_cast<const char*>(s) : "";
}

// Renders a frame of its own and reads it back without swapping the window; null when no window is
// open.
std::shared_ptr<Texture> CaptureFrame() {
    if (!Window::IsOpen()) return nullptr;
    Engine::BeginDraw();
    g.renderer->RenderFrame();
    Engine::EndDraw();
    return g.renderer->ReadFrame();
}

bool TakeScreenshot(const std::string& path) {
    auto frame = CaptureFrame();
    if (!frame) {
        Log::Warning("Screenshot " + path + ": no GL context (headless)");
        return false;
    }
    return frame->EncodePng(path);
}

}  // namespace lumo

namespace lumo {
namespace {

// Only a window the player sees hands an address on: hidden and offscreen windows are
// tests and screenshot runs, which must not start a browser.
bool OpenUrlFromWindow(const std::string& url) {
    bool shown = g.window && !(SDL_GetWindowFlags(g.window) & SDL_WINDOW_HIDDEN) && !Window::IsOffscreen();
    if (!shown) {
        // The request is logged even though nothing opens, so a test run can still see it.
        Log::Info("open URL: " + url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    Log::Info("opened URL: " + url);
    return true;
}

}  // namespace
}  // namespace lumo
