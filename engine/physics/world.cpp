#include "engine/physics/world.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <utility>
#include <cmath>

#include "engine/time/game_time.h"

namespace lumo::physics_detail {

namespace {

World* g_world = nullptr;
uint64_t g_nextId = 1;

Settings& SettingsStore() {
    static Settings s;
    return s;
}

// The physics phase and the reset hook, once for the process (the engine keeps both
// across resets), when the world or its settings are first used.
void InstallEngineHooks() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine::SetPhase(Phase::Physics, [] {
        if (g_world) g_world->Step(Time::FixedDeltaTime());
    });
    Engine::AddResetHook([] {
        delete g_world;
        g_world = nullptr;
        SettingsStore() = Settings{};
    });
}

constexpr float kTouch = 1e-4f;  // contact distance that still counts as overlapping

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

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

// Exact overlap between one object and another (or children of a compound).
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* other;
    bool any = false;
    std::vector<int>* childIndices = nullptr;
    explicit OverlapCallback(const btCollisionObject* o) : other(o) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > kTouch) return 0;
        any = true;
        if (childIndices) {
            const btCollisionObjectWrapper* w = w0->getCollisionObject() == other ? w0 : w1;
            int idx = w->m_index;
            if (std::find(childIndices->begin(), childIndices->end(), idx) == childIndices->end())
                childIndices->push_back(idx);
        }
        return 0;
    }
};

// The frame loop's guard, without a std::function per call.
template <class Fn>
void Call(const char* what, Fn&& fn) {
    Engine::GuardCall(what, std::forward<Fn>(fn));
}

GameObject* BodyObjectOf(const ColliderState* s) {
    if (!s->body) return nullptr;
    GameObject* go = s->body->owner->gameObject();
    return go == s->owner->gameObject() ? nullptr : go;
}

Delivery MakeDelivery(const ColliderState* a, const ColliderState* b) {
    return {a->owner, BodyObjectOf(a), b->owner, BodyObjectOf(b)};
}
Delivery MakeDelivery(const TriggerPair& p) { return MakeDelivery(p.ca, p.cb); }

// A body's velocity at a world point as the step began; static geometry stands still.
// Kinematic bodies keep the velocity Bullet gave them for this step's move.
Vec3 PointVelocity(const BodyState* b, const btVector3& point) {
    if (!b) return {};
    Vec3 r = FromBt(point - b->body->getCenterOfMassPosition());
    if (b->owner->IsKinematic())
        return FromBt(b->body->getLinearVelocity()) + Vec3::Cross(FromBt(b->body->getAngularVelocity()), r);
    return b->stepVelocity + Vec3::Cross(b->stepAngularVelocity, r);
}

}  // namespace

uint64_t NextId() { return g_nextId++; }
Settings& GlobalSettings() {
    InstallEngineHooks();
    return SettingsStore();
}

World& W() {
    if (!g_world) {
        InstallEngineHooks();
        g_world = new World();
    }
    return *g_world;
}
World* WorldIfAny() { return g_world; }

Pose ReadPose(const Transform* t) {
    if (!t->Parent()) return {t->LocalPosition(), t->LocalRotation(), t->LocalScale()};
    return {t->Position(), t->Rotation(), t->LossyScale()};
}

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

// ---- broadphase filter ----

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* t0 = static_cast<ObjTag*>(o0->getUserPointer());
    auto* t1 = static_cast<ObjTag*>(o1->getUserPointer());
    if (!t0 || !t1) return false;
    // Triggers never make contacts; the world tests them exactly itself each step.
    if (t0->kind == ObjKind::Trigger || t1->kind == ObjKind::Trigger) return false;
    bool d0 = t0->kind == ObjKind::Body && !t0->body->owner->IsKinematic();
    bool d1 = t1->kind == ObjKind::Body && !t1->body->owner->IsKinematic();
    if (!d0 && !d1) return false;
    return !GlobalSettings().Ignored(World::LayerOf(t0), World::LayerOf(t1));
}

// ---- world ----

World::World() {
    world.setGravity(ToBt(GlobalSettings().gravity));
    // Static geometry's boxes are refreshed only when it moves (thousands of buildings).
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.getSolverInfo().m_numIterations = 10;
}

World::~World() {
    for (VehicleState* v : vehicles) {
        UnbindVehicle(v);
        v->owner->state_ = nullptr;
        delete v;
    }
    for (ColliderState* s : colliders) {
        if (s->object) world.removeCollisionObject(s->object.get());
        s->owner->state_ = nullptr;
        delete s;
    }
    for (BodyState* b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->owner->state_ = nullptr;
        delete b;
    }
}

int World::LayerOf(const ObjTag* tag) {
    if (tag->kind == ObjKind::Body) return tag->body->owner->gameObject()->layer();
    return tag->collider->owner->gameObject()->layer();
}

ColliderState* World::ResolveState(const btCollisionObject* obj, int childIndex) const {
    auto* tag = static_cast<const ObjTag*>(obj->getUserPointer());
    if (!tag) return nullptr;
    if (tag->kind != ObjKind::Body) return tag->collider;
    const BodyState* b = tag->body;
    if (b->children.empty()) return nullptr;
    if (childIndex < 0 || childIndex >= int(b->children.size())) childIndex = 0;
    return b->children[size_t(childIndex)];
}

Collider* World::ResolveCollider(const btCollisionObject* obj, int childIndex) const {
    ColliderState* s = ResolveState(obj, childIndex);
    return s ? s->owner : nullptr;
}

