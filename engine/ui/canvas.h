#pragma once
// engine/ui: Canvas, CanvasScaler and CanvasGroup, the roots of screen-space widgets.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/screen.h"
#include "engine/ui/rect_transform.h"

namespace lumo {

class Camera;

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
    CanvasScaler() { AddTag(kCanvasScalerTag); }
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
    CanvasGroup() { AddTag(kCanvasGroupTag); }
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

}  // namespace lumo
