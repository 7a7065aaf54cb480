/*
 * Converts points between world, viewport and screen space and picks the cameras to use. Screen
 * conversions go through PixelRect and then the viewport ones, which work from the transform and
 * the lens fields directly instead of inverting a matrix. Depth travels in z unchanged through
 * each step, so a projected point can be turned back into a world point. Main and AllCameras read
 * the registry that Awake and OnDestroy maintain.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/render/registry.h"
#include "engine/render/render_backend.h"

namespace lumo {

void Camera::Awake() {
    detail::Register(this);
    detail::EnsureRenderHooks();
}
void Camera::OnDestroy() { detail::Unregister(this); }

// Clamps both edges instead of the width, so a viewport partly off screen is cut: x -0.25 with
// width 0.5 on a 1000 pixel screen gives 0 to 250. A negative width or height becomes zero.
Rect Camera::PixelRect() const {
    float w = float(Screen::Width()), h = float(Screen::Height());
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

// An empty viewport counts as square, which avoids a division by zero height.
float Camera::Aspect() const {
    Rect r = PixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::WorldToCameraMatrix() const { return Mat4::LookAt(transform()->Position(), transform()->Rotation()); }

Mat4 Camera::ProjectionMatrix() const {
    // Keeps near above zero and far beyond near, since the projection divides by their difference
    // and a perspective one needs a positive near distance.
    float n = std::max(1e-4f, nearClipPlane), f = std::max(n + 1e-3f, farClipPlane);
    if (orthographic) {
        float hh = orthographicSize, hw = orthographicSize * Aspect();
        return Mat4::Ortho(-hw, hw, -hh, hh, n, f);
    }
    return Mat4::Perspective(std::clamp(fieldOfView, 1e-3f, 179.0f), Aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 v = WorldToCameraMatrix().MultiplyPoint(world);
    if (orthographic) {
        float hh = orthographicSize, hw = orthographicSize * Aspect();
        return {0.5f + 0.5f * v.x / hw, 0.5f + 0.5f * v.y / hh, v.z};
    }
    // t is half the view's height at distance 1. With a 60 degree field it is about 0.577, so a
    // point 10 ahead and 5.77 up lands at y = 1, the top edge.
    float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    // Points behind the camera mirror through the centre, as projections do; callers
    // check z.
    float z = std::fabs(v.z) > 1e-6f ? v.z : 1e-6f;
    return {0.5f + 0.5f * v.x / (z * t * Aspect()), 0.5f + 0.5f * v.y / (z * t), v.z};
}

// Inverse of WorldToViewportPoint, with vp.z as the distance ahead. x = 0.75 becomes nx = 0.5,
// halfway from the centre to the right edge at that depth.
Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
    float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
    Vec3 local;
    if (orthographic) {
        local = {nx * orthographicSize * Aspect(), ny * orthographicSize, vp.z};
    } else {
        float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
        local = {nx * vp.z * t * Aspect(), ny * vp.z * t, vp.z};
    }
    return transform()->Position() + transform()->Rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Rect r = PixelRect();
    Vec3 vp = WorldToViewportPoint(world);
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    Rect r = PixelRect();
    // A viewport without width or height has no fractions to compute, so its centre is used.
    float vx = r.width > 0 ? (s.x - r.x) / r.width : 0.5f;
    float vy = r.height > 0 ? (s.y - r.y) / r.height : 0.5f;
    return ViewportToWorldPoint({vx, vy, s.z});
}

Ray Camera::ViewportPointToRay(Vec2 vp) const {
    Vec3 nearPoint = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    if (orthographic) return {nearPoint, transform()->Forward().Normalized()};
    // Only the direction matters, so any second depth along the same viewport point would do.
    Vec3 farPoint = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane + 1.0f});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Ray Camera::ScreenPointToRay(Vec2 s) const {
    Rect r = PixelRect();
    return ViewportPointToRay({r.width > 0 ? (s.x - r.x) / r.width : 0.5f, r.height > 0 ? (s.y - r.y) / r.height : 0.5f});
}

Camera* Camera::Main() {
    Camera* any = nullptr;
    // A tagged camera ends the search at once; the first untagged one is kept as the fallback.
    for (Camera* c : detail::Registry<Camera>()) {
        if (!c->IsActiveAndEnabled() || c->gameObject()->IsDestroying()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!any) any = c;
    }
    return any;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    for (Camera* c : detail::Registry<Camera>())
        if (c->IsActiveAndEnabled() && !c->gameObject()->IsDestroying()) out.push_back(c);
    // The sort must be stable to keep cameras of equal depth in registry order.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace lumo