std::unique_ptr<btCollisionShape> World::BuildShape(ColliderState* s, Vec3 scale) {
    Collider* c = s->owner;
    Vec3 a = Abs(scale);
    std::unique_ptr<btCollisionShape> shape;
    s->sweepShape.reset();
    s->meshArrays.reset();
    switch (c->kind_) {
        case Collider::Kind::Box: {
            Vec3 size = Abs(Vec3::Scale(static_cast<BoxCollider*>(c)->Size(), a));
            Vec3 half = size * 0.5f;
            half = {std::max(half.x, 1e-4f), std::max(half.y, 1e-4f), std::max(half.z, 1e-4f)};
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet keeps the margin inside the box; small boxes need a small one.
            box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
            s->volume = size.x * size.y * size.z;
            shape = std::move(box);
            break;
        }
        case Collider::Kind::Sphere: {
            float r = std::max(static_cast<SphereCollider*>(c)->Radius() * std::max({a.x, a.y, a.z}), 1e-4f);
            s->volume = 4.0f / 3.0f * kPi * r * r * r;
            shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case Collider::Kind::Capsule: {
            auto* cap = static_cast<CapsuleCollider*>(c);
            int axis = cap->Direction();
            float axisScale = axis == 0 ? a.x : axis == 2 ? a.z : a.y;
            float other = axis == 0 ? std::max(a.y, a.z) : axis == 2 ? std::max(a.x, a.y) : std::max(a.x, a.z);
            float r = std::max(cap->Radius() * other, 1e-4f);
            float cyl = std::max(0.0f, cap->Height() * axisScale - 2 * r);
            s->volume = kPi * r * r * cyl + 4.0f / 3.0f * kPi * r * r * r;
            if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 2) shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else shape = std::make_unique<btCapsuleShape>(r, cyl);
            break;
        }
        case Collider::Kind::Mesh: {
            auto* m = static_cast<MeshCollider*>(c);
            const auto& verts = m->Vertices();
            const auto& idx = m->Indices();
            if (verts.empty() || idx.size() < 3) return nullptr;
            if (m->Convex()) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (Vec3 v : verts) hull->addPoint(ToBt(v), false);
                hull->recalcLocalAabb();
                hull->setLocalScaling(ToBt(scale));
                btVector3 mn, mx;
                hull->getAabb(btTransform::getIdentity(), mn, mx);
                btVector3 d = mx - mn;
                s->volume = d.x() * d.y() * d.z();
                shape = std::move(hull);
            } else {
                s->meshVertices.clear();
                for (Vec3 v : verts) {
                    s->meshVertices.push_back(v.x);
                    s->meshVertices.push_back(v.y);
                    s->meshVertices.push_back(v.z);
                }
                size_t tris = idx.size() / 3;
                s->meshIndices.assign(idx.begin(), idx.begin() + long(tris * 3));
                for (int& i : s->meshIndices) i = std::clamp(i, 0, int(verts.size()) - 1);
                s->meshArrays = std::make_unique<btTriangleIndexVertexArray>(
                    int(tris), s->meshIndices.data(), int(3 * sizeof(int)), int(verts.size()),
                    s->meshVertices.data(), int(3 * sizeof(btScalar)));
                auto tri = std::make_unique<btBvhTriangleMeshShape>(s->meshArrays.get(), true);
                tri->setLocalScaling(ToBt(scale));
                s->volume = 0;
                shape = std::move(tri);
            }
            break;
        }
        case Collider::Kind::Character: {
            auto* cc = static_cast<CharacterController*>(c);
            float r = std::max(cc->Radius() * std::max(a.x, a.z), 1e-3f);
            float cyl = std::max(0.0f, cc->Height() * a.y - 2 * r);
            s->volume = 0;
            shape = std::make_unique<btCapsuleShape>(r, cyl);
            // Sweeps use the capsule grown by the skin, so the real one keeps that much air.
            s->sweepShape = std::make_unique<btCapsuleShape>(r + cc->SkinWidth(), cyl);
            break;
        }
    }
    return shape;
}

BodyState* World::FindBody(const Collider* c) const {
    for (Transform* t = c->transform(); t; t = t->Parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>())
            if (rb->state_) return rb->state_;
    return nullptr;
}

void World::PlaceOwnObject(ColliderState* s, const Pose& pose) {
    Collider* c = s->owner;
    Vec3 offset = c->kind_ == Collider::Kind::Mesh ? Vec3{} : pose.r * Vec3::Scale(c->Center(), pose.s);
    // The mover's capsule stays upright whatever the object's rotation.
    Quat rot = c->kind_ == Collider::Kind::Character ? Quat{} : pose.r;
    btTransform t(ToBt(rot), ToBt(pose.p + offset));
    s->object->setWorldTransform(t);
    s->object->setInterpolationWorldTransform(t);
    s->pose = pose;
    s->syncedAt = Transform::LatestChangeStamp();
    if (s->object->getBroadphaseHandle()) world.updateSingleAabb(s->object.get());
}

void World::MoveCharacterObject(ColliderState* s) {
    if (s->object) PlaceOwnObject(s, ReadPose(s->owner->transform()));
}

void World::ApplyGravity(BodyState* b) {
    btRigidBody* body = b->body.get();
    if (b->owner->UseGravity()) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(ToBt(GlobalSettings().gravity));
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
}

