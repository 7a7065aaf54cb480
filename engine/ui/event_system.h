#pragma once
// engine/ui: the event system, its input and the graphic ray-caster.
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event.h"

namespace lumo {

struct RaycastHit2D {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    int depth = 0;
};

class GraphicRaycaster : public Component {
public:
    GraphicRaycaster() { AddTag(kRaycasterTag); }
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

}  // namespace lumo
