/*
 * Ties each registered vehicle to a Bullet raycast vehicle on its rigidbody, and answers the rays
 * Bullet casts for the wheels. Registering makes an empty state; BindVehicles builds the Bullet
 * side once the body is in the world, and builds it again when the body or the wheels change.
 * Bullet then calls castRay for each wheel, which looks through a list of nearby objects shared by
 * the wheels of one car.
 */
#include "engine/physics/world.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace lumo::physics_detail {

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
    // Unbinding comes before the delete: the world's action list points at the Bullet vehicle,
    // which in turn points at the raycaster inside this state.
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
    // Lets the body sleep again, undoing what BindVehicles set. It has to be forced, because
    // Bullet's plain setter leaves DISABLE_DEACTIVATION in place.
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
        // Nothing to do when there is neither body nor binding, or when body, generation and
        // wheels are all as they were bound.
        if (v->chassis == b && (!b || (v->generation == b->generation && !car->wheelsDirty_))) continue;
        UnbindVehicle(v);
        // The chassis stays null here, so the next call tries again.
        if (!b || !b->inWorld) continue;
        car->EnsureWheels();
        car->wheelsDirty_ = false;
        const VehicleSettings& cfg = car->Settings();
        if (!rb->customCenterOfMass_ && !b->children.empty()) {
            // Sit low: the centre of mass goes near the floor of the body.
            btVector3 mn, mx;
            // The identity transform gives the box relative to the centre of mass, so com.y + mn.y
            // is the floor in the object's own space. With com.y 0.8, mn.y -0.8 and a height of
            // 0.3, the new centre sits at 0.3.
            b->body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
            rb->SetCenterOfMass({b->com.x, b->com.y + mn.y() + cfg.centerOfMassHeight, b->com.z});
        }
        v->tuning.m_suspensionStiffness = cfg.suspensionStiffness;
        v->tuning.m_suspensionCompression = cfg.dampingCompression;
        v->tuning.m_suspensionDamping = cfg.dampingRelaxation;
        // Bullet takes this one in centimetres: 0.25 becomes 25.
        v->tuning.m_maxSuspensionTravelCm = cfg.maxSuspensionTravel * 100.0f;
        v->tuning.m_frictionSlip = cfg.tyreGrip;
        v->tuning.m_maxSuspensionForce = cfg.maxSuspensionForce;
        v->raycaster.self = b->body.get();
        v->raycaster.layer = car->gameObject()->layer();
        v->vehicle = std::make_unique<btRaycastVehicle>(v->tuning, b->body.get(), &v->raycaster);
        v->raycaster.vehicle = v->vehicle.get();
        v->raycaster.underVersion = 0;
        v->raycaster.under.reserve(256);  // a street's worth, so driving on allocates nothing
        // Our axes: x right, y up, z forward.
        v->vehicle->setCoordinateSystem(0, 1, 2);
        Vec3 scale = ReadPose(car->transform()).s;
        for (const WheelSetup& w : car->Wheels()) {
            // Wheel positions are in the object's unscaled space, while Bullet wants them from the
            // centre of mass.
            Vec3 conn = Vec3::Scale(w.position, scale) - b->com;
            btWheelInfo& info = v->vehicle->addWheel(ToBt(conn), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                     cfg.suspensionRestLength, w.radius, v->tuning, w.steered);
            info.m_rollInfluence = cfg.rollInfluence;
        }
        world.addAction(v->vehicle.get());
        // A sleeping car would not answer the throttle, so the body is kept awake while bound.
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
    btDbvtVolume box = btDbvtVolume::FromMM(mn, mx);
    Broadphase& bp = world->broadphase;
    // The list is still good while the broadphase is unchanged and the ray's box lies inside the
    // box collected for. Usually the first wheel collects and the others reuse it.
    if (underVersion != bp.version || !underBox.Contain(box)) {
        btVector3 umn = mn, umx = mx;
        if (vehicle)
            for (int i = 0; i < vehicle->getNumWheels(); ++i) {
                const btWheelInfo& w = vehicle->getWheelInfo(i);
                btVector3 a = w.m_raycastInfo.m_hardPointWS;
                // This is the length of Bullet's own wheel ray: rest length 0.3 and radius 0.35
                // reach 0.65 down. Hard points from an earlier update do no harm, as the box also
                // holds the current ray.
                btVector3 b = a + w.m_raycastInfo.m_wheelDirectionWS * (w.getSuspensionRestLength() + w.m_wheelsRadius);
                umn.setMin(a), umn.setMin(b), umx.setMax(a), umx.setMax(b);
            }
        underBox = btDbvtVolume::FromMM(umn, umx);
        struct Collect : btDbvt::ICollide {
            std::vector<btDbvtProxy*>* out;
            void Process(const btDbvtNode* leaf) override { out->push_back(static_cast<btDbvtProxy*>(leaf->data)); }
        } collect;
        collect.out = &under;
        under.clear();
        for (btDbvt& tree : bp.m_sets) tree.collideTV(tree.m_root, underBox, collect);
        underVersion = bp.version;
    }
    std::vector<const btCollisionObject*>& objects = world->scratchRayObjects;
    objects.clear();
    // The list serves all wheels, so it is narrowed here to what this ray's box meets.
    for (btDbvtProxy* p : under)
        if (Intersect(p->leaf->volume, box)) objects.push_back(static_cast<const btCollisionObject*>(p->m_clientObject));
    const btCollisionObject* best = nullptr;
    btScalar bestFraction = 1;
    btVector3 bestNormal(0, 1, 0);
    btTransform rayFrom(btMatrix3x3::getIdentity(), from), rayTo(btMatrix3x3::getIdentity(), to);
    for (const btCollisionObject* obj : objects) {
        if (obj == self) continue;
        auto* tag = static_cast<const ObjTag*>(obj->getUserPointer());
        if (!tag || tag->kind == ObjKind::Trigger || tag->kind == ObjKind::Character) continue;
        if (GlobalSettings().Ignored(layer, World::LayerOf(tag))) continue;
        if (IsBoxObject(obj)) {
            // Boxes (roads, kerbs, buildings) are tested exactly: Bullet's iterative test
            // loses the ground under a very large box.
            btScalar f;
            btVector3 n;
            // The hit is taken without a comparison, so RayBox must report just hits nearer than
            // bestFraction.
            if (RayBox(obj, from, to, bestFraction, &f, &n)) {
                bestFraction = f;
                bestNormal = n;
                best = obj;
            }
            continue;
        }
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        // Starting from the best hit so far makes Bullet drop anything farther away.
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
    // Null tells Bullet that the wheel hangs in the air.
    if (!best) return nullptr;
    result.m_hitPointInWorld.setInterpolate3(from, to, bestFraction);
    result.m_hitNormalInWorld = bestNormal.normalized();
    // The fraction runs from 0 at from to 1 at to: a ray from height 1.0 to 0.4 with fraction 0.5
    // hits at 0.7.
    result.m_distFraction = bestFraction;
    return const_cast<btCollisionObject*>(best);
}

}  // namespace lumo::physics_detail