void World::Attach(ColliderState* s) {
    Collider* c = s->owner;
    s->body = c->kind_ == Collider::Kind::Character ? nullptr : FindBody(c);
    s->childIndex = -1;
    s->skipped = false;
    Pose pose = ReadPose(c->transform());
    s->pose = pose;
    bool own = c->isTrigger_ || c->kind_ == Collider::Kind::Character || !s->body;
    if (!own) {
        s->relScale = pose.s;
        s->shape = BuildShape(s, pose.s);
        if (!s->shape) return;
        if (c->kind_ == Collider::Kind::Mesh && !static_cast<MeshCollider*>(c)->Convex()) {
            Log::Warning("MeshCollider '" + c->gameObject()->name() +
                         "': a non-convex mesh cannot move with a Rigidbody; set it convex");
            s->skipped = true;
            s->shape.reset();
            return;
        }
        InsertById(s->body->children, s);
        RebuildBody(s->body);
        return;
    }
    s->shape = BuildShape(s, pose.s);
    if (!s->shape) return;
    s->object = std::make_unique<btCollisionObject>();
    btCollisionObject* obj = s->object.get();
    obj->setCollisionShape(s->shape.get());
    s->tag.collider = s;
    s->tag.body = nullptr;
    int flags = 0;
    if (c->isTrigger_) {
        s->tag.kind = ObjKind::Trigger;
        flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                (s->body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
    } else if (c->kind_ == Collider::Kind::Character) {
        s->tag.kind = ObjKind::Character;
        flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        s->tag.kind = ObjKind::Static;
        flags = btCollisionObject::CF_STATIC_OBJECT;
    }
    obj->setCollisionFlags(flags);
    obj->setUserPointer(&s->tag);
    obj->setFriction(c->Friction());
    obj->setRestitution(c->Bounciness());
    PlaceOwnObject(s, pose);
    world.addCollisionObject(obj, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    world.updateSingleAabb(obj);
    // Characters stay awake so bodies resting on them notice when they move; everything
    // else is refreshed by hand when it moves.
    if (s->tag.kind == ObjKind::Character) obj->forceActivationState(DISABLE_DEACTIVATION);
    else obj->forceActivationState(ISLAND_SLEEPING);
}

void World::Detach(ColliderState* s) {
    if (s->object) {
        world.removeCollisionObject(s->object.get());
        s->object.reset();
    }
    BodyState* b = s->body;
    bool wasChild = b && std::find(b->children.begin(), b->children.end(), s) != b->children.end();
    if (wasChild) {
        EraseItem(b->children, s);
        // The compound still points at this shape: take the body out before freeing it.
        if (b->inWorld) {
            world.removeRigidBody(b->body.get());
            b->inWorld = false;
        }
        b->body->setCollisionShape(b->empty.get());
        b->compound.reset();
    }
    s->shape.reset();
    s->sweepShape.reset();
    s->meshArrays.reset();
    s->body = nullptr;
    s->childIndex = -1;
    if (wasChild && batchDepth == 0 && b->owner->state_ == b) RebuildBody(b);
}

void World::RegisterCollider(Collider* c) {
    if (c->state_) return;
    auto* s = new ColliderState();
    s->owner = c;
    s->transform = c->transform();
    s->id = c->physicsId_;
    InsertById(colliders, s);
    c->state_ = s;
    Attach(s);
}

void World::UnregisterCollider(Collider* c, bool notify) {
    ColliderState* s = c->state_;
    if (!s) return;
    // Out of every list first: exit handlers may disable, rebuild or re-enable anything.
    c->state_ = nullptr;
    EraseItem(colliders, s);
    std::vector<Delivery> exits;
    auto it = std::remove_if(pairs.begin(), pairs.end(), [&](const TriggerPair& p) {
        if (p.ca != s && p.cb != s) return false;
        if (p.announced && notify) exits.push_back(MakeDelivery(p));
        return true;
    });
    pairs.erase(it, pairs.end());
    // A collider enabled again while touching begins a new contact.
    std::erase_if(contacts, [&](const ContactPair& p) { return p.a == s->id || p.b == s->id; });
    Detach(s);
    delete s;
    for (const Delivery& d : exits) SendTrigger(d, TriggerKind::Exit, true);
}

void World::RebuildCollider(Collider* c) {
    ColliderState* s = c->state_;
    if (!s) return;
    Detach(s);
    Attach(s);
}

void World::ReattachSubtree(GameObject* root) {
    std::vector<ColliderState*> found;
    VisitHierarchy(root, [&](GameObject* o) {
        for (const auto& comp : o->Components())
            if (auto* c = dynamic_cast<Collider*>(comp.get()))
                if (c->state_) found.push_back(c->state_);
        return false;
    });
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->id < b->id; });
    std::vector<BodyState*> touched;
    ++batchDepth;
    for (ColliderState* s : found) {
        if (s->body && std::find(touched.begin(), touched.end(), s->body) == touched.end()) touched.push_back(s->body);
        Detach(s);
        Attach(s);
        if (s->body && std::find(touched.begin(), touched.end(), s->body) == touched.end()) touched.push_back(s->body);
    }
    --batchDepth;
    std::sort(touched.begin(), touched.end(), [](auto* a, auto* b) { return a->id < b->id; });
    for (BodyState* b : touched)
        if (b->owner->state_ == b) RebuildBody(b);
}

