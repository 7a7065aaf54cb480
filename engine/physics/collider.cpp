/*
 * Applies component settings to the Bullet world and reads simulated results back. Settings are
 * kept in the component's own fields. While state_ is set, the component is registered with the
 * world, and a change that concerns the Bullet object is pushed on by rebuilding it or writing to
 * it directly. OnEnable registers and OnDisable unregisters, so code that touches a body or shape
 * tests state_ first. Teardown uses WorldIfAny and accepts null, whereas W() is used where a world
 * is needed.
 */
#include <algorithm>

#include "engine/physics/world.h"

namespace lumo {

using physics_detail::W;
using physics_detail::WorldIfAny;

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }

Collider::~Collider() {
    // Normally unregistered by OnDisable; a component freed without it must not dangle
    // (and half-destroyed, it is in no state to be handed to exit handlers).
    if (state_)
        if (auto* w = WorldIfAny()) w->UnregisterCollider(this, false);
}

void Collider::OnEnable() { W().RegisterCollider(this); }

void Collider::OnDisable() {
    if (auto* w = WorldIfAny()) w->UnregisterCollider(this);
}

// With no state_ there is no Bullet shape to rebuild, so the value the setter stored is all that
// changes.
void Collider::ShapeChanged() {
    if (state_) W().RebuildCollider(this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (state_) {
        // A different kind of object: leave every volume and start over.
        W().UnregisterCollider(this);
        // Unregistering can run exit handlers, and one of them may disable or deactivate this
        // object, so its state is asked again before it goes back in.
        if (IsActiveAndEnabled()) W().RegisterCollider(this);
    }
}

void Collider::SetCenter(Vec3 center) {
    if (center_ == center) return;
    center_ = center;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    friction_ = std::max(0.0f, friction);
    ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const { return state_ && state_->body ? state_->body->owner : nullptr; }

// A disabled collider, or one registered without any usable shape, gives a zero-size box at the
// object's position.
void Collider::GetBounds(Vec3* min, Vec3* max) const {
    Vec3 lo{}, hi{};
    if (state_) {
        btVector3 mn, mx;
        if (state_->object) {
            state_->object->getCollisionShape()->getAabb(state_->object->getWorldTransform(), mn, mx);
            lo = physics_detail::FromBt(mn);
            hi = physics_detail::FromBt(mx);
        } else if (state_->body && state_->shape) {
            // A collider that is part of a body has no collision object of its own, so its world
            // pose is built from the body's. Bullet puts the body's origin at the centre of mass,
            // hence the subtraction: with relPos (0, 1, 0) and com (0, 0.25, 0) the shape sits at
            // (0, 0.75, 0) in the body's frame.
            const btTransform& bt = state_->body->body->getWorldTransform();
            Vec3 com = state_->body->com;
            btTransform local(physics_detail::ToBt(state_->relRot), physics_detail::ToBt(state_->relPos - com));
            state_->shape->getAabb(bt * local, mn, mx);
            lo = physics_detail::FromBt(mn);
            hi = physics_detail::FromBt(mx);
        } else {
            lo = hi = transform()->Position();
        }
    } else {
        lo = hi = transform()->Position();
    }
    if (min) *min = lo;
    if (max) *max = hi;
}

void BoxCollider::SetSize(Vec3 size) {
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    // Clamped before the comparison, so a negative radius on a sphere already at 0 counts as no
    // change and skips the rebuild.
    radius = std::max(0.0f, radius);
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::max(0.0f, radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = std::max(0.0f, height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Out-of-range axes go to the nearest valid one: -1 becomes 0 (x) and 5 becomes 2 (z).
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

// Both lists are replaced before the single rebuild, so a shape is never built from new vertices
// and old indices.
void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex_ == convex) return;
    convex_ = convex;
    ShapeChanged();
}

// ---- CharacterController settings ----

void CharacterController::SetHeight(float h) {
    height_ = std::max(0.0f, h);
    ShapeChanged();
}
void CharacterController::SetRadius(float r) {
    radius_ = std::max(0.001f, r);
    ShapeChanged();
}
void CharacterController::SetSkinWidth(float w) {
    skinWidth_ = std::max(0.0001f, w);
    ShapeChanged();
}
// This and the next two settings do not alter the capsule's shape, so they are stored without a
// rebuild.
void CharacterController::SetSlopeLimit(float degrees) { slopeLimit_ = std::clamp(degrees, 0.0f, 180.0f); }
void CharacterController::SetStepOffset(float offset) { stepOffset_ = std::max(0.0f, offset); }
void CharacterController::SetMinMoveDistance(float d) { minMoveDistance_ = std::max(0.0f, d); }

// ---- Rigidbody ----

using physics_detail::FromBt;
using physics_detail::ToBt;

Rigidbody::~Rigidbody() {
    if (state_)
        if (auto* w = WorldIfAny()) w->UnregisterBody(this);
}

void Rigidbody::OnEnable() { W().RegisterBody(this); }

void Rigidbody::OnDisable() {
    if (auto* w = WorldIfAny()) w->UnregisterBody(this);
}

void Rigidbody::SetMass(float mass) {
    mass_ = std::max(1e-4f, mass);
    // A kinematic body only remembers the number; its Bullet mass is left alone.
    if (state_ && !kinematic_) {
        btRigidBody* body = state_->body.get();
        btVector3 inertia(0, 0, 0);
        if (state_->children.empty()) {
            // With no child colliders there is no shape to derive inertia from, so a solid sphere
            // of radius 0.5 stands in: 2/5 * m * r^2, which is 1 for a mass of 10.
            float i = 0.4f * mass_ * 0.25f;
            inertia = btVector3(i, i, i);
        } else {
            body->getCollisionShape()->calculateLocalInertia(mass_, inertia);
        }
        body->setMassProps(mass_, inertia);
        body->updateInertiaTensor();
        // Bullet holds gravity as a force, which scales with mass, so it is applied again after
        // the mass changes.
        W().ApplyGravity(state_);
    }
}

void Rigidbody::SetDrag(float drag) { drag_ = std::max(0.0f, drag); }
void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = std::max(0.0f, drag); }

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    if (!state_) return;
    btRigidBody* body = state_->body.get();
    // Velocities, forces and waiting move targets are dropped before the rebuild, so nothing asked
    // for in the old mode acts in the new one.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->clearForces();
    state_->hasMovePosition = state_->hasMoveRotation = false;
    W().RebuildBody(state_);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (state_) {
        W().ApplyGravity(state_);
        // A sleeping body would not respond to the changed gravity until something woke it.
        state_->body->activate();
    }
}

void Rigidbody::SetConstraints(uint32_t constraints) {
    constraints_ = constraints;
    if (state_) {
        uint32_t k = constraints;
        btRigidBody* body = state_->body.get();
        // Bullet scales motion on each axis by these factors: freezing only position Y gives (1,
        // 0, 1).
        body->setLinearFactor(btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1, k & kFreezePositionZ ? 0 : 1));
        body->setAngularFactor(btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1, k & kFreezeRotationZ ? 0 : 1));
    }
}

