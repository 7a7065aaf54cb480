#pragma once
// The driving camera: moves a target transform (the camera object) behind and above a
// car, easing its height and heading so turns and bumps do not jerk the view, and looks at
// the car. Runs after the frame's updates; it stands still while the time scale is 0.
#include <vector>

#include "engine/core/core.h"

class CarFollowCamera : public lumo::Component {
public:
    struct Rig {
        float distance = 6.5f;      // behind the car
        float height = 2.6f;        // above the car's origin
        float lookHeight = 1.0f;    // aim point above the car's origin
        float rotationDamping = 3;  // higher follows the heading faster
        float heightDamping = 2.5f;
    };

    // Cars that may be driven in turn (one per level slot): while the followed car is
    // missing or inactive, the first active one of them is taken and the view snaps to it.
    std::vector<lumo::Ref<lumo::Transform>> cars;

    // The followed car; by default the nearest Vehicle up the hierarchy.
    lumo::Transform* Car() const { return car_.Get(); }
    void SetCar(lumo::Transform* car) { car_ = car; snapped_ = false; }
    // The moved transform; by default this component's own.
    lumo::Transform* Target() const;
    void SetTarget(lumo::Transform* target) { target_ = target; snapped_ = false; }
    const Rig& Settings() const { return rig_; }
    void SetSettings(const Rig& rig) { rig_ = rig; }
    // Puts the target at its resting place at once (level start, teleports).
    void Snap();
    // A short shake of the view, strength 0..1 (a hard hit); it dies away in kShakeSeconds.
    static constexpr float kShakeSeconds = 0.4f;
    void Shake(float strength);
    bool IsShaking() const { return shakeLeft_ > 0; }

    void LateUpdate() override;

private:
    void Place(float dt);
    void Follow(lumo::Transform* car, lumo::Transform* target);
    lumo::Ref<lumo::Transform> followed_, followedBy_;
    lumo::Ref<lumo::Transform> car_;
    lumo::Ref<lumo::Transform> target_;
    Rig rig_;
    bool snapped_ = false;
    float yaw_ = 0;
    float height_ = 0;
    float shakeLeft_ = 0, shakeStrength_ = 0;
};