void World::RegisterBody(Rigidbody* rb) {
    if (rb->state_) return;
    auto* b = new BodyState();
    b->owner = rb;
    b->id = rb->physicsId_;
    b->empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rb->Mass(), nullptr, b->empty.get());
    b->body = std::make_unique<btRigidBody>(info);
    b->tag.kind = ObjKind::Body;
    b->tag.body = b;
    b->body->setUserPointer(&b->tag);
    InsertById(bodies, b);
    rb->state_ = b;
    ReattachSubtree(rb->gameObject());  // rebuilds b when colliders joined it
    if (!b->inWorld) RebuildBody(b);
    if (!rb->IsKinematic()) {
        b->body->setLinearVelocity(ToBt(rb->pendingVelocity_));
        b->body->setAngularVelocity(ToBt(rb->pendingAngularVelocity_));
    }
    rb->pendingVelocity_ = {};
    rb->pendingAngularVelocity_ = {};
}

void World::UnregisterBody(Rigidbody* rb) {
    BodyState* b = rb->state_;
    if (!b) return;
    for (VehicleState* v : vehicles)
        if (v->chassis == b) UnbindVehicle(v);
    rb->state_ = nullptr;  // FindBody no longer sees it
    if (b->inWorld) world.removeRigidBody(b->body.get());
    b->inWorld = false;
    std::vector<ColliderState*> attached;
    for (ColliderState* s : colliders)
        if (s->body == b) attached.push_back(s);
    std::vector<BodyState*> touched;
    ++batchDepth;
    for (ColliderState* s : attached) {
        Detach(s);
        Attach(s);
        if (s->body && std::find(touched.begin(), touched.end(), s->body) == touched.end()) touched.push_back(s->body);
    }
    --batchDepth;
    for (BodyState* t : touched)
        if (t->owner->state_ == t) RebuildBody(t);
    EraseItem(bodies, b);
    delete b;
}

void World::RebuildBody(BodyState* b) {
    if (batchDepth > 0) {
        // Colliders are still being attached; RebuildBody runs once at the end.
        if (b->inWorld) {
            world.removeRigidBody(b->body.get());
            b->inWorld = false;
        }
        b->body->setCollisionShape(b->empty.get());
        b->compound.reset();
        return;
    }
    Rigidbody* rb = b->owner;
    btRigidBody* body = b->body.get();
    if (b->inWorld) {
        world.removeRigidBody(body);
        b->inWorld = false;
    }
    Pose pose = ReadPose(rb->transform());
    Quat inv = pose.r.Inverse();
    float totalVolume = 0;
    Vec3 weighted{};
    for (ColliderState* s : b->children) {
        Collider* c = s->owner;
        Pose cp = c->gameObject() == rb->gameObject() ? pose : ReadPose(c->transform());
        if (!(cp.s == s->relScale)) {
            s->relScale = cp.s;
            s->shape = BuildShape(s, cp.s);
        }
        Vec3 centre = c->kind_ == Collider::Kind::Mesh ? cp.p : cp.p + cp.r * Vec3::Scale(c->Center(), cp.s);
        s->relPos = inv * (centre - pose.p);
        s->relRot = (inv * cp.r).Normalized();
        float v = std::max(s->volume, 1e-6f);
        totalVolume += v;
        weighted += s->relPos * v;
    }
    Vec3 com = rb->customCenterOfMass_ ? rb->centerOfMass_ : (totalVolume > 0 ? weighted / totalVolume : Vec3{});
    if (!(com == b->com)) ++b->generation;
    b->com = com;

    auto compound = std::make_unique<btCompoundShape>(true, int(b->children.size()));
    for (size_t i = 0; i < b->children.size(); ++i) {
        ColliderState* s = b->children[i];
        s->childIndex = int(i);
        if (!s->shape) continue;  // cannot happen for children, kept as a guard
        compound->addChildShape(btTransform(ToBt(s->relRot), ToBt(s->relPos - com)), s->shape.get());
    }
    btCollisionShape* shape = b->children.empty() ? static_cast<btCollisionShape*>(b->empty.get()) : compound.get();
    body->setCollisionShape(shape);
    b->compound = std::move(compound);

    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb->IsKinematic()) {
        body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setMassProps(0, btVector3(0, 0, 0));
    } else {
        body->setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        if (b->children.empty()) {
            float i = 0.4f * rb->Mass() * 0.25f;  // a solid ball of radius 0.5
            inertia = btVector3(i, i, i);
        } else {
            shape->calculateLocalInertia(rb->Mass(), inertia);
        }
        body->setMassProps(rb->Mass(), inertia);
    }
    body->updateInertiaTensor();

    uint32_t k = rb->Constraints();
    body->setLinearFactor(btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1, k & kFreezePositionZ ? 0 : 1));
    body->setAngularFactor(btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1, k & kFreezeRotationZ ? 0 : 1));
    // Drag is applied by the world each step in the usual game-engine form, not Bullet's.
    body->setDamping(0, 0);
    body->setSleepingThresholds(0.1f, 0.1f);
    float friction = 0.6f, restitution = 0;
    if (!b->children.empty()) {
        friction = b->children.front()->owner->Friction();
        restitution = b->children.front()->owner->Bounciness();
    }
    body->setFriction(friction);
    body->setRestitution(restitution);
    // Fast small bodies would tunnel through thin walls in one 1/50 s step.
    if (!b->children.empty() && !rb->IsKinematic()) {
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 d = mx - mn;
        float smallest = std::max(0.01f, std::min({d.x(), d.y(), d.z()}) * 0.5f);
        body->setCcdMotionThreshold(smallest);
        body->setCcdSweptSphereRadius(smallest * 0.8f);
    } else {
        body->setCcdMotionThreshold(0);
    }

    btTransform t(ToBt(pose.r), ToBt(pose.p + pose.r * com));
    body->setCenterOfMassTransform(t);
    body->setInterpolationWorldTransform(t);
    b->written = pose;
    world.addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b->inWorld = true;
    ApplyGravity(b);
    bool chassis = false;
    for (VehicleState* v : vehicles)
        if (v->chassis == b) chassis = true;
    if (rb->IsKinematic() || chassis) body->forceActivationState(DISABLE_DEACTIVATION);
    else body->forceActivationState(ACTIVE_TAG);
    body->setDeactivationTime(0);
}

