/*
 * Turns colliders into Bullet shapes and decides where each shape lives. Attach either adds a
 * solid collider to the nearest Rigidbody's compound or gives the collider its own collision
 * object, as it does for triggers, characters and colliders without a body. Detach undoes either
 * case, and changes to a collider or the hierarchy are handled by running Detach and then Attach.
 * The shapes belong to the ColliderState while Bullet holds plain pointers to them, so an object
 * or body must let go of a shape before it is freed. Group changes raise batchDepth and rebuild
 * each affected body at the end.
 */
#include "engine/physics/world.h"

#include <algorithm>
#include <cmath>

namespace lumo::physics_detail {

namespace {

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

// Returns null only for a mesh without vertices or without one full triangle. It also sets
// s->volume, which RebuildBody uses to weight the centre of mass. Sizes use the absolute scale,
// while meshes get the signed scale so that mirroring is kept.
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
            // A box flattened to zero on an axis still gets a tiny thickness, while its volume
            // below stays zero.
            half = {std::max(half.x, 1e-4f), std::max(half.y, 1e-4f), std::max(half.z, 1e-4f)};
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet keeps the margin inside the box; small boxes need a small one.
            box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
            s->volume = size.x * size.y * size.z;
            shape = std::move(box);
            break;
        }
        case Collider::Kind::Sphere: {
            // A sphere cannot become an ellipsoid, so the largest axis scale wins: radius 0.5 at
            // scale (1, 2, 3) becomes 1.5.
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
            // Height includes both caps, while Bullet wants only the part between them: height 2
            // with radius 0.5 leaves 1. A height below twice the radius gives 0, which is a plain
            // ball.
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
                // Passing false puts off the bounds update, which would otherwise run for every
                // point; recalcLocalAabb then does it once.
                for (Vec3 v : verts) hull->addPoint(ToBt(v), false);
                hull->recalcLocalAabb();
                hull->setLocalScaling(ToBt(scale));
                btVector3 mn, mx;
                hull->getAabb(btTransform::getIdentity(), mn, mx);
                btVector3 d = mx - mn;
                // The volume of the bounding box stands in for the hull's, so it overstates the
                // weight of pointed or hollow outlines.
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
                // Leftover indices that form no full triangle are dropped: 8 indices give 2
                // triangles and keep 6.
                s->meshIndices.assign(idx.begin(), idx.begin() + long(tris * 3));
                // An index outside the vertex list is moved to the nearest valid one, so Bullet
                // does not read past the array.
                for (int& i : s->meshIndices) i = std::clamp(i, 0, int(verts.size()) - 1);
                // Bullet reads these vectors in place without copying them, so they must not
                // change or move while the shape exists.
                s->meshArrays = std::make_unique<btTriangleIndexVertexArray>(
                    int(tris), s->meshIndices.data(), int(3 * sizeof(int)), int(verts.size()),
                    s->meshVertices.data(), int(3 * sizeof(btScalar)));
                auto tri = std::make_unique<btBvhTriangleMeshShape>(s->meshArrays.get(), true);
                tri->setLocalScaling(ToBt(scale));
                // Zero is harmless here because Attach refuses to make a non-convex mesh a child
                // of a body.
                s->volume = 0;
                shape = std::move(tri);
            }
            break;
        }
        case Collider::Kind::Character: {
            auto* cc = static_cast<CharacterController*>(c);
            // Only the horizontal scale widens the capsule; the vertical scale acts on the height
            // alone.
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
    // The nearest object up the tree whose first Rigidbody is in the world. The few bodies
    // are looked through for each object, not the object's components (a city's root holds
    // hundreds, each a cast to test).
    for (Transform* t = c->transform(); t; t = t->Parent()) {
        GameObject* go = t->gameObject();
        // Comparing with the object's first Rigidbody ignores any further ones on it. The state_
        // test skips a body that is being unregistered but is still listed, so the search goes on
        // to the parents.
        for (BodyState* b : bodies)
            if (b->owner->gameObject() == go && b->owner->state_ == b && go->GetComponent<Rigidbody>() == b->owner)
                return b;
    }
    return nullptr;
}

void World::PlaceOwnObject(ColliderState* s, const Pose& pose) {
    Collider* c = s->owner;
    // A character's centre offset still turns with the object, although its capsule does not.
    Vec3 offset = c->kind_ == Collider::Kind::Mesh ? Vec3{} : pose.r * Vec3::Scale(c->Center(), pose.s);
    // The mover's capsule stays upright whatever the object's rotation.
    Quat rot = c->kind_ == Collider::Kind::Character ? Quat{} : pose.r;
    btTransform t(ToBt(rot), ToBt(pose.p + offset));
    s->object->setWorldTransform(t);
    s->object->setInterpolationWorldTransform(t);
    s->pose = pose;
    s->syncedAt = Transform::LatestChangeStamp();
    // Attach places the object before adding it to the world, when it has no broadphase handle yet
    // and there are no bounds to update.
    if (s->object->getBroadphaseHandle()) world.updateSingleAabb(s->object.get());
}

void World::MoveCharacterObject(ColliderState* s) {
    if (s->object) PlaceOwnObject(s, ReadPose(s->owner->transform()));
}

