#pragma once
// The on-screen sticks in the shell's look: a dark see-through base in a white rim
// ("stick_base") with a glossy knob ("stick_knob"), hung under a stick's area and wired to
// the stick. Sizes are canvas units of the 1920 × 1080 design.
#include "engine/ui/ui.h"
#include "game/input/joystick.h"

namespace content::shell {

struct StickParts {
    lumo::RectTransform* background = nullptr;
    lumo::RectTransform* handle = nullptr;
};

// A base of the given size anchored at anchor of area (at pos from it), and its knob.
StickParts StickGraphics(lumo::Transform* area, lumo::Vec2 anchor, lumo::Vec2 pos, float size = 300);

// The same, set as stick's background and handle.
template <class Base>
StickParts StickGraphics(JoystickBase<Base>* stick, lumo::Vec2 anchor, lumo::Vec2 pos, float size = 300) {
    StickParts parts = StickGraphics(stick->transform(), anchor, pos, size);
    stick->background = parts.background;
    stick->handle = parts.handle;
    return parts;
}

}  // namespace content::shell
