#pragma once
// On-screen joysticks: a round background with a knob (the handle) on a canvas. The stick
// reads the finger's offset from the background's centre in background radii, so the
// input is (0, 0) at the centre and has length 1 at the rim; a dead zone makes small
// offsets 0, anything past the rim reads as a unit vector, and the handle follows the
// input out to handleRange radii. An axis restriction keeps one axis; snapping turns an
// axis into -1, 0 or 1 (with both axes free, by the angle from straight up: the middle
// 45° of each side of the circle snaps the other axis to 0).
//
// Two ways of feeding the same stick:
// - JoystickWebGL is a TouchButton: the multi-touch router binds a finger to it and the
//   scene wires the router's onTouchDown, onTouchDrag and onTouchUp to TouchDown,
//   TouchDrag and TouchUp (BindToRouter does the wiring), so several sticks and buttons
//   can be held at once.
// - Joystick takes the event system's single-pointer events (down, drag, up) on its own
//   rectangle, as a plain widget; a press only reads once the pointer has moved past the
//   event system's drag threshold, as drags do.
//
// Both share JoystickBase, which holds the maths; the variable sticks (fixed, floating,
// dynamic) are in variable_joystick.h.
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/input/touch_button.h"

enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

template <class Base>
class JoystickBase : public Base {
public:
    float handleRange = 1;  // handle travel in background radii; kept positive
    float deadZone = 0;     // input lengths up to this read 0; kept positive
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    lumo::Ref<lumo::RectTransform> background;
    lumo::Ref<lumo::RectTransform> handle;
    lumo::Ref<lumo::RectTransform> baseRect;  // the stick's own rectangle, found at start
    lumo::Ref<lumo::Canvas> canvas;           // the root canvas it sits on, found at start
    // The camera of a camera-space canvas. Every canvas lays out as an overlay, where
    // screen pixels are canvas space, so it stays empty.
    lumo::Ref<lumo::Camera> cam;
    lumo::Vec2 input;  // each axis in -1..1; non-zero only while held

    // The input, each axis snapped when its snap flag is set.
    float Horizontal() const { return snapX ? SnapFloat(input.x, AxisOptions::Horizontal) : input.x; }
    float Vertical() const { return snapY ? SnapFloat(input.y, AxisOptions::Vertical) : input.y; }
    lumo::Vec2 Direction() const { return {Horizontal(), Vertical()}; }

    float HandleRange() const { return handleRange; }
    void SetHandleRange(float v) { handleRange = std::abs(v); }
    float DeadZone() const { return deadZone; }
    void SetDeadZone(float v) { deadZone = std::abs(v); }
    AxisOptions GetAxisOptions() const { return axisOptions; }
    void SetAxisOptions(AxisOptions v) { axisOptions = v; }
    bool SnapX() const { return snapX; }
    void SetSnapX(bool v) { snapX = v; }
    bool SnapY() const { return snapY; }
    void SetSnapY(bool v) { snapY = v; }

    // Screen pixels. A press reads as a drag to where it lands.
    virtual void TouchDown(lumo::Vec2 position) { TouchDrag(position); }
    void TouchDrag(lumo::Vec2 position);
    virtual void TouchUp();

    void Start() override;
    bool WantsUpdate() const override { return true; }  // it needs its start

protected:
    // One drag step: magnitude and normalised are the raw input's, radius the background's
    // half size in canvas units. Turns input to 0 inside the dead zone and to unit length
    // past the rim.
    virtual void HandleInput(float magnitude, lumo::Vec2 normalised, lumo::Vec2 radius, lumo::Camera* camera);
    // A screen point as an anchored position of the background inside the stick's rectangle.
    lumo::Vec2 ScreenPointToAnchoredPosition(lumo::Vec2 screen) const;

private:
    float SnapFloat(float value, AxisOptions snapAxis) const;
};

// The stick fed by the multi-touch router.
class JoystickWebGL : public JoystickBase<TouchButton> {};

// The single-pointer stick, fed by the event system.
class Joystick : public JoystickBase<lumo::Component>,
                 public lumo::IPointerDownHandler,
                 public lumo::IDragHandler,
                 public lumo::IPointerUpHandler {
public:
    void OnPointerDown(lumo::PointerEventData& e) override { TouchDown(e.position); }
    void OnDrag(lumo::PointerEventData& e) override { TouchDrag(e.position); }
    void OnPointerUp(lumo::PointerEventData&) override { TouchUp(); }
};

// Wires the router's events of stick to its TouchDown, TouchDrag and TouchUp.
void BindToRouter(JoystickWebGL* stick);

extern template class JoystickBase<TouchButton>;
extern template class JoystickBase<lumo::Component>;
