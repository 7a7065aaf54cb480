#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context (Mesa's software renderer
// where there is no GPU), the GL back end installed as the engine's renderer, and SDL's
// events fed into engine/input.
//
// Input: the mouse is the pointer and also finger 0 (Input::SetMouseAsTouch); touch
// screens give fingers; keys go to Input::Key; game controllers come and go as they are
// plugged in (Input::GamepadConnected). F11 toggles fullscreen. Losing focus or being
// minimised is reported to Application::SetFocused.
//
// HiDPI: the window asks for a high-resolution drawable, and the drawable size (pixels, not
// the window's points) is the screen size (lumo::Screen), so the scene, the canvases and
// the text (rasterised at its on-screen size) are drawn at the display's own resolution;
// pointer positions are scaled from points to those pixels.
//
// Offscreen: a hidden window, or SDL's "offscreen" video driver (SDL_VIDEODRIVER=offscreen,
// EGL without any display server), renders exactly as a visible one: every frame is
// drawn into an offscreen framebuffer first, which screenshots read back.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace lumo {

struct WindowOptions {
    std::string title = "Lumo City";
    int width = 1280, height = 720;
    bool hidden = false;      // render without showing anything (screenshots, tests)
    bool resizable = true;
    bool vsync = true;
    bool fullscreen = false;  // the desktop's resolution; F11 leaves it
};

class Window {
public:
    // Opens the window and its GL context; false with a one-line reason when no display
    // (or no GL 3.3) is available. Sets the screen size to the drawable size.
    static bool Open(const WindowOptions& options, std::string* error = nullptr);
    static void Close();
    static bool IsOpen();
    // Handles pending events (input, resize, F11); false once the user asked to quit.
    static bool PollEvents();
    // Shows the frame drawn by the engine's render phase.
    static void Present();
    static void SetFullscreen(bool on);
    static bool IsFullscreen();
    // The size of the window when not fullscreen, in the window system's units (what
    // WindowOptions takes), as last seen; 0 x 0 before it opens.
    static void WindowedSize(int& width, int& height);
    // SDL's video driver in use ("x11", "wayland", "offscreen", ...).
    static std::string DriverName();
    // True when SDL fell back to (or was told to use) its offscreen driver.
    static bool IsOffscreen();
    // "llvmpipe (LLVM ...)" and the like.
    static std::string GlRendererName();
};

// Draws the current scene now and returns it, rows from the top; null without a GL
// context (headless).
std::shared_ptr<Texture> CaptureFrame();
// A window position (origin top-left, window units) on a drawable of the given pixel size:
// screen pixels, origin bottom-left.
Vec2 WindowToScreen(int x, int y, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
// CaptureFrame() written as a PNG; false (and a log line) without a GL context or when
// the file cannot be written.
bool TakeScreenshot(const std::string& path);

}  // namespace lumo