// ---- vehicles ----

void World::RegisterVehicle(Vehicle* v) {
    if (v->state_) return;
    auto* s = new VehicleState();
    s->owner = v;
    s->id = v->physicsId_;
    s->raycaster.world = this;
    InsertById(vehicles, s);
    v->state_ = s;
}

void World::UnregisterVehicle(Vehicle* v) {
    VehicleState* s = v->state_;
    if (!s) return;
    UnbindVehicle(s);
    v->state_ = nullptr;
    EraseItem(vehicles, s);
    delete s;
}

void World::UnbindVehicle(VehicleState* v) {
    if (v->vehicle) {
        world.removeAction(v->vehicle.get());
        v->vehicle.reset();
    }
    if (v->chassis && v->chassis->owner->state_ == v->chassis && !v->chassis->owner->IsKinematic() &&
        v->chassis->inWorld)
        v->chassis->body->forceActivationState(ACTIVE_TAG);
    v->chassis = nullptr;
}

void World::BindVehicles() {
    for (VehicleState* v : vehicles) {
        Vehicle* car = v->owner;
        Rigidbody* rb = car->GetComponent<Rigidbody>();
        BodyState* b = rb ? rb->state_ : nullptr;
        if (v->chassis == b && (!b || (v->generation == b->generation && !car->wheelsDirty_))) continue;
        UnbindVehicle(v);
        if (!b || !b->inWorld) continue;
        car->EnsureWheels();
        car->wheelsDirty_ = false;
        const VehicleSettings& cfg = car->Settings();
        if (!rb->customCenterOfMass_ && !b->children.empty()) {
            // Sit low: the centre of mass goes near the floor of the body.
            btVector3 mn, mx;
            b->body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
            rb->SetCenterOfMass({b->com.x, b->com.y + mn.y() + cfg.centerOfMassHeight, b->com.z});
        }
        v->tuning.m_suspensionStiffness = cfg.suspensionStiffness;
        v->tuning.m_suspensionCompression = cfg.dampingCompression;
        v->tuning.m_suspensionDamping = cfg.dampingRelaxation;
        v->tuning.m_maxSuspensionTravelCm = cfg.maxSuspensionTravel * 100.0f;
        v->tuning.m_frictionSlip = cfg.tyreGrip;
        v->tuning.m_maxSuspensionForce = cfg.maxSuspensionForce;
        v->raycaster.self = b->body.get();
        v->raycaster.layer = car->gameObject()->layer();
        v->vehicle = std::make_unique<btRaycastVehicle>(v->tuning, b->body.get(), &v->raycaster);
        // Our axes: x right, y up, z forward.
        v->vehicle->setCoordinateSystem(0, 1, 2);
        Vec3 scale = ReadPose(car->transform()).s;
        for (const WheelSetup& w : car->Wheels()) {
            Vec3 conn = Vec3::Scale(w.position, scale) - b->com;
            btWheelInfo& info = v->vehicle->addWheel(ToBt(conn), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                     cfg.suspensionRestLength, w.radius, v->tuning, w.steered);
            info.m_rollInfluence = cfg.rollInfluence;
        }
        world.addAction(v->vehicle.get());
        b->body->forceActivationState(DISABLE_DEACTIVATION);
        v->chassis = b;
        v->generation = b->generation;
    }
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    // The wheel's ray is short: the colliders whose boxes meet the ray's box are found in
    // the broadphase tree, then tested one by one. Bullet's own ray walk through a city's
    // tree costs several times as much for each of the four rays of every car.
    btVector3 mn = from, mx = from;
    mn.setMin(to);
    mx.setMax(to);
    AabbCollector collect(&world->scratchRayObjects);
    world->broadphase.aabbTest(mn, mx, collect);
    const btCollisionObject* best = nullptr;
    btScalar bestFraction = 1;
    btVector3 bestNormal(0, 1, 0);
    btTransform rayFrom(btMatrix3x3::getIdentity(), from), rayTo(btMatrix3x3::getIdentity(), to);
    for (const btCollisionObject* obj : world->scratchRayObjects) {
        if (obj == self) continue;
        auto* tag = static_cast<const ObjTag*>(obj->getUserPointer());
        if (!tag || tag->kind == ObjKind::Trigger || tag->kind == ObjKind::Character) continue;
        if (GlobalSettings().Ignored(layer, World::LayerOf(tag))) continue;
        if (IsBoxObject(obj)) {
            // Boxes (roads, kerbs, buildings) are tested exactly: Bullet's iterative test
            // loses the ground under a very large box.
            btScalar f;
            btVector3 n;
            if (RayBox(obj, from, to, bestFraction, &f, &n)) {
                bestFraction = f;
                bestNormal = n;
                best = obj;
            }
            continue;
        }
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_closestHitFraction = bestFraction;
        cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        btCollisionWorld::rayTestSingle(rayFrom, rayTo, const_cast<btCollisionObject*>(obj), obj->getCollisionShape(),
                                        obj->getWorldTransform(), cb);
        if (cb.hasHit() && cb.m_closestHitFraction < bestFraction) {
            bestFraction = cb.m_closestHitFraction;
            bestNormal = cb.m_hitNormalWorld;
            best = obj;
        }
    }
    if (!best) return nullptr;
    result.m_hitPointInWorld.setInterpolate3(from, to, bestFraction);
    result.m_hitNormalInWorld = bestNormal.normalized();
    result.m_distFraction = bestFraction;
    return const_cast<btCollisionObject*>(best);
}

