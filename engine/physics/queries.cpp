#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/world.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace lumo {

using namespace physics_detail;

// ---- layer names ----

namespace {

std::array<std::string, 32>& LayerNames() {
    // Built on the first call, so the names are ready even for code that runs during static
    // initialisation. Slots left empty, such as 3, count as unnamed.
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

bool HitsTriggers(QueryTriggerInteraction q) {
    if (q == QueryTriggerInteraction::UseGlobal) return GlobalSettings().queriesHitTriggers;
    return q == QueryTriggerInteraction::Collide;
}

// The range test comes first because shifting by a negative count or by 32 and more is undefined.
// With mask 20, layers 2 and 4 pass and layer 3 does not.
bool InMask(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u); }

// The broad filter of every query: triggers only when asked, colliders by layer mask. A body
// always passes here: its compound's children are checked one by one when hit.
bool QueryPasses(const btBroadphaseProxy* proxy, uint32_t mask, bool triggers) {
    auto* tag = static_cast<const ObjTag*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    // An object without a tag cannot be traced back to a collider, so queries pass over it.
    if (!tag) return false;
    if (tag->kind == ObjKind::Trigger && !triggers) return false;
    if (tag->kind == ObjKind::Body) return true;
    return InMask(mask, World::LayerOf(tag));
}

// A ray long enough to cross the whole world from origin (Bullet needs an end point, and
// a needlessly long ray loses precision in the hit fraction).
float RayLength(World& w, Vec3 origin, float maxDistance) {
    // A negative limit becomes 0, which the callers treat as nothing to cast.
    if (std::isfinite(maxDistance)) return std::max(0.0f, maxDistance);
    btVector3 mn, mx;
    w.broadphase.getBroadphaseAabb(mn, mx);
    float far = 0;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick min or max per axis: i = 5 takes max x, min y, max z. No
        // point of the box lies farther from origin than its farthest corner.
        Vec3 corner{i & 1 ? mx.x() : mn.x(), i & 2 ? mx.y() : mn.y(), i & 4 ? mx.z() : mn.z()};
        far = std::max(far, (corner - origin).Length());
    }
    // The extra unit puts the end point beyond that corner. For a box from -10 to 10 on each axis
    // and an origin at its centre, the length is about 17.3 + 1 = 18.3.
    return std::min(far + 1.0f, 1e6f);
}

// The world as the last query's sync left it. Syncing reads only moved Transforms and
// pending body moves, so when no Transform changed since a sync that itself changed none
// and no move waits, another sync would find nothing: queries in a row (the bot's feelers,
// a fan of rays) pay for one scan of the colliders, not one each.
struct QuerySync {
    const World* world = nullptr;
    uint64_t stamp = 0;
    size_t colliders = 0, bodies = 0;
};
QuerySync g_querySync;

bool MovePending(const World& w) {
    for (const BodyState* b : w.bodies)
        if (b->hasMovePosition || b->hasMoveRotation) return true;
    return false;
}

World* QueryWorld() {
    World* w = WorldIfAny();
    if (!w || !GlobalSettings().autoSync) return w;
    uint64_t before = Transform::LatestChangeStamp();
    if (g_querySync.world == w && g_querySync.stamp == before && g_querySync.colliders == w->colliders.size() &&
        g_querySync.bodies == w->bodies.size() && !MovePending(*w))
        return w;
    w->SyncFromTransforms();
    if (Transform::LatestChangeStamp() == before && !MovePending(*w))
        g_querySync = {w, before, w->colliders.size(), w->bodies.size()};
    else
        g_querySync = {};
    return w;
}

// True when p lies inside the solid of s (rays that start inside do not hit it).
bool StartsInside(const btCollisionObject* obj, int childIndex, Vec3 p) {
    const btCollisionShape* shape = obj->getCollisionShape();
    btTransform t = obj->getWorldTransform();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return false;
        // Child transforms are relative to the body, so the body's pose goes on the left.
        t = t * compound->getChildTransform(childIndex);
        shape = compound->getChildShape(childIndex);
    }
    // A triangle mesh is treated as a surface with no inside, so a ray starting at one can still
    // hit it.
    if (!shape->isConvex()) return false;
    // The point is tested as a sphere of radius 0, so a negative contact distance is the depth of
    // p below the surface.
    btSphereShape point(0.0f);
    btCollisionObject probe;
    probe.setCollisionShape(&point);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(p)));
    // A temporary object carries just the one child shape; testing the real body would also count
    // its other children.
    btCollisionObject target;
    target.setCollisionShape(const_cast<btCollisionShape*>(shape));
    target.setWorldTransform(t);
    struct Cb : btCollisionWorld::ContactResultCallback {
        bool inside = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            // The small tolerance lets a point lying on the surface count as outside.
            if (cp.getDistance() < -1e-4f) inside = true;
            return 0;
        }
    } cb;
    W().world.contactPairTest(&probe, &target, cb);
    return cb.inside;
}

