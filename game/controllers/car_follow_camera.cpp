#include "game/controllers/car_follow_camera.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/time/time.h"

using lumo::Vec3;

lumo::Transform* CarFollowCamera::Target() const {
    if (lumo::Transform* t = target_.Get()) return t;
    return transform();
}

void CarFollowCamera::Snap() {
    snapped_ = false;
    Place(0);
}

void CarFollowCamera::LateUpdate() { Place(lumo::Time::DeltaTime()); }

void CarFollowCamera::Place(float dt) {
    lumo::Transform* car = car_.Get();
    if ((!car || !car->gameObject()->ActiveInHierarchy()) && !cars.empty()) {
        for (auto& candidate : cars)
            if (lumo::Transform* c = candidate.Get(); c && c->gameObject()->ActiveInHierarchy()) {
                if (c != car) snapped_ = false;
                car = c;
                car_ = c;
                break;
            }
    }
    if (!car) {
        if (auto* v = gameObject()->GetComponentInParent<lumo::Vehicle>()) car = v->transform();
        if (!car) return;
        car_ = car;
    }
    lumo::Transform* target = Target();
    if (target == car) return;
    Vec3 carPos = car->Position();
    Vec3 fwd = car->Forward();
    float carYaw = std::atan2(fwd.x, fwd.z) * lumo::kRad2Deg;
    float carHeight = carPos.y + rig_.height;
    if (!snapped_) {
        yaw_ = carYaw;
        height_ = carHeight;
        snapped_ = true;
    } else if (dt > 0) {
        // Ease towards the car's heading along the shorter way round.
        float delta = std::remainder(carYaw - yaw_, 360.0f);
        yaw_ += delta * lumo::Clamp01(rig_.rotationDamping * dt);
        height_ = lumo::Lerp(height_, carHeight, lumo::Clamp01(rig_.heightDamping * dt));
    } else {
        return;  // paused
    }
    Vec3 back = lumo::Quat::AngleAxis(yaw_, Vec3::Up()) * Vec3::Forward() * -rig_.distance;
    Vec3 pos{carPos.x + back.x, height_, carPos.z + back.z};
    target->SetPosition(pos);
    target->LookAt(carPos + Vec3{0, rig_.lookHeight, 0});
}