// Expects a collider that is new or has just been detached. It may end without a shape, for an
// empty mesh or a refused non-convex one, and the collider then takes no part in collisions until
// it is attached again.
void World::Attach(ColliderState* s) {
    Collider* c = s->owner;
    // Characters move on their own, so they never join a body, even one on their own object.
    s->body = c->kind_ == Collider::Kind::Character ? nullptr : FindBody(c);
    s->childIndex = -1;
    s->skipped = false;
    Pose pose = ReadPose(c->transform());
    s->pose = pose;
    // A trigger keeps its own object even under a body, but s->body still records that body.
    bool own = c->isTrigger_ || c->kind_ == Collider::Kind::Character || !s->body;
    if (!own) {
        s->relScale = pose.s;
        s->shape = BuildShape(s, pose.s);
        if (!s->shape) return;
        if (c->kind_ == Collider::Kind::Mesh && !static_cast<MeshCollider*>(c)->Convex()) {
            Log::Warning("MeshCollider '" + c->gameObject()->name() +
                         "': a non-convex mesh cannot move with a Rigidbody; set it convex");
            // s->body stays set although the collider is not among the children, so UnregisterBody
            // finds it and attaches it again, perhaps then as a static collider.
            s->skipped = true;
            s->shape.reset();
            return;
        }
        InsertById(s->body->children, s);
        // Offsets, mass and compound are worked out there from all children; inside a batch the
        // call only takes the body out of the world.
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
        // A trigger under a body moves with it and so is marked kinematic; one without a body is
        // static. Neither pushes anything.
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
    // Must be matched by the Unwatch in Detach, which runs only when the collider has its own
    // object.
    c->transform()->Watch();
    ownChanged = true;
    // Placed before it is added, so that the broadphase first sees it at its real position and not
    // at the origin.
    PlaceOwnObject(s, pose);
    world.addCollisionObject(obj, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    world.updateSingleAabb(obj);
    // Characters stay awake so bodies resting on them notice when they move; everything
    // else is refreshed by hand when it moves.
    if (s->tag.kind == ObjKind::Character) obj->forceActivationState(DISABLE_DEACTIVATION);
    else obj->forceActivationState(ISLAND_SLEEPING);
}

// Safe to call for a collider that has no shape, object or body. It leaves the state registered,
// ready for Attach or deletion.
void World::Detach(ColliderState* s) {
    if (s->object) {
        ownChanged = true;
        s->transform->Unwatch();
        world.removeCollisionObject(s->object.get());
        s->object.reset();
    }
    BodyState* b = s->body;
    // Having a body does not make a collider a child: triggers and skipped colliders also have
    // one, and their removal leaves the compound untouched.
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
    // The shape goes before meshArrays because a triangle mesh shape refers to those arrays.
    s->shape.reset();
    s->sweepShape.reset();
    s->meshArrays.reset();
    s->body = nullptr;
    s->childIndex = -1;
    // Skipped in a batch, whose caller rebuilds later, and for a body being unregistered, which
    // must not return to the world.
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
    KeepRoomToCall(c->gameObject());
}

void World::KeepRoomToCall(GameObject* go) {
    // Every component of the object, twice over for a handler's nested calls: an object
    // holding the whole city's colliders hears each trigger and contact without a grown list.
    size_t need = 2 * go->Components().size();
    // With 300 components, need is 600; if the capacity is 400, the list grows to 800. At least
    // doubling it keeps repeated registrations from reallocating every time.
    if (receivers.capacity() < need) receivers.reserve(std::max(need, 2 * receivers.capacity()));
}

void World::UnregisterCollider(Collider* c, bool notify) {
    ColliderState* s = c->state_;
    if (!s) return;
    // Out of every list first: exit handlers may disable, rebuild or re-enable anything.
    c->state_ = nullptr;
    EraseItem(colliders, s);
    std::vector<Delivery> exits;
    // An exit is prepared only for pairs whose enter was announced, and it is built while s still
    // exists.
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
    // Sent last, when s is deleted and no list holds it, so handlers can change colliders freely.
    // Without notify the list is empty.
    for (const Delivery& d : exits) SendTrigger(d, TriggerKind::Exit, true);
}

// Also gives a collider that had no usable shape another try, for example once its mesh has been
// made convex.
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
    // Ordering by id makes the result independent of where the objects sit in the hierarchy.
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->id < b->id; });
    std::vector<BodyState*> touched;
    ++batchDepth;
    for (ColliderState* s : found) {
        // The old body is noted before Detach clears it and the new one after Attach, so both the
        // body that loses a collider and the one that gains it are rebuilt.
        if (s->body && std::find(touched.begin(), touched.end(), s->body) == touched.end()) touched.push_back(s->body);
        Detach(s);
        Attach(s);
        if (s->body && std::find(touched.begin(), touched.end(), s->body) == touched.end()) touched.push_back(s->body);
    }
    --batchDepth;
    std::sort(touched.begin(), touched.end(), [](auto* a, auto* b) { return a->id < b->id; });
    // Runs after batchDepth is lowered; before that, RebuildBody would only take the bodies out of
    // the world again.
    for (BodyState* b : touched)
        if (b->owner->state_ == b) RebuildBody(b);
}

}  // namespace lumo::physics_detail