// Gathers hits by two routes: boxes are solved inside needsCollision, other shapes arrive through
// addSingleResult. In nearest mode each accepted hit lowers m_closestHitFraction, which culls
// whatever lies farther; with all set it stays at 1 so nothing is culled. Found may therefore hold
// several entries even in nearest mode. The plain fields have no defaults and must be filled
// before rayTest, as CastRay does.
struct RayCallback : btCollisionWorld::RayResultCallback {
    World* w;
    uint32_t mask;
    bool triggers;
    bool all;
    Vec3 origin;
    struct Found {
        ColliderState* s;
        float fraction;
        Vec3 normal;
        int triangle;
        const btCollisionObject* obj;
        int child;
    };
    std::vector<Found> found;

    btVector3 from, to;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!QueryPasses(proxy, mask, triggers)) return false;
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* tag = static_cast<const ObjTag*>(obj->getUserPointer());
        if (tag->kind == ObjKind::Body) return true;
        if (IsBoxObject(obj)) {
            // Exact for boxes: Bullet's iterative test misses faces of very large ones.
            btScalar f;
            btVector3 n;
            if (RayBox(obj, from, to, all ? 1.0f : m_closestHitFraction, &f, &n)) {
                // Bullet declares this method const, yet the box hit has to be recorded here,
                // hence the cast.
                auto* self = const_cast<RayCallback*>(this);
                self->found.push_back({tag->collider, f, FromBt(n), -1, obj, -1});
                if (!all) {
                    self->m_closestHitFraction = f;
                    self->m_collisionObject = obj;
                }
            }
            // The box is already settled, hit or miss; returning true would have Bullet test it
            // again and report it twice.
            return false;
        }
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        auto* tag = static_cast<const ObjTag*>(r.m_collisionObject->getUserPointer());
        int child = -1, triangle = -1;
        if (r.m_localShapeInfo) {
            // The same Bullet field has two meanings: for a compound body it is the index of the
            // child shape, for a lone mesh the index of the triangle.
            if (tag->kind == ObjKind::Body) child = r.m_localShapeInfo->m_triangleIndex;
            else triangle = r.m_localShapeInfo->m_triangleIndex;
        }
        ColliderState* s = w->ResolveState(r.m_collisionObject, child);
        // Bodies got past QueryPasses without a layer check, so the mask is applied to the
        // collider here. Returning the unchanged fraction keeps a rejected hit from hiding what
        // lies behind it.
        if (!s || !InMask(mask, s->owner->gameObject()->layer())) return m_closestHitFraction;
        // Bullet may give the normal in the object's local frame; the basis turns it into world
        // space.
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A fraction near 0 occurs both inside a solid and right on its surface, and only the
        // first is to be ignored. The cheap comparison keeps the costly contact test to those few
        // cases.
        if (r.m_hitFraction <= 1e-6f && StartsInside(r.m_collisionObject, child, origin)) return m_closestHitFraction;
        found.push_back({s, r.m_hitFraction, FromBt(n).Normalized(), triangle, r.m_collisionObject, child});
        if (!all) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
        }
        return m_closestHitFraction;
    }
};

// Bullet's ray walk over the broadphase, for a ray whose box is thin (along an axis, as the
// cars' feelers along the streets are): the leaves whose boxes meet the ray's box, in the
// order of Bullet's walk (both go down the same trees the same way), each offered to cb as
// Bullet offers it. The walk tests every node against the ray, which costs more than the
// box test; the leaves this takes in besides lie off the ray by more than the contact
// margin every box carries, so they hit nothing and the hits are Bullet's, in its order.
struct ThinRayWalk : btDbvt::ICollide {
    btCollisionWorld::RayResultCallback* cb;
    btTransform from, to;
    void Process(const btDbvtNode* leaf) override {
        if (cb->m_closestHitFraction == 0) return;
        auto* obj = static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
        if (cb->needsCollision(obj->getBroadphaseHandle()))
            btCollisionWorld::rayTestSingle(from, to, obj, obj->getCollisionShape(), obj->getWorldTransform(), *cb);
    }
};