// ---- the step ----

void World::SyncFromTransforms() {
    // Own objects: static geometry, triggers and characters follow their Transforms.
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderState* s = colliders[i];
        if (!s->object || !s->transform->ChangedSince(s->syncedAt)) continue;
        Pose p = ReadPose(s->transform);
        s->syncedAt = Transform::LatestChangeStamp();
        if (p == s->pose) continue;
        if (!(p.s == s->pose.s)) RebuildCollider(s->owner);
        else PlaceOwnObject(s, p);
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyState* b = bodies[i];
        if (!b->inWorld) continue;
        Rigidbody* rb = b->owner;
        if (!b->hasMovePosition && !b->hasMoveRotation && !rb->transform()->ChangedSince(b->syncedAt)) {
            bool moved = false;
            for (ColliderState* s : b->children)
                if (s->transform->ChangedSince(b->syncedAt)) {
                    moved = true;
                    break;
                }
            if (!moved) continue;  // nothing the game did since our last write or read
        }
        Pose p = ReadPose(rb->transform());
        bool rebuild = !(p.s == b->written.s);
        if (!rebuild) {
            // Children on their own objects may have been moved or scaled.
            Quat inv = p.r.Inverse();
            for (ColliderState* s : b->children) {
                Collider* c = s->owner;
                if (c->gameObject() == rb->gameObject()) continue;
                Pose cp = ReadPose(c->transform());
                Vec3 centre = c->kind_ == Collider::Kind::Mesh ? cp.p : cp.p + cp.r * Vec3::Scale(c->Center(), cp.s);
                Vec3 rel = inv * (centre - p.p);
                if (!(cp.s == s->relScale) || (rel - s->relPos).SqrLength() > 1e-10f ||
                    Quat::Angle((inv * cp.r).Normalized(), s->relRot) > 1e-3f) {
                    rebuild = true;
                    break;
                }
            }
        }
        if (rebuild) {
            Vec3 v = FromBt(b->body->getLinearVelocity()), w = FromBt(b->body->getAngularVelocity());
            RebuildBody(b);
            if (!rb->IsKinematic()) {
                b->body->setLinearVelocity(ToBt(v));
                b->body->setAngularVelocity(ToBt(w));
            }
        }
        btRigidBody* body = b->body.get();
        if (rb->IsKinematic()) {
            bool teleport = !(p == b->written);
            Pose target = p;
            if (b->hasMovePosition) target.p = b->movePosition;
            if (b->hasMoveRotation) target.r = b->moveRotation;
            btTransform t(ToBt(target.r), ToBt(target.p + target.r * b->com));
            if (teleport || b->hasMovePosition || b->hasMoveRotation) {
                body->setWorldTransform(t);
                // A Transform jump is a teleport: no velocity; MovePosition sweeps and pushes.
                if (teleport && !b->hasMovePosition && !b->hasMoveRotation) body->setInterpolationWorldTransform(t);
                world.updateSingleAabb(body);
            }
            b->written = p;
        } else {
            Pose target = p;
            bool move = !(p == b->written) || b->hasMovePosition || b->hasMoveRotation;
            if (b->hasMovePosition) target.p = b->movePosition;
            if (b->hasMoveRotation) target.r = b->moveRotation;
            if (move) {
                btTransform t(ToBt(target.r), ToBt(target.p + target.r * b->com));
                body->setCenterOfMassTransform(t);
                body->setInterpolationWorldTransform(t);
                body->activate(true);
                world.updateSingleAabb(body);
                if (b->hasMovePosition || b->hasMoveRotation) {
                    Transform* tr = rb->transform();
                    tr->SetPosition(target.p);
                    tr->SetRotation(target.r);
                    p = ReadPose(tr);
                }
            }
            b->hasMovePosition = b->hasMoveRotation = false;
            b->written = p;
        }
        b->syncedAt = Transform::LatestChangeStamp();
    }
}

void World::Step(float dt) {
    SyncFromTransforms();
    BindVehicles();
    for (size_t i = 0; i < vehicles.size(); ++i)
        if (vehicles[i]->vehicle) vehicles[i]->owner->StepDrivetrain(dt);
    for (BodyState* b : bodies) {
        Rigidbody* rb = b->owner;
        if (!b->inWorld || rb->IsKinematic() || !b->body->isActive()) continue;
        float lin = 1.0f / (1.0f + std::max(0.0f, rb->Drag()) * dt);
        float ang = 1.0f / (1.0f + std::max(0.0f, rb->AngularDrag()) * dt);
        b->body->setLinearVelocity(b->body->getLinearVelocity() * lin);
        b->body->setAngularVelocity(b->body->getAngularVelocity() * ang);
    }
    for (BodyState* b : bodies) {
        if (!b->inWorld) continue;
        b->stepVelocity = FromBt(b->body->getLinearVelocity());
        b->stepAngularVelocity = FromBt(b->body->getAngularVelocity());
    }
    world.stepSimulation(dt, 0, dt);
    WriteBack();
    // Everything is found before any handler runs: handlers may change anything, and
    // taking a body out of the world frees its contact manifolds.
    FindTriggerEvents();
    FindContactEvents();
    DeliverEvents();
}

