/*
 * Compares the fingers of this frame with those of the last one and turns the difference into
 * press, drag and release events on buttons. Each binding is held twice, in touchButtonMap (finger
 * to button) and in the button's activeTouches, and ReleaseTouchFromButton removes both sides.
 * Start must run before Update so that images and the event system are known. A finger belongs to
 * at most one button, chosen when it goes down, and a button counts as touched only where nothing
 * else lies on top of it.
 */
#include "game/input/touch_button_manager.h"

#include <cstdio>

namespace {
std::string Pos(lumo::Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", double(p.x), double(p.y));
    return buf;
}
const char* Flag(bool b) { return b ? "True" : "False"; }
}  // namespace

void TouchButtonManager::Start() {
    if (touchButtons.empty()) {
        lumo::Log::Info("面板没有TouchButton");
    } else {
        for (auto& ref : touchButtons) {
            TouchButton* b = ref.Get();
            // A button without a rectangle is skipped here and in TouchBegan, so it never receives
            // a finger; one without an image works but shows no tint.
            if (!b || !b->buttonTransform) continue;
            b->buttonImage = b->buttonTransform->gameObject()->GetComponent<lumo::Image>();
            if (b->buttonImage) b->buttonImage->color = b->normalColor;
        }
    }
    // Whoever places the router hands it the ray-caster and event system it stands on;
    // without one it routes through the event system in charge.
    if (!eventSystem) eventSystem = lumo::EventSystem::Current();
}

void TouchButtonManager::Update() {
    currentFrameTouches.Clear();
    // The event system's input source: engine/input, or the web page's touches in a browser.
    if (lumo::EventSystem* es = eventSystem.Get()) {
        lumo::BaseInput* in = es->InputSource();
        for (int i = 0, n = in->TouchCount(); i < n; ++i) {
            lumo::Touch t = in->GetTouch(i);
            currentFrameTouches.Set(t.fingerId, t);
        }
    } else {
        for (const lumo::Touch& t : lumo::Input::Touches()) currentFrameTouches.Set(t.fingerId, t);
    }

    // Fingers are compared by id alone and the phase is not read. With {1, 2} before and {2, 3}
    // now, 1 ends, 3 begins and 2 continues. The ended finger is passed with its record from the
    // last frame, so its release is judged at the last position seen.
    for (const auto& [id, touch] : previousFrameTouches)
        if (!currentFrameTouches.Contains(id)) TouchEnded(touch);
    for (const auto& [id, touch] : currentFrameTouches)
        if (!previousFrameTouches.Contains(id)) TouchBegan(touch);
    for (const auto& [id, touch] : currentFrameTouches)
        if (previousFrameTouches.Contains(id)) TouchContinued(touch);

    // Runs after the routing so the colour shows this frame's presses and releases, and picks up
    // an isEnabled that was set directly.
    for (auto& ref : touchButtons)
        if (TouchButton* b = ref.Get()) RefreshTint(b);

    // Ids are collected first because releasing erases from the map being walked. This catches
    // bindings whose finger is in neither frame, and they end without onTouchUp.
    scratchIds_.clear();
    for (const auto& entry : touchButtonMap)
        if (!currentFrameTouches.Contains(entry.first) && !previousFrameTouches.Contains(entry.first))
            scratchIds_.push_back(entry.first);
    for (int id : scratchIds_) ReleaseTouchFromButton(id, false);

    // Swapping hands the snapshot over without copying and lets both lists keep their storage.
    previousFrameTouches.Swap(currentFrameTouches);
    currentFrameTouches.Clear();
}

void TouchButtonManager::TouchBegan(const lumo::Touch& touch) {
    for (auto& ref : touchButtons) {
        TouchButton* b = ref.Get();
        if (!b || !b->buttonTransform || !b->isEnabled) continue;
        if (!IsTouchOnButton(b, touch.position)) continue;
        // Both sides of the binding are stored before the event fires, so a listener that disables
        // the button through SetButtonEnabled finds the finger and releases it. The first match in
        // list order wins.
        b->activeTouches.Set(touch.fingerId, touch);
        touchButtonMap.Set(touch.fingerId, ref);
        ButtonPressed(b, touch.fingerId, touch.position);
        return;
    }
}

void TouchButtonManager::TouchContinued(const lumo::Touch& touch) {
    lumo::Ref<TouchButton>* bound = touchButtonMap.Find(touch.fingerId);
    // A finger that went down beside the buttons has no binding and gets none by sliding onto one.
    if (!bound) return;
    TouchButton* b = bound->Get();
    if (!b) {
        touchButtonMap.Erase(touch.fingerId);  // the button went away under the finger
        return;
    }
    if (lumo::Touch* record = b->activeTouches.Find(touch.fingerId)) *record = touch;
    // A disabled button lets go silently, a finger still on it drags, and a finger that slid off
    // or got covered releases with onTouchUp. Sliding back does not bind it again.
    if (!b->isEnabled) ReleaseTouchFromButton(touch.fingerId, false);
    else if (IsTouchOnButton(b, touch.position)) ButtonDrag(b, touch.fingerId, touch.position);
    else ReleaseTouchFromButton(touch.fingerId, true);
}