Vec3 Rigidbody::Velocity() const { return state_ ? FromBt(state_->body->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::SetVelocity(Vec3 v) {
    if (!state_) {
        pendingVelocity_ = v;
        return;
    }
    if (kinematic_) return;
    state_->body->setLinearVelocity(ToBt(v));
    // Writing zero does not wake a sleeping body, so code that keeps setting zero lets it rest.
    if (v.SqrLength() > 0) state_->body->activate();
}

Vec3 Rigidbody::AngularVelocity() const {
    return state_ ? FromBt(state_->body->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (!state_) {
        pendingAngularVelocity_ = w;
        return;
    }
    if (kinematic_) return;
    state_->body->setAngularVelocity(ToBt(w));
    if (w.SqrLength() > 0) state_->body->activate();
}

Vec3 Rigidbody::CenterOfMass() const { return state_ ? state_->com : centerOfMass_; }

void Rigidbody::SetCenterOfMass(Vec3 local) {
    customCenterOfMass_ = true;
    centerOfMass_ = local;
    if (state_) {
        // Read before the rebuild and written back after it, so that moving the centre of mass
        // does not cost a dynamic body its motion.
        Vec3 v = Velocity(), w = AngularVelocity();
        W().RebuildBody(state_);
        if (!kinematic_) {
            state_->body->setLinearVelocity(ToBt(v));
            state_->body->setAngularVelocity(ToBt(w));
        }
    }
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
    if (state_) W().RebuildBody(state_);
}

Vec3 Rigidbody::Position() const {
    if (!state_) return transform()->Position();
    const btTransform& t = state_->body->getWorldTransform();
    // Bullet's origin is the centre of mass, so the rotated offset is taken off to get the
    // object's origin. With com (0, 0.5, 0) and an unrotated body at height 3, the object is at
    // 2.5.
    return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * state_->com;
}

Quat Rigidbody::Rotation() const {
    if (!state_) return transform()->Rotation();
    return FromBt(state_->body->getWorldTransform().getRotation()).Normalized();
}

// On a registered body this only records a target for the world to pick up later, and a second
// call before then replaces the first. Without a body the Transform moves at once.
void Rigidbody::MovePosition(Vec3 position) {
    if (!state_) {
        transform()->SetPosition(position);
        return;
    }
    state_->hasMovePosition = true;
    state_->movePosition = position;
}

void Rigidbody::MoveRotation(Quat rotation) {
    if (!state_) {
        transform()->SetRotation(rotation);
        return;
    }
    state_->hasMoveRotation = true;
    state_->moveRotation = rotation.Normalized();
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
    if (!state_ || kinematic_) return;
    btRigidBody* body = state_->body.get();
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(ToBt(f)); break;
        // Multiplying by mass cancels Bullet's division by it: 5 m/s^2 on 2 kg becomes 10 N, which
        // again accelerates the body by 5.
        case ForceMode::Acceleration: body->applyCentralForce(ToBt(f * mass_)); break;
        case ForceMode::Impulse: body->applyCentralImpulse(ToBt(f)); break;
        // setLinearVelocity does not apply the frozen-axis factors as the force and impulse calls
        // do, so they are multiplied in here.
        case ForceMode::VelocityChange: body->setLinearVelocity(body->getLinearVelocity() + ToBt(f) * body->getLinearFactor()); break;
    }
    body->activate();
}

void Rigidbody::AddRelativeForce(Vec3 f, ForceMode mode) { AddForce(Rotation() * f, mode); }

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
    if (!state_ || kinematic_) return;
    btRigidBody* body = state_->body.get();
    btVector3 bt = ToBt(t);
    switch (mode) {
        case ForceMode::Force: body->applyTorque(bt); break;
        case ForceMode::Impulse: body->applyTorqueImpulse(bt); break;
        case ForceMode::Acceleration:
            // Angular acceleration regardless of inertia: turn it into a torque.
            body->applyTorque(body->getInvInertiaTensorWorld().inverse() * bt);
            break;
        case ForceMode::VelocityChange: body->setAngularVelocity(body->getAngularVelocity() + bt * body->getAngularFactor()); break;
    }
    body->activate();
}

void Rigidbody::AddRelativeTorque(Vec3 t, ForceMode mode) { AddTorque(Rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 point, ForceMode mode) {
    if (!state_ || kinematic_) return;
    btRigidBody* body = state_->body.get();
    // Bullet expects the lever arm from the centre of mass, in world axes, not a world point.
    btVector3 rel = ToBt(point) - body->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: body->applyForce(ToBt(f), rel); break;
        case ForceMode::Acceleration: body->applyForce(ToBt(f * mass_), rel); break;
        case ForceMode::Impulse: body->applyImpulse(ToBt(f), rel); break;
        // The mass cancels for the linear part only: 2 m/s on 3 kg is an impulse of 6 and a change
        // of 2 m/s. The spin it adds still depends on the body's inertia.
        case ForceMode::VelocityChange: body->applyImpulse(ToBt(f * mass_), rel); break;
    }
    body->activate();
}

Vec3 Rigidbody::GetPointVelocity(Vec3 point) const {
    if (!state_) return {};
    btRigidBody* body = state_->body.get();
    // Adds the spin's share to the linear velocity: turning at (0, 2, 0), a point at (1, 0, 0)
    // from the centre of mass gains (0, 0, -2).
    return FromBt(body->getVelocityInLocalPoint(ToBt(point) - body->getCenterOfMassPosition()));
}

bool Rigidbody::IsSleeping() const { return state_ && !state_->body->isActive(); }

void Rigidbody::Sleep() {
    if (!state_ || kinematic_) return;
    btRigidBody* body = state_->body.get();
    if (body->getActivationState() == DISABLE_DEACTIVATION) return;  // a car chassis stays awake
    // Stopped before being put to sleep, so a later wake-up starts from rest instead of resuming
    // old motion.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    // Passing true forces activation; without it Bullet ignores the call for static and kinematic
    // objects.
    if (state_) state_->body->activate(true);
}

}  // namespace lumo
