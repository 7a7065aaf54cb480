#pragma once
// The screen the game draws on: pixels, origin bottom-left, y up. The window or the
// headless app sets the size; the canvas scalers follow it.
#include "engine/core/math.h"

namespace lumo {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
    // The part of the screen free of notches; the whole screen unless a platform says otherwise.
    static Rect SafeArea();
    static void SetSafeArea(Rect r);
    static bool IsPortrait() { return Height() > Width(); }
    static float Dpi();
    // Incremented on every size change, so dependants can re-layout cheaply.
    static int SizeVersion();
};

}  // namespace lumo