void World::WriteBack() {
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyState* b = bodies[i];
        if (!b->inWorld) continue;
        Rigidbody* rb = b->owner;
        btRigidBody* body = b->body.get();
        Transform* tr = rb->transform();
        if (rb->IsKinematic()) {
            if (b->hasMovePosition || b->hasMoveRotation) {
                const btTransform& t = body->getWorldTransform();
                Quat r = FromBt(t.getRotation());
                tr->SetPosition(FromBt(t.getOrigin()) - r * b->com);
                tr->SetRotation(r);
                b->written = ReadPose(tr);
                b->syncedAt = Transform::LatestChangeStamp();
                b->hasMovePosition = b->hasMoveRotation = false;
            }
            continue;
        }
        if (!body->isActive()) continue;
        const btTransform& t = body->getWorldTransform();
        Quat r = FromBt(t.getRotation()).Normalized();
        tr->SetPosition(FromBt(t.getOrigin()) - r * b->com);
        tr->SetRotation(r);
        b->written = ReadPose(tr);
        b->syncedAt = Transform::LatestChangeStamp();
    }
    // Triggers riding on bodies follow their (now updated) Transforms.
    for (ColliderState* s : colliders)
        if (s->object && s->body && s->transform->ChangedSince(s->syncedAt)) {
            Pose p = ReadPose(s->transform);
            if (!(p == s->pose)) PlaceOwnObject(s, p);
        }
    for (size_t i = 0; i < vehicles.size(); ++i)
        if (vehicles[i]->vehicle) vehicles[i]->owner->AfterStep();
}

void World::FindTriggerEvents() {
    std::vector<TriggerPair>& cur = scratchPairs;
    cur.clear();
    const Settings& cfg = GlobalSettings();
    for (ColliderState* t : colliders) {
        if (!t->object || t->tag.kind != ObjKind::Trigger) continue;
        btCollisionObject* tobj = t->object.get();
        int tlayer = t->owner->gameObject()->layer();
        btVector3 mn, mx;
        tobj->getCollisionShape()->getAabb(tobj->getWorldTransform(), mn, mx);
        AabbCollector collect(&scratchObjects);
        broadphase.aabbTest(mn, mx, collect);
        for (const btCollisionObject* obj : scratchObjects) {
            if (obj == tobj) continue;
            auto* tag = static_cast<const ObjTag*>(obj->getUserPointer());
            if (!tag) continue;
            if (tag->kind == ObjKind::Body) {
                BodyState* b = tag->body;
                if (b == t->body || b->children.empty()) continue;
                scratchChildren.clear();
                OverlapCallback cb(obj);
                cb.childIndices = &scratchChildren;
                world.contactPairTest(tobj, const_cast<btCollisionObject*>(obj), cb);
                for (int idx : scratchChildren) {
                    if (idx < 0 || idx >= int(b->children.size())) idx = 0;
                    ColliderState* o = b->children[size_t(idx)];
                    if (cfg.Ignored(tlayer, o->owner->gameObject()->layer())) continue;
                    cur.push_back({t->id, o->id, t, o});
                }
                continue;
            }
            ColliderState* o = tag->collider;
            if (tag->kind == ObjKind::Trigger && o->id < t->id) continue;  // found from o's side
            bool moving = t->body || o->body || tag->kind == ObjKind::Character;
            if (!moving) continue;
            if (t->body && t->body == o->body) continue;
            if (cfg.Ignored(tlayer, o->owner->gameObject()->layer())) continue;
            OverlapCallback cb(obj);
            world.contactPairTest(tobj, const_cast<btCollisionObject*>(obj), cb);
            if (cb.any) cur.push_back({t->id, o->id, t, o});
        }
    }
    std::sort(cur.begin(), cur.end());
    cur.erase(std::unique(cur.begin(), cur.end()), cur.end());

    oldPairs.swap(pairs);
    pairs.assign(cur.begin(), cur.end());
    triggerEvents.clear();
    const std::vector<TriggerPair>& old = oldPairs;
    size_t i = 0, j = 0;
    while (i < old.size() || j < cur.size()) {
        if (j == cur.size() || (i < old.size() && old[i] < cur[j])) {
            if (old[i].announced) triggerEvents.push_back({old[i], MakeDelivery(old[i]), TriggerKind::Exit});
            ++i;
        } else if (i == old.size() || cur[j] < old[i]) {
            triggerEvents.push_back({cur[j], MakeDelivery(cur[j]), TriggerKind::Enter});
            ++j;
        } else {
            pairs[j].announced = true;
            triggerEvents.push_back({cur[j], MakeDelivery(cur[j]), TriggerKind::Stay});
            ++i;
            ++j;
        }
    }
}

