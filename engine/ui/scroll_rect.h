#pragma once
// engine/ui: ScrollRect, a dragged view of content larger than its viewport.
#include "engine/core/object.h"
#include "engine/ui/event.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"

namespace lumo {

// Dragging moves the content with the pointer, kept inside the viewport's bounds (no
// inertia, no elastic overshoot).
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;   // a destroyed content leaves the view with nothing to move
    Ref<RectTransform> viewport;  // this object's rect when empty (or destroyed)
    bool horizontal = false, vertical = true;
    // 0 bottom, 1 top.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    bool WantsUpdate() const override { return false; }
    Event<Vec2> onValueChanged;  // normalised (horizontal, vertical) after a drag step
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override {}

private:
    RectTransform* Viewport() const;
    // Content and viewport bounds in the viewport's local units.
    bool Bounds(Rect& view, Rect& contentRect) const;
    void MoveContent(Vec2 localDelta);
    void Clamp();
};

}  // namespace lumo
