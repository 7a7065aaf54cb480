#pragma once
// engine/physics: rigid bodies, colliders, trigger volumes, ray casts and overlaps, the
// capsule mover. The car (Vehicle and its driver input) is in vehicle.h.
//
// Design notes (the trade-offs, in one place):
// - Everything is a component. A Collider on an object (or under it) with a Rigidbody moves
//   with that body; a Collider with no Rigidbody above it is static geometry that the game
//   may still move through its Transform. Each physics step first reads every static,
//   kinematic and character pose from the Transforms, then steps the world, then writes the
//   dynamic bodies' poses back. Moving a dynamic body's Transform teleports the body.
// - One fixed step runs per engine fixed step (1/50 s), after every FixedUpdate. With time
//   scale 0 no step runs: bodies stand still and no trigger calls are made.
// - Trigger volumes use an exact shape test (not bounding boxes) against every collider
//   that has a Rigidbody or is a CharacterController; two static colliders never meet.
//   A pair is entered on the first step it overlaps, stays on each later step, and exits
//   on the first step it no longer does, or at once when either collider is disabled,
//   deactivated or destroyed. Calls go to the enabled components of both objects (and of
//   each side's Rigidbody object when the collider sits on a child); a disabled component
//   hears nothing. Inactive objects get nothing; an object destroyed this frame still hears
//   this frame's steps, but not the exit caused by its own removal.
// - Contacts: when two solid colliders start touching (at least one of them on a dynamic
//   body), both sides get OnCollisionEnter once, with the other collider, its body and the
//   closing speed just before the hit; a contact lasts while Bullet keeps any point for
//   the pair, so resting and sliding do not begin again. Disabling a collider ends its
//   contacts silently; enabled again while touching, it begins anew.
// - Events of a step (trigger enter, stay, exit, then contact begins, in creation order of
//   the colliders) are gathered into buffers the world reuses, and delivered once all are
//   known, so a steady step allocates nothing and a handler cannot disturb the gathering.
// - Drag is the usual game-engine drag: each step v *= 1 / (1 + drag * dt), so drag 3 takes
//   a free body to about 5 % of its speed in one second and drag 0.05 keeps about 95 %.
// - Order is deterministic: bodies, colliders, triggers and vehicles are processed in
//   creation order, and the world is rebuilt from scratch by Engine::Reset.
// - Reparenting a collider under another Rigidbody takes effect when the collider or the
//   body is next enabled. Contacts between bodies use the layer of the body's own object.
// - Pointers in a RaycastHit or an OverlapSphere result are valid until the end of the
//   frame (objects are freed there); keep a Ref<Collider> to hold one longer.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"

namespace lumo {

namespace physics_detail {
struct ColliderState;
struct BodyState;
struct World;
uint64_t NextId();  // creation order of physics components, for deterministic iteration
}  // namespace physics_detail

class Rigidbody;
class Collider;

// ---- Layers and masks ----
// An object's layer is GameObject::layer() (0..31); a mask has bit (1 << layer) set for
// each layer it includes.
class LayerMask {
public:
    static constexpr uint32_t kAll = 0xFFFFFFFFu;
    static constexpr int kIgnoreRaycastLayer = 2;
    // Every layer but "Ignore Raycast": the default of ray casts and CheckSphere.
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

