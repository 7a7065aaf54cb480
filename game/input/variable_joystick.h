#pragma once
// Joysticks whose background may stand still or come to the finger:
// - Fixed: the background stays where the scene put it and always shows.
// - Floating: the background is hidden until a finger presses the stick's rectangle, then
//   appears under the finger and stays there until the finger lifts.
// - Dynamic: as floating, and a finger dragged further than moveThreshold radii from the
//   centre pulls the background after it, so the stick never runs out of travel.
// The shoot variants also hold isShoot while a finger is on them (an aiming stick that
// fires while held).
//
// VariableJoystickWebGL and VariableJoystickShootWebGL are fed by the multi-touch router
// (see JoystickWebGL); VariableJoystick and VariableJoystickShoot by the event system's
// single pointer.
#include "game/input/joystick.h"

enum class JoystickType { Fixed = 0, Floating = 1, Dynamic = 2 };

template <class Stick>
class VariableJoystickBase : public Stick {
public:
    float moveThreshold = 1;  // in background radii; kept positive
    JoystickType joystickType = JoystickType::Fixed;
    lumo::Vec2 fixedPosition;  // the background's anchored position at start

    float MoveThreshold() const { return moveThreshold; }
    void SetMoveThreshold(float v) { moveThreshold = std::abs(v); }
    void SetMode(JoystickType type);

    void TouchDown(lumo::Vec2 position) override;
    void TouchUp() override;
    void Start() override;

protected:
    void HandleInput(float magnitude, lumo::Vec2 normalised, lumo::Vec2 radius, lumo::Camera* camera) override;
};

// A stick that holds isShoot while pressed.
template <class Stick>
class ShootJoystick : public Stick {
public:
    bool isShoot = false;  // a finger (or the pointer) holds the stick
    void TouchDown(lumo::Vec2 position) override {
        isShoot = true;
        Stick::TouchDown(position);
    }
    void TouchUp() override {
        isShoot = false;
        Stick::TouchUp();
    }
};

class VariableJoystickWebGL : public VariableJoystickBase<JoystickWebGL> {};
class VariableJoystickShootWebGL : public ShootJoystick<VariableJoystickWebGL> {};

class VariableJoystick : public VariableJoystickBase<Joystick> {};
class VariableJoystickShoot : public ShootJoystick<VariableJoystick> {};

extern template class VariableJoystickBase<JoystickWebGL>;
extern template class VariableJoystickBase<Joystick>;
