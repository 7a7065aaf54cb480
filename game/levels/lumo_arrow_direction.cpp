#include "game/levels/lumo_arrow_direction.h"

void Lumo_ArrowDirection::Update() {
    if (lumo::Transform* target = lookAtTarget.Get()) {
        lumo::Vec3 at = target->LocalPosition();
        if (lumo::Vec3::Distance(at, transform()->Position()) > 1e-4f) transform()->LookAt(at);
    }
}
