#include "engine/physics/world.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/time/game_time.h"

namespace lumo::physics_detail {

namespace {
// The floor clock (see Physics::SetFloorClock): off unless a benchmark turns it on.
bool g_floorClock = false;
double g_floorSeconds = 0;

// Runs work, adding its time to the floor while the clock is on.
template <class Fn>
void OnFloor(Fn&& work) {
    if (!g_floorClock) {
        work();
        return;
    }
    auto start = std::chrono::steady_clock::now();
    work();
    g_floorSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

namespace {

// Null until W() is first called and null again after an engine reset, so code that must not
// create a world tests it or uses WorldIfAny().
World* g_world = nullptr;
// Only ever counts up and is not put back by the reset hook, so ids stay unique for the process.
uint64_t g_nextId = 1;

// A local static is built on first use, so the settings exist whatever order the static
// initialisers run in.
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
    Engine::AddDrawHooks([] { if (g_world) g_world->BeginDrawnPoses(Engine::FixedStepShare()); },
                         [] { if (g_world) g_world->EndDrawnPoses(); });
    Engine::AddResetHook([] {
        delete g_world;
        g_world = nullptr;
        SettingsStore() = Settings{};
    });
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

// For an object without a parent the local values are the world values, so the walk up the
// hierarchy is skipped.
Pose ReadPose(const Transform* t) {
    if (!t->Parent()) return {t->LocalPosition(), t->LocalRotation(), t->LocalScale()};
    return {t->Position(), t->Rotation(), t->LossyScale()};
}

// ---- broadphase filter ----

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Decides which pairs Bullet may turn into contacts. Each object carries an ObjTag in its user
    // pointer, and an object without one collides with nothing.
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* t0 = static_cast<ObjTag*>(o0->getUserPointer());
    auto* t1 = static_cast<ObjTag*>(o1->getUserPointer());
    if (!t0 || !t1) return false;
    // Triggers never make contacts; the world tests them exactly itself each step.
    if (t0->kind == ObjKind::Trigger || t1->kind == ObjKind::Trigger) return false;
    // Only a non-kinematic body can be pushed, so at least one side must be one. Static against
    // static, kinematic or character pairs are dropped here.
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
    // Room for a busy street in the lists every step fills, so a steady step never grows one.
    scratchPairs.reserve(256);
    oldPairs.reserve(256);
    pairs.reserve(256);
    contacts.reserve(256);
    oldContacts.reserve(256);
    scratchPoints.reserve(1024);
    scratchObjects.reserve(1024);
    scratchRayObjects.reserve(64);
    scratchChildren.reserve(64);
    scratchTriggers.reserve(64);
    triggerEvents.reserve(256);
    contactEvents.reserve(64);
    pendingAabbs.reserve(256);
    broadphase.Reserve();
}

World::~World() {
    // Vehicles go first because unbinding still touches the chassis body. Clearing each owner's
    // state_ leaves the components with no pointer into the freed world.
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

// A body answers with the layer of its Rigidbody's object, so all its child colliders share that
// layer for contacts. Trigger tests look at the layer of the child itself instead.
int World::LayerOf(const ObjTag* tag) {
    if (tag->kind == ObjKind::Body) return tag->body->owner->gameObject()->layer();
    return tag->collider->owner->gameObject()->layer();
}

// Maps a Bullet hit back to a collider. For a body the child index matches the order of
// b->children, because RebuildBody adds shapes in that order; an index out of range falls back to
// the first child. The result is null for an untagged object or a body without colliders.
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

// ---- the step ----

void World::SyncFromTransforms() {
    // Own objects: static geometry, triggers and characters follow their Transforms. The
    // full scan runs only when one of them may have moved: a watched Transform changed,
    // an own object came or went, or a nested one's parents moved.
    // A nested one's own transform is watched; what is left to see is an ancestor's move,
    // asked once for each parent they hang from (the city's buildings share a few).
    bool scan = Transform::TakeWatchedChange() || ownChanged;
    for (size_t i = 0; !scan && i < nestedParents.size(); ++i) scan = nestedParents[i]->ChangedSince(scannedAt);
    ownChanged = false;
    for (size_t i = 0; scan && i < colliders.size(); ++i) {
        ColliderState* s = colliders[i];
        if (!s->object || !s->transform->ChangedSince(s->syncedAt)) continue;
        Pose p = ReadPose(s->transform);
        s->syncedAt = Transform::LatestChangeStamp();
        if (p == s->pose) continue;
        if (!(p.s == s->pose.s)) RebuildCollider(s->owner);
        else PlaceOwnObject(s, p);
    }
    if (scan) {
        nestedParents.clear();
        ridingOwn.clear();
        ownTriggers.clear();
        // Room for every collider, grown only when the collider list grew.
        nestedParents.reserve(colliders.capacity());
        ridingOwn.reserve(colliders.capacity());
        ownTriggers.reserve(colliders.capacity());
        for (ColliderState* s : colliders) {
            if (!s->object) continue;
            if (Transform* parent = s->transform->Parent())
                if (std::find(nestedParents.begin(), nestedParents.end(), parent) == nestedParents.end())
                    nestedParents.push_back(parent);
            if (s->body) ridingOwn.push_back(s);
            if (s->tag.kind == ObjKind::Trigger) ownTriggers.push_back(s);
        }
        scannedAt = Transform::LatestChangeStamp();
    }
    // Boxes are refreshed in the broadphase in body order, in runs after the loop reads
    // the poses (a rebuild first takes those waiting): the floor clock reads the time
    // once a run of kinematic moves instead of once a car.
    pendingAabbs.clear();
    auto flushAabbs = [this] {
        for (size_t i = 0; i < pendingAabbs.size();) {
            bool floor = pendingAabbs[i].second;
            size_t end = i;
            while (end < pendingAabbs.size() && pendingAabbs[end].second == floor) ++end;
            auto run = [&] {
                for (size_t k = i; k < end; ++k) world.updateSingleAabb(pendingAabbs[k].first);
            };
            if (floor) OnFloor(run);
            else run();
            i = end;
        }
        pendingAabbs.clear();
    };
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
            flushAabbs();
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
                pendingAabbs.push_back({body, true});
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
                pendingAabbs.push_back({body, false});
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
    flushAabbs();
}

void World::Step(float dt) {
    SyncFromTransforms();
    for (BodyState* b : bodies) b->before = b->written;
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
    OnFloor([&] { world.stepSimulation(dt, 0, dt); });
    WriteBack();
    // Everything is found before any handler runs: handlers may change anything, and
    // taking a body out of the world frees its contact manifolds.
    FindTriggerEvents();
    FindContactEvents();
    DeliverTriggerEvents();
    DeliverContactEvents();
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
    for (ColliderState* s : ownChanged ? colliders : ridingOwn)
        if (s->object && s->body && s->transform->ChangedSince(s->syncedAt)) {
            Pose p = ReadPose(s->transform);
            if (!(p == s->pose)) PlaceOwnObject(s, p);
        }
    for (size_t i = 0; i < vehicles.size(); ++i)
        if (vehicles[i]->vehicle) vehicles[i]->owner->AfterStep();
}

}  // namespace lumo::physics_detail

namespace lumo {
void Physics::SetFloorClock(bool on) {
    physics_detail::g_floorClock = on;
    physics_detail::g_floorSeconds = 0;
}
double Physics::FloorSeconds() { return physics_detail::g_floorSeconds; }
}  // namespace lumo
