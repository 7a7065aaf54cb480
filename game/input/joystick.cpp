/*
 * Turns a finger's screen position into a stick input and moves the handle to match. TouchDrag
 * does the work: it measures the offset, drops a locked axis, lets HandleInput adjust the shared
 * input member, then places the handle from the result. Start must run first, as it finds the
 * canvas whose scale the measurement uses.
 */
#include "game/input/joystick.h"

#include <algorithm>
#include <cmath>

template <class Base>
void JoystickBase<Base>::Start() {
    // Passing the fields through their own setters makes negative values set from outside
    // positive.
    SetHandleRange(handleRange);
    SetDeadZone(deadZone);
    baseRect = lumo::GetRect(this->gameObject());
    canvas = lumo::Canvas::CanvasOf(this->gameObject());
    if (!canvas) lumo::Log::Error("The Joystick is not placed inside a canvas");
    if (lumo::RectTransform* bg = background.Get()) bg->SetPivot({0.5f, 0.5f});
    if (lumo::RectTransform* h = handle.Get()) {
        h->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        h->SetPivot({0.5f, 0.5f});
        h->SetAnchoredPosition({0, 0});
    }
}

template <class Base>
void JoystickBase<Base>::TouchDrag(lumo::Vec2 position) {
    lumo::RectTransform* bg = background.Get();
    if (!bg) return;
    cam = nullptr;  // overlay layout: the background's canvas position is its screen point
    lumo::Vec2 centre = bg->ScreenRect().Center();  // the pivot is the centre
    lumo::Vec2 radius = bg->SizeDelta() * 0.5f;
    float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    lumo::Vec2 offset = position - centre;
    // The radius is in canvas units and the offset in pixels, so the scale joins them: with radius
    // 100 and scale 2, a finger 100 pixels to the right gives 0.5.
    input = {offset.x / (radius.x * scale), offset.y / (radius.y * scale)};
    if (!std::isfinite(input.x) || !std::isfinite(input.y)) input = {};  // a background of no size
    // Done before HandleInput, so the dead zone and the rim judge only the axis that is kept.
    if (axisOptions == AxisOptions::Horizontal) input = {input.x, 0};
    else if (axisOptions == AxisOptions::Vertical) input = {0, input.y};
    HandleInput(input.Length(), input.Normalized(), radius, cam.Get());
    if (lumo::RectTransform* h = handle.Get())
        h->SetAnchoredPosition({input.x * radius.x * handleRange, input.y * radius.y * handleRange});
}

template <class Base>
void JoystickBase<Base>::TouchUp() {
    input = {};
    if (lumo::RectTransform* h = handle.Get()) h->SetAnchoredPosition({0, 0});
}

template <class Base>
void JoystickBase<Base>::HandleInput(float magnitude, lumo::Vec2 normalised, lumo::Vec2, lumo::Camera*) {
    // A length exactly equal to deadZone still reads as 0.
    if (magnitude > deadZone) {
        if (magnitude > 1) input = normalised;
    } else {
        input = {};
    }
}

template <class Base>
float JoystickBase<Base>::SnapFloat(float value, AxisOptions snapAxis) const {
    if (value == 0) return value;
    float sign = value > 0 ? 1.0f : -1.0f;
    if (axisOptions == AxisOptions::Both) {
        // Degrees between the input and straight up.
        float length = input.Length();
        float cosine = length > 0 ? std::clamp(input.y / length, -1.0f, 1.0f) : 1.0f;
        float angle = std::acos(cosine) * 180.0f / 3.14159265358979f;
        // An input of (0.2, 0.9) lies about 12.5° from straight up, so the horizontal axis snaps
        // to 0 and the vertical to 1. On a diagonal neither range applies and both axes give their
        // sign.
        if (snapAxis == AxisOptions::Horizontal) return angle < 22.5f || angle > 157.5f ? 0.0f : sign;
        if (snapAxis == AxisOptions::Vertical) return angle > 67.5f && angle < 112.5f ? 0.0f : sign;
        return value;
    }
    return sign;
}

template <class Base>
lumo::Vec2 JoystickBase<Base>::ScreenPointToAnchoredPosition(lumo::Vec2 screen) const {
    lumo::RectTransform* own = baseRect.Get();
    lumo::RectTransform* bg = background.Get();
    if (!own || !bg) return {};
    lumo::Vec2 local;
    // When the point cannot be converted, the background keeps its present place.
    if (!own->ScreenToLocal(screen, local)) return bg->AnchoredPosition();
    // From the pivot to the background's anchor point inside the stick's rectangle.
    lumo::Rect r = own->GetRect();
    lumo::Vec2 size{r.width, r.height};
    return local + lumo::Vec2::Scale(own->Pivot(), size) - lumo::Vec2::Scale(bg->AnchorMax(), size);
}

// The template's bodies live here, so a stick on another base class needs its own line, with a
// matching extern one in the header.
template class JoystickBase<TouchButton>;
template class JoystickBase<lumo::Component>;

void BindToRouter(JoystickWebGL* stick) {
    // The listeners hold a Ref and test it on each call, rather than keeping the bare pointer.
    lumo::Ref<JoystickWebGL> ref = stick;
    stick->onTouchDown.AddListener([ref](lumo::Vec2 p) {
        if (JoystickWebGL* s = ref.Get()) s->TouchDown(p);
    });
    stick->onTouchDrag.AddListener([ref](lumo::Vec2 p) {
        if (JoystickWebGL* s = ref.Get()) s->TouchDrag(p);
    });
    stick->onTouchUp.AddListener([ref] {
        if (JoystickWebGL* s = ref.Get()) s->TouchUp();
    });
}
