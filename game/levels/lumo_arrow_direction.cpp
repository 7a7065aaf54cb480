#include "game/levels/lumo_arrow_direction.h"

#include "engine/render/render.h"

void Lumo_ArrowDirection::Update() {
    lumo::Transform* target = lookAtTarget.Get();
    if (!target) return;
    lumo::Vec3 at = target->LocalPosition();
    lumo::Vec3 pos = transform()->Position();
    if (lumo::Vec3::Distance(at, pos) <= 1e-4f) return;
    transform()->LookAt(at);
    lumo::Camera* camera = faceCamera ? lumo::Camera::Main() : nullptr;
    if (!camera) return;
    lumo::Vec3 forward = (at - pos).Normalized();
    lumo::Vec3 toCamera = camera->transform()->Position() - pos;
    lumo::Vec3 up = toCamera - forward * lumo::Vec3::Dot(toCamera, forward);
    // Pointing straight at the camera or away from it any roll shows the face: keep upright.
    if (up.Length() < 1e-3f) return;
    transform()->SetRotation(lumo::Quat::LookRotation(forward, up.Normalized()));
}
