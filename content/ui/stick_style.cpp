#include "content/ui/stick_style.h"

#include "content/ui/shell_style.h"

namespace content::shell {

StickParts StickGraphics(lumo::Transform* area, lumo::Vec2 anchor, lumo::Vec2 pos, float size) {
    // The pictures show the stick; the area under them takes the fingers.
    lumo::Image* base = PictureNode(area, "background", "stick_base", anchor, pos, {size, size});
    lumo::Image* knob = PictureNode(base->transform(), "handle", "stick_knob", kCenter, {0, 0}, {size * 0.42f, size * 0.42f});
    return {lumo::GetRect(base->gameObject()), lumo::GetRect(knob->gameObject())};
}

}  // namespace content::shell
