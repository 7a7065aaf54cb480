#pragma once
// engine/physics: Physics, the world's queries (ray casts, overlaps) and settings.
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace lumo {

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

    // Benchmarks: while the floor clock is on, the world adds up the time of the work any
    // physics engine does for the scene (the solver's step with the vehicles' wheel rays,
    // the kinematic bodies' moves in the broadphase), the floor a frame is measured against.
    // Switching it on or off starts the sum at zero.
    static void SetFloorClock(bool on);
    static double FloorSeconds();
};

}  // namespace lumo
