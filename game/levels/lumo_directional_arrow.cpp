/*
 * Turns the object level toward its target each frame, unless none is set or it stands directly
 * above or below.
 */
#include "game/levels/lumo_directional_arrow.h"

void Lumo_DirectionalArrow::Update() {
    lumo::Transform* to = target.Get();
    if (!to) return;
    lumo::Vec3 here = transform()->Position(), there = to->Position();
    lumo::Vec3 at{there.x, here.y, there.z};
    if (lumo::Vec3::Distance(at, here) > 1e-4f) transform()->LookAt(at);
}