    // Names are project settings: they survive Engine::Reset. Built in: 0 "Default",
    // 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
    static void SetLayerName(int layer, std::string name);
    static std::string LayerToName(int layer);  // "" when unnamed or out of range
    static int NameToLayer(std::string_view name);  // -1 when unknown
    // Unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

enum class ForceMode {
    Force,           // newtons, over the next step (mass matters)
    Acceleration,    // metres per second squared, over the next step (mass ignored)
    Impulse,         // newton-seconds, at once (mass matters)
    VelocityChange,  // metres per second, at once (mass ignored)
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vec3 point;
    Vec3 normal;          // surface normal at the hit, facing the ray
    float distance = 0;   // from the ray origin
    Collider* collider = nullptr;
    int triangleIndex = -1;  // MeshCollider hits only
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

// What OnCollisionEnter hands over: the other side of a contact that has just begun.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the body it moves with; null for static geometry
    Vec3 point;                      // world, where the two touch
    Vec3 normal;                     // world, unit, from the other side towards this one
    Vec3 relativeVelocity;           // this side's velocity minus the other's at the point, m/s
    float impactSpeed = 0;           // closing speed along the normal, m/s, >= 0
    GameObject* gameObject() const;  // the other collider's object
};

// ---- Colliders ----

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger takes part in no contact; it reports enter, stay and exit instead.
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape from the object's origin, in the object's local space.
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    // Contact material. Bullet multiplies the two frictions of a contact.
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The enabled Rigidbody this collider moves with, or null for static geometry.
    Rigidbody* AttachedRigidbody() const;
    // Axis-aligned world bounds of the shape; zero size while the collider is disabled.
    void GetBounds(Vec3* min, Vec3* max) const;

    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

protected:
    enum class Kind { Box, Sphere, Capsule, Mesh, Character };
    explicit Collider(Kind kind) : kind_(kind) {}
    // Rebuilds the Bullet shape after a size change.
    void ShapeChanged();
    physics_detail::ColliderState* state_ = nullptr;  // owned by the world while enabled

private:
    friend struct physics_detail::World;
    Kind kind_;
    bool isTrigger_ = false;
    Vec3 center_{};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    uint64_t physicsId_ = physics_detail::NextId();
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    Vec3 Size() const { return size_; }  // full edge lengths, local units
    void SetSize(Vec3 size);

private:
    Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    float Radius() const { return radius_; }
    void SetRadius(float radius);

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(Kind::Capsule) {}
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    // Total height, caps included; never less than twice the radius.
    float Height() const { return height_; }
    void SetHeight(float height);
    // Axis of the capsule: 0 x, 1 y, 2 z.
    int Direction() const { return direction_; }
    void SetDirection(int axis);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// Triangle geometry, for static level pieces (ramps, kerbs, terrain). A non-convex mesh
// cannot move with a Rigidbody: under one it is left out with a warning. A convex mesh
// uses the hull of its vertices and may move with a body. Center() does not apply.
class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(Kind::Mesh) {}
    // Three indices per triangle into vertices (local space).
    void SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);
    const std::vector<Vec3>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);

private:
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
    bool convex_ = false;
};

// ---- Bodies ----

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

// ---- The capsule mover ----

enum CollisionFlags : uint32_t {
    kCollisionNone = 0,
    kCollisionSides = 1,
    kCollisionAbove = 2,
    kCollisionBelow = 4,
};

// An upright capsule moved only by Move(): it slides along walls, climbs slopes up to
// SlopeLimit and steps over ledges up to StepOffset, and keeps SkinWidth of air between
// itself and everything it touches. It does not fall by itself: add gravity to the
// displacement. It is solid to dynamic bodies and it enters trigger volumes; it is not
// pushed by anything. Rotation of the object does not tilt the capsule.
class CharacterController : public Collider {
public:
    CharacterController() : Collider(Kind::Character) {}

    float Height() const { return height_; }  // total height, caps included
    void SetHeight(float h);
    float Radius() const { return radius_; }
    void SetRadius(float r);
    float SkinWidth() const { return skinWidth_; }
    void SetSkinWidth(float w);
    float SlopeLimit() const { return slopeLimit_; }  // degrees
    void SetSlopeLimit(float degrees);
    float StepOffset() const { return stepOffset_; }
    void SetStepOffset(float offset);
    // Moves shorter than this are ignored.
    float MinMoveDistance() const { return minMoveDistance_; }
    void SetMinMoveDistance(float d);

    // Moves by a world displacement now; returns what was touched on the way.
    uint32_t Move(Vec3 displacement);
    // Touched the ground during the last Move.
    bool IsGrounded() const { return (flags_ & kCollisionBelow) != 0; }
    uint32_t Flags() const { return flags_; }

private:
    friend struct physics_detail::World;
    float height_ = 2.0f;
    float radius_ = 0.5f;
    float skinWidth_ = 0.08f;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float minMoveDistance_ = 0.001f;
    uint32_t flags_ = kCollisionNone;
};

// ---- World queries and settings ----

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Default (0, -9.81, 0). Reset by Engine::Reset.
    static Vec3 Gravity();
    static void SetGravity(Vec3 g);

    // Nearest hit along the ray (direction need not be unit length). A ray that starts
    // inside a collider does not hit that collider.
    static bool Raycast(const Ray& ray, RaycastHit* hit = nullptr, float maxDistance = kInfinity,
                        uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit = nullptr, float maxDistance = kInfinity,
                        uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray crosses, nearest first, one hit per collider.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere swept along the ray; colliders it overlaps at the start are not hit.
    static bool SphereCast(const Ray& ray, float radius, RaycastHit* hit = nullptr, float maxDistance = kInfinity,
                           uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, uint32_t layerMask = LayerMask::kAll,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vec3 center, float radius, uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Layer collision matrix: ignored pairs neither touch nor trigger. Reset by Engine::Reset.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Whether queries hit triggers when asked with UseGlobal (default true).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // Queries first read moved Transforms into the world (default on). Turn it off in
    // scenes with many colliders and many queries per frame, and call SyncTransforms()
    // after moving static geometry.
    static bool AutoSyncTransforms();
    static void SetAutoSyncTransforms(bool on);
    static void SyncTransforms();
};

}  // namespace lumo