void World::FindContactEvents() {
    std::vector<ContactPoint>& found = scratchPoints;
    found.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        int n = manifold->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& cp = manifold->getContactPoint(k);
            ColliderState* s0 = ResolveState(o0, cp.m_index0);
            ColliderState* s1 = ResolveState(o1, cp.m_index1);
            if (!s0 || !s1 || s0 == s1) continue;
            // Bullet's normal points from body 1 towards body 0.
            Vec3 normal = FromBt(cp.m_normalWorldOnB);
            Vec3 point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
            if (s1->id < s0->id) {
                std::swap(s0, s1);
                normal = -normal;
            }
            found.push_back({{s0->id, s1->id}, s0, s1, cp.getDistance() <= kTouch, cp.getDistance(), point, normal});
        }
    }
    std::sort(found.begin(), found.end(), [](const ContactPoint& x, const ContactPoint& y) {
        if (!(x.pair == y.pair)) return x.pair < y.pair;
        return x.distance < y.distance;  // the deepest point of a pair first
    });

    oldContacts.swap(contacts);
    contacts.clear();
    contactEvents.clear();
    size_t o = 0;
    for (size_t i = 0; i < found.size();) {
        size_t end = i;
        bool touching = false;
        while (end < found.size() && found[end].pair == found[i].pair) touching |= found[end++].touching;
        const ContactPoint& deepest = found[i];
        while (o < oldContacts.size() && oldContacts[o] < deepest.pair) ++o;
        bool was = o < oldContacts.size() && oldContacts[o] == deepest.pair;
        if (was || touching) contacts.push_back(deepest.pair);
        if (!was && touching) {
            ContactEvent e;
            e.pair = deepest.pair;
            e.to = MakeDelivery(deepest.sa, deepest.sb);
            e.aRigidbody = deepest.sa->body ? deepest.sa->body->owner : nullptr;
            e.bRigidbody = deepest.sb->body ? deepest.sb->body->owner : nullptr;
            e.point = deepest.point;
            e.normal = deepest.normal;
            btVector3 at = ToBt(deepest.point);
            e.relativeVelocity = PointVelocity(deepest.sa->body, at) - PointVelocity(deepest.sb->body, at);
            e.impactSpeed = std::max(0.0f, -Vec3::Dot(e.relativeVelocity, e.normal));
            contactEvents.push_back(e);
        }
        i = end;
    }
}

void World::SendTrigger(GameObject* go, TriggerKind kind, Collider* other, bool skipDying) {
    // Objects destroyed this frame still hear about the steps of this frame (they live
    // until its end), but not about their own removal.
    if (!go || !go->ActiveInHierarchy() || (skipDying && go->IsDestroying())) return;
    // A snapshot: handlers may add or destroy components.
    size_t base = receivers.size();
    for (const auto& c : go->Components()) receivers.push_back(c.get());
    size_t end = receivers.size();
    for (size_t i = base; i < end; ++i) {
        Component* c = receivers[i];
        // Checked at the call: an earlier handler may have disabled this one.
        if (!c->IsActiveAndEnabled()) continue;
        switch (kind) {
            case TriggerKind::Enter: Call("OnTriggerEnter", [&] { c->OnTriggerEnter(other); }); break;
            case TriggerKind::Stay: Call("OnTriggerStay", [&] { c->OnTriggerStay(other); }); break;
            case TriggerKind::Exit: Call("OnTriggerExit", [&] { c->OnTriggerExit(other); }); break;
        }
    }
    receivers.resize(base);
}

void World::SendTrigger(const Delivery& d, TriggerKind kind, bool skipDying) {
    SendTrigger(d.a->gameObject(), kind, d.b, skipDying);
    if (d.aBody) SendTrigger(d.aBody, kind, d.b, skipDying);
    SendTrigger(d.b->gameObject(), kind, d.a, skipDying);
    if (d.bBody) SendTrigger(d.bBody, kind, d.a, skipDying);
}

void World::SendContact(GameObject* go, const Collision& collision) {
    if (!go || !go->ActiveInHierarchy()) return;
    size_t base = receivers.size();
    for (const auto& c : go->Components()) receivers.push_back(c.get());
    size_t end = receivers.size();
    for (size_t i = base; i < end; ++i) {
        Component* c = receivers[i];
        if (c->IsActiveAndEnabled()) Call("OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
    }
    receivers.resize(base);
}

void World::DeliverEvents() {
    // A pair whose collider was disabled by an earlier handler is gone from the list.
    auto live = [&](const TriggerPair& p) -> TriggerPair* {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), p);
        return it != pairs.end() && *it == p ? &*it : nullptr;
    };
    // Enters, then stays, then exits; handlers cannot touch the event list (a nested step
    // never runs), only the live pairs.
    for (const TriggerEvent& e : triggerEvents)
        if (e.kind == TriggerKind::Enter)
            if (TriggerPair* p = live(e.pair)) {
                p->announced = true;
                SendTrigger(e.to, TriggerKind::Enter);
            }
    for (const TriggerEvent& e : triggerEvents)
        if (e.kind == TriggerKind::Stay && live(e.pair)) SendTrigger(e.to, TriggerKind::Stay);
    for (const TriggerEvent& e : triggerEvents)
        if (e.kind == TriggerKind::Exit) SendTrigger(e.to, TriggerKind::Exit);

    for (const ContactEvent& e : contactEvents) {
        // Both colliders must still be in the world: an earlier handler may have removed one.
        if (!e.to.a->state_ || !e.to.b->state_) continue;
        Collision forA{e.to.b, e.bRigidbody, e.point, e.normal, e.relativeVelocity, e.impactSpeed};
        SendContact(e.to.a->gameObject(), forA);
        if (e.to.aBody) SendContact(e.to.aBody, forA);
        if (!e.to.a->state_ || !e.to.b->state_) continue;
        Collision forB{e.to.a, e.aRigidbody, e.point, -e.normal, -e.relativeVelocity, e.impactSpeed};
        SendContact(e.to.b->gameObject(), forB);
        if (e.to.bBody) SendContact(e.to.bBody, forB);
    }
}

}  // namespace lumo::physics_detail
