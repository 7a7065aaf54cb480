#pragma once
// The aim probe of a first-person shooter: each frame while enabled it casts a ray from the
// main camera through the middle of the screen against the enemies' layer "Enemys" and
// keeps what it found: the point aimed at and the enemy under the sights (none on a miss,
// the point then being (0, 0, 50)). It fires nothing itself; a gun reads what it found.
//
// It starts disabled: creation switches it off, and a scene (the target range) switches it
// on once the player holds a gun.
#include "engine/core/core.h"

class PlayerAutoshoot : public lumo::Component {
public:
    static constexpr const char* kEnemyLayer = "Enemys";
    static constexpr float kDebugRayLength = 40.0f;
    static constexpr lumo::Vec3 kMissPoint{0, 0, 50};

    bool isEnabled = true;  // creation sets it to false
    lumo::Ref<lumo::GameObject> player;  // its own object

    lumo::Vec3 FirePoint() const { return firePoint_; }
    void SetFirePoint(lumo::Vec3 p) { firePoint_ = p; }
    lumo::Transform* FireHitObject() const { return fireHitObject_.Get(); }
    void SetFireHitObject(lumo::Transform* t) { fireHitObject_ = t; }

    void Awake() override;
    void Update() override;
    // One probe now: the aimed point and the enemy hit, from the main camera's centre ray.
    void UpdateFirePoint();

private:
    lumo::Vec3 firePoint_{};
    lumo::Ref<lumo::Transform> fireHitObject_;
};
