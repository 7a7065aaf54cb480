#pragma once
// engine/physics: what queries and contacts report (RaycastHit, Collision), layer masks and
// force modes.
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

}  // namespace lumo
