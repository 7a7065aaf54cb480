#pragma once
// Keeps the two stick areas (the move stick's on the left, the aiming stick's on the
// right) at half the screen's width each, following every change of width; their heights
// stay as the scene made them.
//
// Widths are set in canvas units worth half the screen in pixels, so on a canvas scaled
// to the screen the areas still meet in the middle (at a scale of 1 the two are the same).
#include "engine/core/core.h"
#include "engine/ui/ui.h"

class ScreenResolutionMonitor : public lumo::Component {
public:
    lumo::Ref<lumo::RectTransform> moveRectTransform;
    lumo::Ref<lumo::RectTransform> shootRectTransform;
    int lastWidth = 0;  // screen pixels last applied

    void Start() override;
    void Update() override;
    void Apply();
};
