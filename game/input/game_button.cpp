/*
 * Turns raw touches into press, drag and release events by testing each touch against the topmost
 * interface element every frame.
 */
#include "game/input/game_button.h"

#include "engine/input/input.h"

void GameButton::Start() {
    image_ = GetComponent<lumo::Image>();
    if (!image_) image_ = gameObject()->AddComponent<lumo::Image>();
    hits_.clear();
}

bool GameButton::IsPointerOverGameObject(lumo::Vec2 touchPosition, const std::string& uiName) {
    pointer_.position = touchPosition;
    hits_ = lumo::GraphicRaycaster::RaycastAll(touchPosition);
    if (hits_.empty()) return false;
    lumo::GameObject* top = hits_.front().gameObject;
    // The match is by name alone, so another object of the same name on top counts as this one.
    return top && top->name() == uiName;
}

void GameButton::Update() {
    const std::vector<lumo::Touch>& touches = lumo::Input::Touches();
    if (touches.empty()) return;
    for (const lumo::Touch& t : touches) {
        // No finger is remembered between frames: one that slides onto the button reports drag
        // without a press first.
        if (!IsPointerOverGameObject(t.position, gameObject()->name())) continue;
        switch (t.phase) {
            case lumo::TouchPhase::Began: onTouchDown.Invoke(); break;
            case lumo::TouchPhase::Moved:
            case lumo::TouchPhase::Stationary: onTouchDrag.Invoke(); break;
            default: onTouchUp.Invoke(); break;
        }
    }
}
