#pragma once
// engine/physics: Rigidbody, a simulated body made of its colliders.
#include <cstdint>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/collision.h"

namespace lumo {

enum RigidbodyConstraints : uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 1, kFreezePositionY = 1u << 2, kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4, kFreezeRotationY = 1u << 5, kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

// A simulated body made of the colliders on its object and its children (down to the
// next Rigidbody). Dynamic bodies are moved by forces and contacts and write their pose to
// the Transform; kinematic bodies follow their Transform (or MovePosition/MoveRotation)
// and push dynamic ones. Values set while the body is disabled apply when it is enabled;
// disabling a body forgets its velocity.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float Mass() const { return mass_; }  // kilograms, > 0
    void SetMass(float mass);
    float Drag() const { return drag_; }  // linear, per second (see the header notes)
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool IsKinematic() const { return kinematic_; }
    // Switching either way stops the body; a dynamic body starts from rest.
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    uint32_t Constraints() const { return constraints_; }
    void SetConstraints(uint32_t constraints);

    Vec3 Velocity() const;  // world, metres per second
    void SetVelocity(Vec3 v);
    Vec3 AngularVelocity() const;  // world, radians per second
    void SetAngularVelocity(Vec3 w);
    // Local centre of mass. By default the volume-weighted centre of the colliders.
    Vec3 CenterOfMass() const;
    void SetCenterOfMass(Vec3 local);
    void ResetCenterOfMass();

    // The object's pose as the physics world sees it.
    Vec3 Position() const;
    Quat Rotation() const;
    // Kinematic: moves there during the next step, pushing what is in the way.
    // Dynamic: teleports at the next step.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    Vec3 GetPointVelocity(Vec3 worldPoint) const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // Drawn frames show a moving body between its last two physics states (the step ahead
    // of the frame's time is not simulated yet). A follower (a camera chasing the car) is
    // drawn moved by as much as the body, so it follows the body as drawn; nothing the game
    // reads is moved. Followers that are destroyed drop out.
    void AddDrawnFollower(Transform* follower);
    void RemoveDrawnFollower(Transform* follower);

    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    friend struct physics_detail::World;
    std::vector<Ref<Transform>> drawnFollowers_;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    uint32_t constraints_ = kFreezeNone;
    bool customCenterOfMass_ = false;
    Vec3 centerOfMass_{};
    Vec3 pendingVelocity_{};
    Vec3 pendingAngularVelocity_{};
    uint64_t physicsId_ = physics_detail::NextId();
    physics_detail::BodyState* state_ = nullptr;  // owned by the world while enabled
};

}  // namespace lumo
