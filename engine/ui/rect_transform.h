#pragma once
// engine/ui: RectTransform, the layout of a canvas's objects.
//
// Layout trade-off: a rect keeps its anchored position as the truth and writes the
// transform's local position from it (pivot-relative to the parent's rect). Code that
// writes the local position directly (tweens, panels) is honoured: the next layout takes
// the written position as the new anchored position. Layout is lazy and pure: reading
// corners, screen rects or the anchored position brings the chain up to the root canvas
// up to date; code that reads Transform positions of UI objects should call
// UpdateLayout() first (GetWorldCorners does it).
#include <string>

#include "engine/core/object.h"
#include "engine/core/screen.h"

namespace lumo {

class Canvas;

class RectTransform : public Transform {
public:
    RectTransform() { MarkRect(); }
    Vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min; anchorMax_ = max; }
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 v) { pivot_ = v; }
    // Position of the pivot relative to the anchor reference point, in parent units.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vec2 OffsetMin() const;
    void SetOffsetMin(Vec2 v);
    Vec2 OffsetMax() const;
    void SetOffsetMax(Vec2 v);

    // Own rectangle in local units, relative to the pivot.
    Rect GetRect() const;
    // Lower-left, upper-left, upper-right, lower-right.
    void GetLocalCorners(Vec3 out[4]) const;
    void GetWorldCorners(Vec3 out[4]) const;  // canvas space = screen pixels for overlays
    // Bounding rectangle of the world corners on the screen.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vec2 screen) const;

    // Applies anchors to the parent rect; called before reading positions. Layout is
    // lazy, so setting values is cheap.
    void UpdateLayout() const;
    // Local to canvas space (screen pixels for overlays), the chain laid out first.
    Mat4 CanvasMatrix() const;
    // A screen point in this rect's local units (relative to the pivot); false when the
    // rect is degenerate (scale 0).
    bool ScreenToLocal(Vec2 screen, Vec2& local) const;

    // While one lives, each rect's size and canvas matrix are worked out once and kept (a
    // rect's matrix from its parent's kept one): for a hit test, which reads every
    // graphic's rect and, through layout, every ancestor's again, and changes nothing a
    // size or a pose depends on (anchors, size deltas, pivots, local poses, canvases, the
    // screen).
    class SizeMemo {
    public:
        SizeMemo();
        ~SizeMemo();
        SizeMemo(const SizeMemo&) = delete;
        SizeMemo& operator=(const SizeMemo&) = delete;
    };

protected:
    void OnParentChanged() override;

private:
    Vec2 AnchorReference() const;   // the anchor point in the parent's local units
    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f}, sizeDelta_{100, 100};
    mutable Vec2 anchored_{};       // the truth for the position (see the top of the file)
    mutable Vec2 written_{};        // the local x, y last written by layout
    mutable uint64_t memoRound_ = 0;  // the size memo's round memo_ was kept in
    mutable Rect memo_{};
    mutable uint64_t matrixRound_ = 0;  // the size memo's round matrixMemo_ was kept in
    mutable Mat4 matrixMemo_{};
    Rect ComputeRect() const;
    Mat4 ChainMatrix() const;
};

// Creates an object with a RectTransform under parent (its local layout kept).
GameObject* CreateUIObject(std::string name, Transform* parent);
RectTransform* GetRect(GameObject* obj);
// The transform as a rect transform, or null when it is a plain one (or null).
inline RectTransform* AsRect(Transform* t) { return t && t->IsRect() ? static_cast<RectTransform*>(t) : nullptr; }
inline const RectTransform* AsRect(const Transform* t) {
    return t && t->IsRect() ? static_cast<const RectTransform*>(t) : nullptr;
}

}  // namespace lumo