void TouchButtonManager::TouchEnded(const lumo::Touch& touch) {
    lumo::Ref<TouchButton>* bound = touchButtonMap.Find(touch.fingerId);
    if (!bound) return;
    TouchButton* b = bound->Get();
    // onTouchUp needs an enabled button that is still uncovered at the last position; otherwise
    // the binding is just removed.
    bool fire = b && b->isEnabled && IsTouchOnButton(b, touch.position);
    ReleaseTouchFromButton(touch.fingerId, fire);
}

void TouchButtonManager::ReleaseTouchFromButton(int touchId, bool triggerReleaseEvent) {
    lumo::Ref<TouchButton>* bound = touchButtonMap.Find(touchId);
    if (!bound) return;
    // Copied because erasing the map entry destroys what bound points to. Both sides are removed
    // before the event, so a listener already sees the finger gone.
    lumo::Ref<TouchButton> ref = *bound;
    touchButtonMap.Erase(touchId);
    TouchButton* b = ref.Get();
    if (!b) return;
    b->activeTouches.Erase(touchId);
    if (triggerReleaseEvent) ButtonReleased(b, touchId);
    if (lumo::Log::Listening())
        lumo::Log::Info("Released touch " + std::to_string(touchId) + " from button " + b->gameObject()->name());
}

void TouchButtonManager::ReleaseAllTouchesFromButton(TouchButton* button) {
    if (!button) return;
    // scratchIds_ is shared with Update. Both loops release without firing, so no listener can
    // call back in here and refill the list while it is being walked.
    scratchIds_.clear();
    for (const auto& entry : button->activeTouches) scratchIds_.push_back(entry.first);
    for (int id : scratchIds_) ReleaseTouchFromButton(id, false);
    // Removes records that have no entry in touchButtonMap, which the release above passes over.
    button->activeTouches.Clear();
}

void TouchButtonManager::SetButtonEnabled(TouchButton* button, bool enabled) {
    // An unchanged state returns early, so disabling twice releases nothing the second time.
    if (!button || button->isEnabled == enabled) return;
    button->isEnabled = enabled;
    if (!enabled) ReleaseAllTouchesFromButton(button);
    RefreshTint(button);
}

void TouchButtonManager::RefreshTint(TouchButton* b) {
    if (!b->buttonTransform) return;
    lumo::Image* image = b->buttonImage.Get();
    if (!image) return;
    // Disabled is tested first and wins over pressed.
    if (!b->isEnabled) image->color = b->disabledColor;
    else if (!b->activeTouches.Empty()) image->color = b->pressedColor;
    else image->color = b->normalColor;
}

bool TouchButtonManager::IsTouchOnButton(TouchButton* button, lumo::Vec2 touchPosition) {
    lumo::RectTransform* rect = button ? button->buttonTransform.Get() : nullptr;
    // The rectangle test comes first, so the ray cast runs only for points inside the button.
    if (!rect || !rect->ContainsScreenPoint(touchPosition)) return false;
    return !IsButtonObstructed(button, touchPosition);
}

bool TouchButtonManager::IsButtonObstructed(TouchButton* button, lumo::Vec2 touchPosition) {
    // Without both components the button counts as uncovered, so touches still work on the
    // rectangle alone.
    if (!graphicRaycaster || !eventSystem) {
        lumo::Log::Warning("遮挡检测组件缺失，跳过遮挡检查");
        return false;
    }
    // Whatever is drawn over the button covers it, on any canvas (a dialog on a canvas of its
    // own over the HUD's), as the event system sees it: topmost canvas first.
    lumo::GraphicRaycaster::RaycastAll(touchPosition, raycastResults);
    if (raycastResults.empty()) return false;
    lumo::GameObject* top = raycastResults.front().gameObject;
    lumo::GameObject* own = button->gameObject();
    // A hit on a child, such as a label on the button, counts as the button itself. The comparison
    // uses the button's own object, not the one holding buttonTransform.
    if (top && (top == own || top->transform()->IsChildOf(own->transform()))) {
        lumo::Log::Info("未遮挡");
        return false;
    }
    lumo::Log::Info("遮挡");
    return true;
}

void TouchButtonManager::ButtonPressed(TouchButton* button, int touchId, lumo::Vec2 postion) {
    if (lumo::Log::Listening()) {
        lumo::Log::Info(button->gameObject()->name() + " 按下 (ID:" + std::to_string(touchId) + ") 位置(POS:" + Pos(postion) + ")");
        lumo::Log::Info(std::string("TouchDown:") + Flag(true));
    }
    button->onTouchDown.Invoke(postion);
}

void TouchButtonManager::ButtonDrag(TouchButton* button, int touchId, lumo::Vec2 postion) {
    // Every frame a finger is held: the lines are put together only when someone reads them.
    if (lumo::Log::Listening()) {
        lumo::Log::Info(button->gameObject()->name() + " 拖拽 (ID:" + std::to_string(touchId) + ") 位置(POS:" + Pos(postion) + ")");
        lumo::Log::Info(std::string("TouchDrag:") + Flag(true));
    }
    button->onTouchDrag.Invoke(postion);
}

void TouchButtonManager::ButtonReleased(TouchButton* button, int touchId) {
    if (lumo::Log::Listening()) {
        lumo::Log::Info(button->gameObject()->name() + " 释放 (ID:" + std::to_string(touchId) + ")");
        lumo::Log::Info(std::string("TouchUp:") + Flag(true));
    }
    // Unlike press and drag, the release carries no position.
    button->onTouchUp.Invoke();
}
