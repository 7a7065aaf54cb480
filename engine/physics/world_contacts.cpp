/*
 * Turns the contact points Bullet holds for a step into one enter event per new pair of colliders,
 * and passes each event to the components on both sides. FindContactEvents sorts the points by
 * pair and walks them beside the pairs of the call before, so a pair that was already there makes
 * no new event. DeliverContactEvents then reads that event list and lets SendContact call the
 * handlers. Finding must come before delivering, since it empties and refills the shared list.
 */
#include "engine/physics/world.h"

#include <algorithm>
#include <utility>

namespace lumo::physics_detail {

namespace {

// A body's velocity at a world point as the step began; static geometry stands still.
// Kinematic bodies keep the velocity Bullet gave them for this step's move.
Vec3 PointVelocity(const BodyState* b, const btVector3& point) {
    if (!b) return {};
    Vec3 r = FromBt(point - b->body->getCenterOfMassPosition());
    if (b->owner->IsKinematic())
        return FromBt(b->body->getLinearVelocity()) + Vec3::Cross(FromBt(b->body->getAngularVelocity()), r);
    // The velocity at a point is the body's own plus spin cross arm: spin (0,0,2) with arm (1,0,0)
    // adds (0,2,0).
    return b->stepVelocity + Vec3::Cross(b->stepAngularVelocity, r);
}

}  // namespace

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
            // The lower id goes first, so a pair has one key whichever way round Bullet reports
            // it. The normal flips along and still points from the second collider to the first.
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

    // contacts was filled in sorted order, so one forward walk with o finds each old pair.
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
        // A known pair stays while Bullet holds any point for it, even one past kTouch; a new pair
        // must touch. So touch, small gap, touch gives one event, not two.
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
            // The normal points from b to a, so closing in gives a negative dot: a falling at
            // (0,-5,0) onto a still b with normal (0,1,0) gives 5. Parting gives 0.
            e.impactSpeed = std::max(0.0f, -Vec3::Dot(e.relativeVelocity, e.normal));
            contactEvents.push_back(e);
        }
        i = end;
    }
}

void World::SendContact(GameObject* go, const Collision& collision) {
    if (!go || !go->ActiveInHierarchy()) return;
    // receivers is used as a stack: this call works above base and cuts it back at the end, so a
    // nested call leaves its entries alone.
    size_t base = receivers.size();
    for (const auto& c : go->Components()) receivers.push_back(c.get());
    size_t end = receivers.size();
    for (size_t i = base; i < end; ++i) {
        Component* c = receivers[i];
        if (c->IsActiveAndEnabled()) Call("OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
    }
    receivers.resize(base);
}

void World::DeliverContactEvents() {
    for (const ContactEvent& e : contactEvents) {
        // Both colliders must still be in the world: an earlier handler may have removed one.
        if (!e.to.a->state_ || !e.to.b->state_) continue;
        Collision forA{e.to.b, e.bRigidbody, e.point, e.normal, e.relativeVelocity, e.impactSpeed};
        SendContact(e.to.a->gameObject(), forA);
        if (e.to.aBody) SendContact(e.to.aBody, forA);
        if (!e.to.a->state_ || !e.to.b->state_) continue;
        // Seen from b both vectors turn round; the impact speed stays, as their dot product does
        // not change.
        Collision forB{e.to.a, e.aRigidbody, e.point, -e.normal, -e.relativeVelocity, e.impactSpeed};
        SendContact(e.to.b->gameObject(), forB);
        if (e.to.bBody) SendContact(e.to.bBody, forB);
    }
}

}  // namespace lumo::physics_detail