// How far a ray's box may reach across its longest side for the walk above.
constexpr float kThinRay = 2.0f;

void RayTest(World& w, const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb) {
    btVector3 mn = from, mx = from;
    mn.setMin(to);
    mx.setMax(to);
    btVector3 size = mx - mn;
    float a = size.x(), b = size.y(), c = size.z();
    float middle = std::max(std::min(a, b), std::min(std::max(a, b), c));  // second largest
    if (!(middle <= kThinRay)) {
        w.world.rayTest(from, to, cb);
        return;
    }
    ThinRayWalk walk;
    walk.cb = &cb;
    walk.from = btTransform(btMatrix3x3::getIdentity(), from);
    walk.to = btTransform(btMatrix3x3::getIdentity(), to);
    btDbvtVolume box = btDbvtVolume::FromMM(mn, mx);
    for (btDbvt& tree : w.broadphase.m_sets) tree.collideTV(tree.m_root, box, walk);
}

// Casts ray into cb: every hit when all, else the nearest. False when there is no world,
// direction or length to cast along; dir and len come back for ToHit.
bool CastRay(const Ray& ray, float maxDistance, uint32_t mask, QueryTriggerInteraction q, bool all, RayCallback& cb,
             Vec3& dir, float& len) {
    World* w = QueryWorld();
    dir = ray.direction.Normalized();
    if (!w || dir.SqrLength() == 0) return false;
    len = RayLength(*w, ray.origin, maxDistance);
    if (len <= 0) return false;
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // exact on tilted faces
    cb.w = w;
    cb.mask = mask;
    cb.triggers = HitsTriggers(q);
    cb.all = all;
    cb.origin = ray.origin;
    cb.from = ToBt(ray.origin);
    cb.to = ToBt(ray.origin + dir * len);
    RayTest(*w, cb.from, cb.to, cb);
    return true;
}

