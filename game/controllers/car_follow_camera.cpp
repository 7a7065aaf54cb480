/*
 * Places a camera behind a car once a frame, after the updates. Place chooses the car, ties the
 * target to the car's body through Follow, then eases yaw_ and height_ and builds the position
 * from them. While snapped_ is false the next Place jumps to the resting values instead of easing.
 * A shake is added on top and never enters the eased state.
 */
#include "game/controllers/car_follow_camera.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/time/time.h"

using lumo::Vec3;

lumo::Transform* CarFollowCamera::Target() const {
    if (lumo::Transform* t = target_.Get()) return t;
    return transform();
}

// Drawn frames show the car between its physics states; the camera is drawn moved with it,
// so the car stands still in the view however the frames fall between the steps.
void CarFollowCamera::Follow(lumo::Transform* car, lumo::Transform* target) {
    // Place calls this on each run, so an unchanged pair must cost nothing.
    if (followed_.Get() == car && followedBy_.Get() == target) return;
    // The old body lets go first, or two cars would both move the target.
    if (lumo::Transform* old = followed_.Get())
        if (auto* body = old->gameObject()->GetComponent<lumo::Rigidbody>()) body->RemoveDrawnFollower(followedBy_.Get());
    if (auto* body = car->gameObject()->GetComponent<lumo::Rigidbody>()) body->AddDrawnFollower(target);
    followed_ = car;
    followedBy_ = target;
}

// Clearing snapped_ lets Place work with a step of 0, which otherwise counts as paused.
void CarFollowCamera::Snap() {
    snapped_ = false;
    Place(0);
}

void CarFollowCamera::LateUpdate() { Place(lumo::Time::DeltaTime()); }

void CarFollowCamera::Place(float dt) {
    lumo::Transform* car = car_.Get();
    // If no listed car is active either, the current one stays followed.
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
    // Without a separate target, a camera sitting on the car itself would move the car.
    if (target == car) return;
    Follow(car, target);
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
        // From 170 to -170 degrees delta is 20, not -340; with damping 3 and a step of 1/60 s the
        // yaw turns by 1 degree. The clamp stops a long frame from overshooting.
        yaw_ += delta * lumo::Clamp01(rig_.rotationDamping * dt);
        height_ = lumo::Lerp(height_, carHeight, lumo::Clamp01(rig_.heightDamping * dt));
    } else {
        return;  // paused
    }
    Vec3 back = lumo::Quat::AngleAxis(yaw_, Vec3::Up()) * Vec3::Forward() * -rig_.distance;
    Vec3 pos{carPos.x + back.x, height_, carPos.z + back.z};
    Vec3 look = carPos + Vec3{0, rig_.lookHeight, 0};
    if (shakeLeft_ > 0 && dt > 0) {
        // A fixed wobble, fading out: the same hit shakes the same way on every run.
        shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
        // After 0.1 s of the 0.4 s, fade is 0.75.
        float t = kShakeSeconds - shakeLeft_, fade = shakeLeft_ / kShakeSeconds;
        float a = 0.35f * shakeStrength_ * fade;
        Vec3 side = lumo::Quat::AngleAxis(yaw_, Vec3::Up()) * Vec3::Right();
        Vec3 wobble = side * (a * std::sin(t * 47.0f)) + Vec3{0, a * 0.7f * std::sin(t * 61.0f + 1.3f), 0};
        pos = pos + wobble;
        // The aim moves half as far as the camera, so the view tilts a little as well as shifting.
        look = look + wobble * 0.5f;
    }
    target->SetPosition(pos);
    target->LookAt(look);
}

void CarFollowCamera::Shake(float strength) {
    // A weaker hit during a shake restarts the time but keeps the stronger strength: 0.3 after 0.8
    // stays 0.8.
    shakeStrength_ = std::max(shakeLeft_ > 0 ? shakeStrength_ : 0.0f, lumo::Clamp01(strength));
    shakeLeft_ = kShakeSeconds;
}
