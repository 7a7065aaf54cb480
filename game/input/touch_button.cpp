/*
 * Defaults the button's rectangle to its own and changes visibility and enabled state without
 * telling the router.
 */
#include "game/input/touch_button.h"

void TouchButton::Awake() {
    if (!buttonTransform) buttonTransform = GetComponent<lumo::RectTransform>();
}

void TouchButton::ButtonShowHideAndEnabled(bool flag, bool enabled) {
    gameObject()->SetActive(flag);
    isEnabled = enabled;
}

bool TouchButton::GetBtnActiveFlag() const { return gameObject()->ActiveSelf(); }