bool ToHit(const RayCallback::Found& f, Vec3 origin, Vec3 dir, float len, RaycastHit* hit) {
    if (!hit) return true;
    // Fractions are relative to the ray as cast, so len must be the value CastRay returned: 0.25
    // of a 40 m ray is 10 m.
    hit->distance = f.fraction * len;
    hit->point = origin + dir * hit->distance;
    hit->normal = f.normal;
    hit->collider = f.s->owner;
    hit->triangleIndex = f.triangle;
    return true;
}

}  // namespace

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        Log::Error("LayerMask::SetLayerName: layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    LayerNames()[size_t(layer)] = std::move(name);
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return "";
    return LayerNames()[size_t(layer)];
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this test an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    // If two layers share a name, the lower number wins.
    for (int i = 0; i < 32; ++i)
        if (LayerNames()[size_t(i)] == name) return i;
    return -1;
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        int l = NameToLayer(n);
        // {"Water", "UI"} with the built-in names gives 16 | 32 = 48.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

// ---- settings ----

Vec3 Physics::Gravity() { return GlobalSettings().gravity; }

void Physics::SetGravity(Vec3 g) {
    GlobalSettings().gravity = g;
    if (World* w = WorldIfAny()) {
        w->world.setGravity(ToBt(g));
        for (BodyState* b : w->bodies)
            if (b->inWorld) {
                // Bullet's world setter also writes its gravity into active bodies, so each body's
                // own gravity setting is applied again after it. The wake-up below lets sleeping
                // bodies react to the change.
                w->ApplyGravity(b);
                b->body->activate();
            }
    }
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics::IgnoreLayerCollision: layers must be 0..31");
        return;
    }
    auto& m = GlobalSettings().ignore;
    if (ignore) {
        // Both rows are written to keep the matrix symmetric: ignoring layers 3 and 5 sets bit 5
        // in row 3 and bit 3 in row 5.
        m[size_t(a)] |= 1u << b;
        m[size_t(b)] |= 1u << a;
    } else {
        m[size_t(a)] &= ~(1u << b);
        m[size_t(b)] &= ~(1u << a);
    }
    // Existing contact pairs were accepted under the old matrix: take everything out and
    // put it back, so the broadphase asks the filter again.
    if (World* w = WorldIfAny()) {
        for (ColliderState* c : w->colliders)
            if (c->object) {
                // The activation state is saved and forced back, so that the round trip neither
                // wakes a resting object nor puts an active one to sleep. Colliders without an
                // object of their own are skipped here.
                int state = c->object->getActivationState();
                w->world.removeCollisionObject(c->object.get());
                w->world.addCollisionObject(c->object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
                w->world.updateSingleAabb(c->object.get());
                c->object->forceActivationState(state);
            }
        for (BodyState* body : w->bodies)
            if (body->inWorld) {
                int state = body->body->getActivationState();
                w->world.removeRigidBody(body->body.get());
                w->world.addRigidBody(body->body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
                // Adding a body makes Bullet give it the world's gravity, so the body's own choice
                // has to be restored afterwards.
                w->ApplyGravity(body);
                body->body->forceActivationState(state);
            }
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) { return GlobalSettings().Ignored(a, b); }
bool Physics::QueriesHitTriggers() { return GlobalSettings().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { GlobalSettings().queriesHitTriggers = hit; }
bool Physics::AutoSyncTransforms() { return GlobalSettings().autoSync; }
void Physics::SetAutoSyncTransforms(bool on) { GlobalSettings().autoSync = on; }

void Physics::SyncTransforms() {
    if (World* w = WorldIfAny()) w->SyncFromTransforms();
}

// ---- ray casts ----

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, uint32_t mask, QueryTriggerInteraction q) {
    // The list of what the ray met is borrowed from the thread's own and handed back, so a
    // ray-cast every frame allocates nothing (a cast made inside one gets a fresh list).
    thread_local std::vector<RayCallback::Found> spare;
    RayCallback cb;
    cb.found.swap(spare);
    cb.found.clear();
    cb.found.reserve(64);  // a row of buildings, kept from the first cast on
    struct GiveBack {
        RayCallback& cb;
        ~GiveBack() { cb.found.swap(spare); }
    } giveBack{cb};
    Vec3 dir;
    float len = 0;
    if (!CastRay(ray, maxDistance, mask, q, false, cb, dir, len) || cb.found.empty()) return false;
    const RayCallback::Found* best = &cb.found.front();
    for (const auto& f : cb.found)
        if (f.fraction < best->fraction) best = &f;
    return ToHit(*best, ray.origin, dir, len, hit);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance, uint32_t mask,
                      QueryTriggerInteraction q) {
    return Raycast(Ray{origin, direction}, hit, maxDistance, mask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t mask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    RayCallback cb;
    Vec3 dir;
    float len = 0;
    if (!CastRay(ray, maxDistance, mask, q, true, cb, dir, len)) return out;
    // One hit per collider (a mesh reports every triangle it crosses): the nearest.
    std::sort(cb.found.begin(), cb.found.end(), [](const auto& a, const auto& b) {
        // Groups hits by collider with the nearest first, so the loop below keeps the first of
        // each group. Hits (id 7, 0.5), (id 3, 0.4), (id 7, 0.2) become 3 at 0.4, 7 at 0.2, 7 at
        // 0.5, and the last is dropped.
        return a.s->id != b.s->id ? a.s->id < b.s->id : a.fraction < b.fraction;
    });
    for (size_t i = 0; i < cb.found.size(); ++i) {
        if (i > 0 && cb.found[i].s == cb.found[i - 1].s) continue;
        RaycastHit h;
        ToHit(cb.found[i], ray.origin, dir, len, &h);
        out.push_back(h);
    }
    // A stable sort leaves colliders at equal distance in id order, so results do not vary with
    // broadphase order.
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit* hit, float maxDistance, uint32_t mask,
                         QueryTriggerInteraction q) {
    World* w = QueryWorld();
    Vec3 dir = ray.direction.Normalized();
    if (!w || dir.SqrLength() == 0 || radius <= 0) return false;
    float len = RayLength(*w, ray.origin, maxDistance);
    if (len <= 0) return false;
    struct Cb : btCollisionWorld::ClosestConvexResultCallback {
        uint32_t mask;
        bool triggers;
        World* w;
        ColliderState* state = nullptr;
        Cb(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryPasses(proxy, mask, triggers); }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
            if (r.m_hitFraction <= 0) return m_closestHitFraction;  // overlapping at the start
            int child = -1;
            auto* tag = static_cast<const ObjTag*>(r.m_hitCollisionObject->getUserPointer());
            if (tag->kind == ObjKind::Body && r.m_localShapeInfo) child = r.m_localShapeInfo->m_triangleIndex;
            ColliderState* s = w->ResolveState(r.m_hitCollisionObject, child);
            if (!s || !InMask(mask, s->owner->gameObject()->layer())) return m_closestHitFraction;
            // Set together with the base class's hit record, so that the collider, fraction, point
            // and normal describe the same hit. A rejected hit must leave all of them alone.
            state = s;
            return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
        }
    };
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * len);
    Cb cb(from, to);
    cb.mask = mask;
    cb.triggers = HitsTriggers(q);
    cb.w = w;
    btSphereShape sphere(radius);
    w->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                             btTransform(btQuaternion::getIdentity(), to), cb);
    if (!cb.hasHit() || !cb.state) return false;
    if (hit) {
        // This is how far the sphere's centre travels, not the distance to the contact point:
        // radius 0.5 aimed straight at a wall 10 m away gives 9.5.
        hit->distance = cb.m_closestHitFraction * len;
        hit->point = FromBt(cb.m_hitPointWorld);
        hit->normal = FromBt(cb.m_hitNormalWorld).Normalized();
        hit->collider = cb.state->owner;
        hit->triangleIndex = -1;
    }
    return true;
}

// ---- overlaps ----

namespace {

struct SphereOverlap : btCollisionWorld::ContactResultCallback {
    World* w;
    const btCollisionObject* self;
    uint32_t mask;
    bool triggers;
    bool firstOnly;
    std::vector<ColliderState*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Once one collider is accepted, the remaining objects are refused before any shape test,
        // which is enough for CheckSphere.
        if (firstOnly && !found.empty()) return false;
        return QueryPasses(proxy, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet can report contacts for shapes that are still slightly apart; up to 1e-4 counts
        // as touching.
        if (cp.getDistance() > 1e-4f) return 0;
        // The probe can arrive as either of the two wrappers, so the other side is found by
        // comparing with self.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
        auto* tag = static_cast<const ObjTag*>(other->getCollisionObject()->getUserPointer());
        // For a body, the wrapper's index names the child shape that was touched, which
        // ResolveState needs to pick the collider.
        int child = tag && tag->kind == ObjKind::Body ? other->m_index : -1;
        ColliderState* s = w->ResolveState(other->getCollisionObject(), child);
        if (!s || !InMask(mask, s->owner->gameObject()->layer())) return 0;
        // One collider can produce several contact points but is listed once.
        if (std::find(found.begin(), found.end(), s) == found.end()) found.push_back(s);
        return 0;
    }
};

std::vector<ColliderState*> Overlap(Vec3 center, float radius, uint32_t mask, QueryTriggerInteraction q, bool firstOnly) {
    World* w = QueryWorld();
    if (!w || radius < 0) return {};
    // Radius 0 is accepted and acts as a point test with a tiny sphere; a negative radius has
    // already returned empty.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    SphereOverlap cb;
    cb.w = w;
    cb.self = &probe;
    cb.mask = mask;
    cb.triggers = HitsTriggers(q);
    cb.firstOnly = firstOnly;
    w->world.contactTest(&probe, cb);
    // Bullet's visiting order is not fixed by creation, so sorting by id makes the result
    // repeatable.
    std::sort(cb.found.begin(), cb.found.end(), [](auto* a, auto* b) { return a->id < b->id; });
    return cb.found;
}

}  // namespace

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, uint32_t mask, QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    for (ColliderState* s : Overlap(center, radius, mask, q, false)) out.push_back(s->owner);
    return out;
}

bool Physics::CheckSphere(Vec3 center, float radius, uint32_t mask, QueryTriggerInteraction q) {
    return !Overlap(center, radius, mask, q, true).empty();
}

namespace physics_detail {

bool RayBox(const btCollisionObject* obj, const btVector3& from, const btVector3& to, btScalar maxFraction,
            btScalar* fraction, btVector3* normal) {
    auto* box = static_cast<const btBoxShape*>(obj->getCollisionShape());
    btVector3 half = box->getHalfExtentsWithMargin();
    const btTransform& t = obj->getWorldTransform();
    btTransform inv = t.inverse();
    btVector3 a = inv * from, d = inv * to - a;
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (axis < 0 || enter < 0 || enter > maxFraction) return false;  // inside, or too far
    btVector3 n(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1 : 1;
    *fraction = enter;
    *normal = t.getBasis() * n;
    return true;
}

}  // namespace physics_detail

}  // namespace lumo
