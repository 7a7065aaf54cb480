/*
 * Wraps a base stick so that its background is placed, shown, hidden or dragged before the base
 * handles the same press, release or input. The mode and the position saved at start are the state
 * these steps share.
 */
#include "game/input/variable_joystick.h"

template <class Stick>
void VariableJoystickBase<Stick>::Start() {
    Stick::Start();
    SetMoveThreshold(moveThreshold);
    // Saved before SetMode runs, because Fixed mode writes this position straight back to the
    // background.
    if (lumo::RectTransform* bg = this->background.Get()) fixedPosition = bg->AnchoredPosition();
    SetMode(joystickType);
}

template <class Stick>
void VariableJoystickBase<Stick>::SetMode(JoystickType type) {
    joystickType = type;
    lumo::RectTransform* bg = this->background.Get();
    if (!bg) return;
    if (type == JoystickType::Fixed) {
        bg->SetAnchoredPosition(fixedPosition);
        bg->gameObject()->SetActive(true);
    } else {
        bg->gameObject()->SetActive(false);
    }
}

template <class Stick>
void VariableJoystickBase<Stick>::TouchDown(lumo::Vec2 position) {
    if (joystickType != JoystickType::Fixed)
        if (lumo::RectTransform* bg = this->background.Get()) {
            bg->SetAnchoredPosition(this->ScreenPointToAnchoredPosition(position));
            bg->gameObject()->SetActive(true);
        }
    Stick::TouchDown(position);
}

template <class Stick>
void VariableJoystickBase<Stick>::TouchUp() {
    if (joystickType != JoystickType::Fixed)
        if (lumo::RectTransform* bg = this->background.Get()) bg->gameObject()->SetActive(false);
    Stick::TouchUp();
}

template <class Stick>
void VariableJoystickBase<Stick>::HandleInput(float magnitude, lumo::Vec2 normalised, lumo::Vec2 radius,
                                              lumo::Camera* camera) {
    if (joystickType == JoystickType::Dynamic && magnitude > moveThreshold)
        if (lumo::RectTransform* bg = this->background.Get()) {
            // Only the excess over the threshold moves the background: at magnitude 1.4, threshold
            // 1 and radius 100 it shifts 40 units towards the finger.
            lumo::Vec2 pull = normalised * (magnitude - moveThreshold);
            bg->SetAnchoredPosition(bg->AnchoredPosition() + lumo::Vec2::Scale(pull, radius));
        }
    Stick::HandleInput(magnitude, normalised, radius, camera);
}

// The template bodies live in this source file, so a further base stick needs its own
// instantiation here.
template class VariableJoystickBase<JoystickWebGL>;
template class VariableJoystickBase<Joystick>;
