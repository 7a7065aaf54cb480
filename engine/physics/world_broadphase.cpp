#include "engine/physics/world.h"

#include <algorithm>

namespace lumo::physics_detail {

namespace {

bool IsDynamic(const ObjTag* tag) { return tag && tag->kind == ObjKind::Body && !tag->body->owner->IsKinematic(); }

const ObjTag* TagOf(const btBroadphaseProxy* proxy) {
    return static_cast<const ObjTag*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
}

// What Bullet's own tree collider does for every two leaves that overlap.
struct PairAdder : btDbvt::ICollide {
    btDbvtBroadphase* bp;
    explicit PairAdder(btDbvtBroadphase* b) : bp(b) {}
    void Process(const btDbvtNode* na, const btDbvtNode* nb) override {
        if (na == nb) return;
        bp->m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(na->data), static_cast<btDbvtProxy*>(nb->data));
        ++bp->m_newpairs;
    }
};

}  // namespace

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    ++version;  // the trees are tidied and still leaves move to the fixed one
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                           int group, int mask, btDispatcher* dispatcher) {
    ++version;
    btBroadphaseProxy* proxy =
        btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
    // A body's kinematic flag and a collider's body change only with the proxy made anew
    // (the body is rebuilt, the collider attached again).
    const ObjTag* tag = TagOf(proxy);
    auto* own = static_cast<btDbvtProxy*>(proxy);
    if (IsDynamic(tag)) dynamicProxies.push_back(own);
    if (tag && (tag->kind == ObjKind::Body || tag->kind == ObjKind::Character || tag->collider->body))
        movers.push_back(own);
    return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    ++version;
    for (std::vector<btDbvtProxy*>* list : {&dynamicProxies, &movers}) {
        auto it = std::find(list->begin(), list->end(), proxy);
        if (it != list->end()) list->erase(it);
    }
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void Broadphase::setAabb(btBroadphaseProxy* abs, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(abs);
    ++version;
    const ObjTag* tag = TagOf(proxy);
    if (IsDynamic(tag)) {
        btDbvtBroadphase::setAabb(abs, aabbMin, aabbMax, dispatcher);
        return;
    }
    // The trees are kept as Bullet keeps them; only the search for new pairs is ours.
    bool fromFixed = proxy->stage == STAGECOUNT;
    unsigned done = m_updates_done;
    m_deferedcollide = true;
    btDbvtBroadphase::setAabb(abs, aabbMin, aabbMax, dispatcher);
    m_deferedcollide = false;
    if (fromFixed || m_updates_done != done) FindPairsOfMoved(proxy, tag);
}

void Broadphase::FindPairsOfMoved(btDbvtProxy* proxy, const ObjTag* tag) {
    // Bullet would now walk both trees for every leaf the moved one overlaps and offer each
    // pair to the filter. Only a dynamic body can pass it with this one, so the pairs made
    // are those with the dynamic bodies it overlaps (none for a trigger); a lone one is added
    // directly, several (where their order counts) take Bullet's own walk.
    const btDbvtVolume& volume = proxy->leaf->volume;
    btDbvtProxy* lone = nullptr;
    if (tag && tag->kind != ObjKind::Trigger)
        for (btDbvtProxy* d : dynamicProxies) {
            if (d == proxy || !Intersect(d->leaf->volume, volume)) continue;
            if (lone) {
                PairAdder adder(this);
                m_sets[1].collideTTpersistentStack(m_sets[1].m_root, proxy->leaf, adder);
                m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy->leaf, adder);
                return;
            }
            lone = d;
        }
    if (lone) {
        m_paircache->addOverlappingPair(lone, proxy);
        ++m_newpairs;
    }
    // Every overlap offered counts towards the pairs the next collide() re-checks (at least
    // that many, at most all). Once the count reaches the pairs there are, it stays there
    // through any later additions (each comes with a count of its own), so the rest of the
    // overlaps need no counting.
    int wanted = m_paircache->getNumOverlappingPairs() - m_newpairs;
    if (wanted <= 0) return;
    const btDbvtNode* skip = lone ? lone->leaf : nullptr;
    int found = CountOverlaps(m_sets[1].m_root, volume, proxy->leaf, skip, wanted);
    if (found < wanted) found += CountOverlaps(m_sets[0].m_root, volume, proxy->leaf, skip, wanted - found);
    m_newpairs += found;
}

int Broadphase::CountOverlaps(const btDbvtNode* root, const btDbvtVolume& volume, const btDbvtNode* self,
                              const btDbvtNode* skip, int limit) {
    if (!root) return 0;
    int found = 0;
    stack.clear();
    stack.push_back(root);
    while (!stack.empty() && found < limit) {
        const btDbvtNode* n = stack.back();
        stack.pop_back();
        if (!Intersect(n->volume, volume)) continue;
        if (n->isinternal()) {
            stack.push_back(n->childs[0]);
            stack.push_back(n->childs[1]);
        } else if (n != self && n != skip) {
            ++found;
        }
    }
    return found;
}

}  // namespace lumo::physics_detail
