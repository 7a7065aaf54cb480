#pragma once
// Cameras: perspective or orthographic, drawn by depth onto their viewport rectangle.
//
// Screen points are pixels with the origin bottom-left (as lumo::Screen); the z of a
// screen point is the distance in front of the camera along its forward axis, in world
// units. The camera's transform scale is ignored.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/screen.h"

namespace lumo {

class Camera : public Component {
public:
    enum class ClearFlags { SolidColor, Depth, Nothing };

    bool orthographic = false;
    float fieldOfView = 60.0f;       // vertical, degrees
    float orthographicSize = 5.0f;   // half the view's height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0, 0, 1, 1};           // viewport, fractions of the screen
    Color backgroundColor = Color::Hex(0x8fc8f0);
    ClearFlags clearFlags = ClearFlags::SolidColor;
    float depth = 0.0f;              // lower depths draw first
    int cullingMask = -1;            // bit n draws objects on layer n

    bool WantsUpdate() const override { return false; }
    void Awake() override;
    void OnDestroy() override;

    // The viewport in screen pixels.
    Rect PixelRect() const;
    float Aspect() const;
    Mat4 WorldToCameraMatrix() const;  // view space: +z forward, y up
    Mat4 ProjectionMatrix() const;     // view space to GL clip space

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;   // x, y in 0..1 over the viewport
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    // From the near plane through the screen point (parallel rays for orthographic).
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;

    // First active and enabled camera tagged "MainCamera", else the first active one.
    static Camera* Main();
    // Active and enabled cameras by depth (then creation order): the draw order.
    static std::vector<Camera*> AllCameras();
};

}  // namespace lumo
