#pragma once
// The multi-touch button router: each frame it reads every raw touch, binds each new
// finger to the first enabled button of touchButtons under it that no other interface
// element covers (anything drawn over it, on any canvas), follows the finger while it
// stays there and releases it when it lifts, slides off, gets covered or the button is
// disabled. One button may hold several fingers; a finger holds at most one button, and a
// finger that began on no button is never bound.
//
// Begin and end are decided by a finger id appearing or disappearing between two frames,
// never by the touch's phase, so a lift is seen one frame after the touch reads Ended.
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/input/touch_button.h"

class TouchButtonManager : public lumo::Component {
public:
    // What it stands on, handed in by whoever places it (the HUD's layout): the panel
    // canvas's ray-caster and the game scene's event system (the one in charge at start
    // unless set). Without a ray-caster no cover test is made.
    lumo::Ref<lumo::GraphicRaycaster> graphicRaycaster;
    lumo::Ref<lumo::EventSystem> eventSystem;
    std::vector<lumo::Ref<TouchButton>> touchButtons;    // in priority order
    FingerMap<lumo::Ref<TouchButton>> touchButtonMap;
    FingerMap<lumo::Touch> currentFrameTouches;
    FingerMap<lumo::Touch> previousFrameTouches;
    std::vector<lumo::RaycastHit2D> raycastResults;

    // Disabling releases the button's fingers without release events; the tint follows.
    void SetButtonEnabled(TouchButton* button, bool enabled);
    void ReleaseAllTouchesFromButton(TouchButton* button);
    void ReleaseTouchFromButton(int touchId, bool triggerReleaseEvent);

    // Inside the button's rectangle and not covered.
    bool IsTouchOnButton(TouchButton* button, lumo::Vec2 touchPosition);
    // The topmost interface element at the point, over every canvas, is neither the button
    // nor below it.
    bool IsButtonObstructed(TouchButton* button, lumo::Vec2 touchPosition);

    void ButtonPressed(TouchButton* button, int touchId, lumo::Vec2 postion);
    void ButtonDrag(TouchButton* button, int touchId, lumo::Vec2 postion);
    void ButtonReleased(TouchButton* button, int touchId);

    void Start() override;
    void Update() override;

private:
    void TouchBegan(const lumo::Touch& touch);
    void TouchContinued(const lumo::Touch& touch);
    void TouchEnded(const lumo::Touch& touch);
    void RefreshTint(TouchButton* button);
    std::vector<int> scratchIds_;
};
