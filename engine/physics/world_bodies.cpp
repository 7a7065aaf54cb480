/*
 * Keeps one Bullet rigid body in step with each registered Rigidbody. Registering creates the
 * Bullet body around an empty shape, then lets colliders at or below its object join as children.
 * RebuildBody turns those children into one compound shape, derives centre of mass, mass and
 * contact settings, and puts the body back into the world. Unregistering hands the children to
 * whatever body FindBody now gives, or to none. While batchDepth is above zero, rebuilds only take
 * the body out of the world, so each caller that raises it must rebuild the touched bodies
 * afterwards.
 */
#include "engine/physics/world.h"

#include <algorithm>

namespace lumo::physics_detail {

void World::ApplyGravity(BodyState* b) {
    btRigidBody* body = b->body.get();
    if (b->owner->UseGravity()) {
        // Bullet's addRigidBody gives a body the world's gravity unless this flag is set, so the
        // flag and the body's own gravity are changed together.
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(ToBt(GlobalSettings().gravity));
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
}

void World::RegisterBody(Rigidbody* rb) {
    if (rb->state_) return;
    auto* b = new BodyState();
    b->owner = rb;
    b->id = rb->physicsId_;
    // A body without colliders still needs a shape, and this one also stands in whenever the
    // compound is dropped, so it lives as long as the body.
    b->empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rb->Mass(), nullptr, b->empty.get());
    b->body = std::make_unique<btRigidBody>(info);
    b->tag.kind = ObjKind::Body;
    b->tag.body = b;
    b->body->setUserPointer(&b->tag);
    InsertById(bodies, b);
    // FindBody accepts a body only if it is listed and its owner's state_ points back to it, so
    // both must be in place before the subtree is attached again.
    rb->state_ = b;
    KeepRoomToCall(rb->gameObject());
    ReattachSubtree(rb->gameObject());  // rebuilds b when colliders joined it
    if (!b->inWorld) RebuildBody(b);
    if (!rb->IsKinematic()) {
        b->body->setLinearVelocity(ToBt(rb->pendingVelocity_));
        b->body->setAngularVelocity(ToBt(rb->pendingAngularVelocity_));
    }
    // Pending velocities are used once; a kinematic body drops them unapplied.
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
    // Gathered first because Detach and Attach change s->body. Triggers and skipped colliders are
    // included, since they also keep a pointer to b, which is deleted below.
    std::vector<ColliderState*> attached;
    for (ColliderState* s : colliders)
        if (s->body == b) attached.push_back(s);
    std::vector<BodyState*> touched;
    // Batching means that three colliders moving to the same parent body cost it one full rebuild
    // instead of three.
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
        // The compound holds plain pointers to child shapes that may be freed before the batch
        // ends, so the body is switched to the empty shape before the compound goes.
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
        // Scale is baked into the shape, so a changed scale needs a new shape, while a changed
        // position or rotation needs only a new offset.
        if (!(cp.s == s->relScale)) {
            s->relScale = cp.s;
            s->shape = BuildShape(s, cp.s);
        }
        // Mesh vertices are already relative to the transform, so only the other kinds add a
        // centre offset. A centre of (0, 1, 0) at scale 2 lies two units along the object's own up
        // axis.
        Vec3 centre = c->kind_ == Collider::Kind::Mesh ? cp.p : cp.p + cp.r * Vec3::Scale(c->Center(), cp.s);
        s->relPos = inv * (centre - pose.p);
        s->relRot = (inv * cp.r).Normalized();
        // The floor lets flat children of zero volume still count and keeps the division below
        // valid. Volumes 1 and 3 at x = 0 and x = 4 give a centre of mass at x = 3.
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
    // The body takes the new shape before the assignment below frees the old compound. Moving the
    // unique_ptr leaves the shape's address unchanged.
    body->setCollisionShape(shape);
    b->compound = std::move(compound);

    // Both flags are cleared because the body may have been kinematic before, and Bullet marks a
    // body static when its mass is set to zero.
    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb->IsKinematic()) {
        body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setMassProps(0, btVector3(0, 0, 0));
    } else {
        body->setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        if (b->children.empty()) {
            // The empty shape cannot supply an inertia, so one is made up; a mass of 10 gives 1 on
            // each axis.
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
        // A smallest extent of 0.2 gives a motion threshold of 0.1 and a swept sphere of radius
        // 0.08, which fits inside the shape.
        float smallest = std::max(0.01f, std::min({d.x(), d.y(), d.z()}) * 0.5f);
        body->setCcdMotionThreshold(smallest);
        body->setCcdSweptSphereRadius(smallest * 0.8f);
    } else {
        body->setCcdMotionThreshold(0);
    }

    // Bullet puts a body's origin at its centre of mass, so the transform's position is shifted by
    // the rotated com, matching the child offsets that had com subtracted.
    btTransform t(ToBt(pose.r), ToBt(pose.p + pose.r * com));
    body->setCenterOfMassTransform(t);
    body->setInterpolationWorldTransform(t);
    b->written = pose;
    world.addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b->inWorld = true;
    // Must follow addRigidBody, which may overwrite the body's gravity with the world's.
    ApplyGravity(b);
    bool chassis = false;
    for (VehicleState* v : vehicles)
        if (v->chassis == b) chassis = true;
    // Kinematic bodies and vehicle chassis are kept from falling asleep; other bodies start awake
    // and may sleep later.
    if (rb->IsKinematic() || chassis) body->forceActivationState(DISABLE_DEACTIVATION);
    else body->forceActivationState(ACTIVE_TAG);
    body->setDeactivationTime(0);
}

}  // namespace lumo::physics_detail
