#pragma once
// Debug rays: lines the shooter components draw to show where they look (the aim ray, the
// walker's ground probe). They are drawn only while the debug view is on (F3 in the target
// range); while it is off nothing is recorded, so a normal frame pays one flag test.
//
// A scene that wants to see them places one DebugRayView; it draws the rays recorded
// during the frame's updates as thin unlit bars in its late update and forgets them.
#include <vector>

#include "engine/core/core.h"

class DebugRays {
public:
    struct Line {
        lumo::Vec3 from, to;
        lumo::Color color;
    };
    static bool Enabled();
    static void SetEnabled(bool on);
    // A ray from origin along direction, as long as direction is.
    static void DrawRay(lumo::Vec3 origin, lumo::Vec3 direction, lumo::Color color);
    static void DrawLine(lumo::Vec3 from, lumo::Vec3 to, lumo::Color color);
    // This frame's lines so far.
    static const std::vector<Line>& Lines();
    static void Clear();
};

class DebugRayView : public lumo::Component {
public:
    static constexpr float kThickness = 0.03f;  // world units
    // F3 switches the view on and off.
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    std::vector<lumo::Ref<lumo::GameObject>> bars_;  // pooled, one per line drawn
};
