/*
 * Holds one process-wide screen size and safe area; sizes that are unchanged or not positive are
 * ignored, so the version counter moves only on a real resize.
 */
#include "engine/core/screen.h"

namespace lumo {
namespace {
int g_w = 1920, g_h = 1080, g_version = 0;
bool g_customSafe = false;
Rect g_safe;
}  // namespace

int Screen::Width() { return g_w; }
int Screen::Height() { return g_h; }
void Screen::SetSize(int w, int h) {
    if (w <= 0 || h <= 0 || (w == g_w && h == g_h)) return;
    g_w = w; g_h = h; ++g_version;
}
Rect Screen::SafeArea() { return g_customSafe ? g_safe : Rect{0, 0, float(g_w), float(g_h)}; }
// A rect without positive width and height brings back the full-screen default.
void Screen::SetSafeArea(Rect r) { g_safe = r; g_customSafe = r.width > 0 && r.height > 0; }
float Screen::Dpi() { return 160.0f; }
int Screen::SizeVersion() { return g_version; }

}  // namespace lumo
