#pragma once
// Internal to engine/physics: the Bullet world behind the components. Nothing outside this
// folder includes it (Bullet types stay out of the public headers).
//
// One concept a file: world.cpp the world itself and its step (poses in, the step, poses
// out, events found then delivered); world_colliders.cpp shapes and colliders;
// world_bodies.cpp rigid bodies and their compounds; world_broadphase.cpp the search for
// new pairs; world_vehicles.cpp the cars' raycast vehicles; world_triggers.cpp trigger
// pairs; world_contacts.cpp contact begins; queries.cpp ray casts, sweeps and overlaps.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/physics/vehicle.h"

namespace lumo::physics_detail {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// A Transform's world pose; roots read their local values directly (the cheap path taken
// by most static geometry every step).
struct Pose {
    Vec3 p;
    Quat r;
    Vec3 s{1, 1, 1};
    bool operator==(const Pose& o) const { return p == o.p && r == o.r && s == o.s; }
};
Pose ReadPose(const Transform* t);

// Exact ray against a box object (Bullet's iterative ray test misses the faces of very
// large boxes). fraction in 0..1 along from..to; false when the ray starts inside.
bool RayBox(const btCollisionObject* obj, const btVector3& from, const btVector3& to, btScalar maxFraction,
            btScalar* fraction, btVector3* normal);
inline bool IsBoxObject(const btCollisionObject* obj) {
    return obj->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

enum class ObjKind : uint8_t { Static, Trigger, Character, Body };

// Stored as the user pointer of every Bullet object we create.
struct ObjTag {
    ObjKind kind = ObjKind::Static;
    ColliderState* collider = nullptr;  // Static, Trigger, Character
    BodyState* body = nullptr;          // Body
};

struct ColliderState {
    Collider* owner = nullptr;
    Transform* transform = nullptr;  // the owner's, cached: read for every collider every step
    uint64_t id = 0;
    BodyState* body = nullptr;  // attached body (also for triggers that ride on a body)
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> sweepShape;  // characters: the capsule grown by the skin
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btCollisionObject> object;  // own object; null while a child of a body
    int childIndex = -1;                        // index in the body's compound
    ObjTag tag;
    Pose pose;           // pose last read from the Transform (own objects)
    uint64_t syncedAt = 0;  // Transform change stamp when pose was read
    Vec3 relPos{};       // child of a body: shape origin in the body's object frame
    Quat relRot{};
    Vec3 relScale{1, 1, 1};
    float volume = 0;
    bool skipped = false;  // a shape that cannot move with its body
};

struct BodyState {
    Rigidbody* owner = nullptr;
    uint64_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<ColliderState*> children;  // solid colliders in the compound, by id
    ObjTag tag;
    Vec3 com{};            // centre of mass in the object's frame (unscaled)
    Pose written;          // Transform pose after our last write or read
    Pose before;           // as the last step began: a drawn frame shows it between this and written
    uint64_t syncedAt = 0;  // change stamp of that write or read, for it and its colliders
    bool hasMovePosition = false, hasMoveRotation = false;
    Vec3 movePosition{};
    Quat moveRotation{};
    unsigned generation = 0;  // bumped on every rebuild (vehicles re-bind)
    bool inWorld = false;
    // Velocities as the step began: a contact's impact speed is the closing speed before
    // the solver took it away.
    Vec3 stepVelocity{};
    Vec3 stepAngularVelocity{};
};

// Ray caster of the vehicle wheels: solid geometry only, never the car itself. The
// broadphase leaves under all of the car's wheels are found at its first ray (the wheels'
// rays are all known by then) and kept while the broadphase stays as it was; each ray takes
// those its own box meets, in the broadphase's order, as a search of its own would.
struct WheelRaycaster : btVehicleRaycaster {
    World* world = nullptr;
    const btCollisionObject* self = nullptr;
    const btRaycastVehicle* vehicle = nullptr;
    int layer = 0;
    std::vector<btDbvtProxy*> under;
    btDbvtVolume underBox;
    uint64_t underVersion = 0;  // of the broadphase; 0: none found yet
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
};

struct VehicleState {
    Vehicle* owner = nullptr;
    uint64_t id = 0;
    BodyState* chassis = nullptr;
    unsigned generation = 0;
    WheelRaycaster raycaster;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

struct TriggerPair {
    uint64_t a, b;  // ids; a is the trigger (the lower id when both are)
    ColliderState* ca;
    ColliderState* cb;
    bool announced = false;  // enter delivered (an exit is owed once it ends)
    bool operator<(const TriggerPair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const TriggerPair& o) const { return a == o.a && b == o.b; }
};

// Who hears about a pair: both colliders' objects, and each side's Rigidbody object when
// the collider sits on a child of it.
struct Delivery {
    Collider* a;
    GameObject* aBody;
    Collider* b;
    GameObject* bBody;
};

enum class TriggerKind : uint8_t { Enter, Stay, Exit };

struct TriggerEvent {
    TriggerPair pair;
    Delivery to;
    TriggerKind kind;
};

// Colliders a and b (ids, a < b) touch. A pair stays in contact while Bullet keeps any
// contact point for it, and begins only when one of its points actually touches, so a car
// resting on the road does not flicker in and out of contact.
struct ContactPair {
    uint64_t a, b;
    bool operator<(const ContactPair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const ContactPair& o) const { return a == o.a && b == o.b; }
};

// One contact point as found in Bullet's manifolds after a step, before merging by pair.
struct ContactPoint {
    ContactPair pair;
    ColliderState* sa;
    ColliderState* sb;
    bool touching;
    float distance;
    Vec3 point;   // world, midway between the two surfaces
    Vec3 normal;  // world, from b towards a
};

struct ContactEvent {
    ContactPair pair;
    Delivery to;
    Rigidbody* aRigidbody;  // null for static geometry and characters
    Rigidbody* bRigidbody;
    Vec3 point;
    Vec3 normal;            // from b towards a
    Vec3 relativeVelocity;  // a's minus b's at the point, just before the step that made the contact
    float impactSpeed;
};

// Per-run settings, reset with the world.
struct Settings {
    Vec3 gravity{0, -9.81f, 0};
    std::array<uint32_t, 32> ignore{};  // bit j of ignore[i]: layers i and j do not meet
    bool queriesHitTriggers = true;
    bool autoSync = true;
    bool Ignored(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return false;
        return (ignore[size_t(a)] >> b) & 1u;
    }
};
Settings& GlobalSettings();

struct OverlapFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet's broadphase with a cheaper search for the pairs of things that are not dynamic
// bodies (kinematic traffic cars, triggers riding on them, moved static geometry): the
// filter drops every pair of theirs but those with a dynamic body, and the trees, the pair
// cache and its clean-up count stay exactly as Bullet keeps them, so the step is the same.
struct Broadphase : btDbvtBroadphase {
    std::vector<btDbvtProxy*> dynamicProxies;  // of dynamic bodies, as their proxies were made
    // Of what can move into a trigger that stands still: bodies, characters, triggers
    // riding on bodies.
    std::vector<btDbvtProxy*> movers;
    uint64_t version = 1;  // changes with every change of the trees
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int group, int mask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void Reserve() { stack.reserve(128); }
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;

private:
    void FindPairsOfMoved(btDbvtProxy* proxy, const ObjTag* tag);
    // Leaves under root overlapping volume, other than self and skip, counted up to limit.
    int CountOverlaps(const btDbvtNode* root, const btDbvtVolume& volume, const btDbvtNode* self,
                      const btDbvtNode* skip, int limit);
    std::vector<const btDbvtNode*> stack;
};

struct World {
    World();
    ~World();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    Broadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    OverlapFilter filter;

    std::vector<ColliderState*> colliders;  // by id
    std::vector<BodyState*> bodies;         // by id
    std::vector<VehicleState*> vehicles;    // by id
    std::vector<TriggerPair> pairs;         // established trigger pairs, sorted
    std::vector<ContactPair> contacts;      // pairs in contact after the last step, sorted
    // Reused every step so a steady step allocates nothing: the pairs and contact points
    // found, and the events they make, which are delivered only once all are known.
    std::vector<TriggerPair> scratchPairs, oldPairs;
    std::vector<ContactPair> oldContacts;
    std::vector<ContactPoint> scratchPoints;
    std::vector<const btCollisionObject*> scratchObjects;
    std::vector<const btCollisionObject*> scratchRayObjects;  // wheel rays, during the step
    std::vector<int> scratchChildren;
    std::vector<TriggerEvent> triggerEvents;
    // Triggers that ride on no body, with their boxes, in a tree of their own that the
    // movers are looked up in (built again only when one of them moved, came or went).
    struct StillTrigger {
        ColliderState* trigger;
        btDbvtVolume box;
    };
    std::vector<StillTrigger> stillTriggers, treeTriggers;
    std::vector<btDbvtNode*> treeLeaves;  // of treeTriggers
    btDbvt stillTree;
    std::vector<ColliderState*> scratchTriggers;
    std::vector<std::pair<btCollisionObject*, bool>> pendingAabbs;  // and whether a kinematic move
    std::vector<ContactEvent> contactEvents;
    // Components of the object being called, as a stack: a handler that disables a
    // collider hears nested exit calls, which push above the running call's entries.
    std::vector<Component*> receivers;
    void KeepRoomToCall(GameObject* go);  // receivers has room for go's components
    int batchDepth = 0;  // while > 0, body rebuilds wait (several colliders at once)
    // The parents of own objects, as of the last full scan (at scannedAt): while no own
    // object came or went and no watched Transform changed, only a move of one of these
    // (or of their ancestors) can have moved an own object. Every own object was read at
    // that scan or after, so a move since scannedAt is the only kind left.
    std::vector<Transform*> nestedParents;
    uint64_t scannedAt = 0;
    // Own objects riding on bodies, and triggers, by id, as of the last full scan (the step
    // after it reads these instead of every collider while ownChanged stays false).
    std::vector<ColliderState*> ridingOwn, ownTriggers;
    bool ownChanged = true;  // an own object came or went since the last full scan

    // Lifecycle, called by the components.
    void RegisterCollider(Collider* c);
    // notify: send exits for the volumes it was in (not from a destructor).
    void UnregisterCollider(Collider* c, bool notify = true);
    void RebuildCollider(Collider* c);
    void RegisterBody(Rigidbody* rb);
    void UnregisterBody(Rigidbody* rb);
    void RebuildBody(BodyState* b);
    void RegisterVehicle(Vehicle* v);
    void UnregisterVehicle(Vehicle* v);

    // One fixed step.
    void Step(float dt);
    void SyncFromTransforms();

    // Drawn poses (world_drawn.cpp): moving bodies, and what follows them, put between their
    // last two physics states for drawing, share the way (0..1), then put back exactly.
    void BeginDrawnPoses(float share);
    void EndDrawnPoses();
    struct DrawnPose {
        Transform* transform;
        BodyState* body;  // null for a follower
        Vec3 localPosition;
        Quat localRotation;
    };
    std::vector<DrawnPose> drawn;  // while drawing: what to put back

    // Helpers for queries and the mover.
    static int LayerOf(const ObjTag* tag);
    static bool IsTriggerTag(const ObjTag* tag) { return tag && tag->kind == ObjKind::Trigger; }
    Collider* ResolveCollider(const btCollisionObject* obj, int childIndex) const;
    ColliderState* ResolveState(const btCollisionObject* obj, int childIndex) const;
    void PlaceOwnObject(ColliderState* s, const Pose& pose);
    void MoveCharacterObject(ColliderState* s);
    void ApplyGravity(BodyState* b);

private:
    void Attach(ColliderState* s);
    void Detach(ColliderState* s);
    std::unique_ptr<btCollisionShape> BuildShape(ColliderState* s, Vec3 scale);
    BodyState* FindBody(const Collider* c) const;
    void ReattachSubtree(GameObject* root);
    void BindVehicles();
    void UnbindVehicle(VehicleState* v);
    void WriteBack();
    void FindTriggerEvents();
    void TestTriggerPair(ColliderState* t, const btCollisionObject* obj);
    void FindContactEvents();
    void DeliverTriggerEvents();
    void DeliverContactEvents();
    void SendTrigger(GameObject* go, TriggerKind kind, Collider* other, bool skipDying);
    void SendTrigger(const Delivery& d, TriggerKind kind, bool skipDying = false);
    void SendContact(GameObject* go, const Collision& collision);
};

// The world, created on first use; null after Engine::Reset until used again.
World& W();
World* WorldIfAny();

// ---- shared by the world's files ----

constexpr float kTouch = 1e-4f;  // contact distance that still counts as overlapping

template <class T>
void InsertById(std::vector<T*>& list, T* item) {
    auto it = std::lower_bound(list.begin(), list.end(), item, [](T* a, T* b) { return a->id < b->id; });
    list.insert(it, item);
}
template <class T>
void EraseItem(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Gathers the broadphase objects whose boxes overlap a box.
struct AabbCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out;
    explicit AabbCollector(std::vector<const btCollisionObject*>* o) : out(o) { out->clear(); }
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// The frame loop's guard, without a std::function per call.
template <class Fn>
void Call(const char* what, Fn&& fn) {
    Engine::GuardCall(what, std::forward<Fn>(fn));
}

inline GameObject* BodyObjectOf(const ColliderState* s) {
    if (!s->body) return nullptr;
    GameObject* go = s->body->owner->gameObject();
    return go == s->owner->gameObject() ? nullptr : go;
}

inline Delivery MakeDelivery(const ColliderState* a, const ColliderState* b) {
    return {a->owner, BodyObjectOf(a), b->owner, BodyObjectOf(b)};
}
inline Delivery MakeDelivery(const TriggerPair& p) { return MakeDelivery(p.ca, p.cb); }


}  // namespace lumo::physics_detail
