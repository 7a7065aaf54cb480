#include "engine/physics/world.h"

#include <algorithm>

namespace lumo::physics_detail {

namespace {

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

}  // namespace

void World::TestTriggerPair(ColliderState* t, const btCollisionObject* obj) {
    btCollisionObject* tobj = t->object.get();
    if (obj == tobj) return;
    auto* tag = static_cast<const ObjTag*>(obj->getUserPointer());
    if (!tag) return;
    const Settings& cfg = GlobalSettings();
    int tlayer = t->owner->gameObject()->layer();
    std::vector<TriggerPair>& cur = scratchPairs;
    if (tag->kind == ObjKind::Body) {
        BodyState* b = tag->body;
        if (b == t->body || b->children.empty()) return;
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
        return;
    }
    ColliderState* o = tag->collider;
    if (tag->kind == ObjKind::Trigger && o->id < t->id) return;  // found from o's side
    bool moving = t->body || o->body || tag->kind == ObjKind::Character;
    if (!moving) return;
    if (t->body && t->body == o->body) return;
    if (cfg.Ignored(tlayer, o->owner->gameObject()->layer())) return;
    OverlapCallback cb(obj);
    world.contactPairTest(tobj, const_cast<btCollisionObject*>(obj), cb);
    if (cb.any) cur.push_back({t->id, o->id, t, o});
}

namespace {
struct LeafCollector : btDbvt::ICollide {
    std::vector<ColliderState*>* out;
    void Process(const btDbvtNode* leaf) override { out->push_back(static_cast<ColliderState*>(leaf->data)); }
};
bool SameBox(const btDbvtVolume& a, const btDbvtVolume& b) { return a.Mins() == b.Mins() && a.Maxs() == b.Maxs(); }
}  // namespace

void World::FindTriggerEvents() {
    std::vector<TriggerPair>& cur = scratchPairs;
    cur.clear();
    // A pair counts when a trigger's box meets the box the broadphase keeps for the other
    // and their shapes touch. A trigger on a body looks for everything its box meets; one
    // that stands still can only meet what moves, so the movers look for those instead.
    stillTriggers.clear();
    for (ColliderState* t : ownChanged ? colliders : ownTriggers) {
        if (!t->object || t->tag.kind != ObjKind::Trigger) continue;
        btCollisionObject* tobj = t->object.get();
        btVector3 mn, mx;
        tobj->getCollisionShape()->getAabb(tobj->getWorldTransform(), mn, mx);
        if (!t->body) {
            stillTriggers.push_back({t, btDbvtVolume::FromMM(mn, mx)});
            continue;
        }
        AabbCollector collect(&scratchObjects);
        broadphase.aabbTest(mn, mx, collect);
        for (const btCollisionObject* obj : scratchObjects) TestTriggerPair(t, obj);
    }
    // The same triggers: the moved ones' leaves are moved (no allocation); others: anew.
    bool same = stillTriggers.size() == treeTriggers.size();
    for (size_t i = 0; same && i < stillTriggers.size(); ++i) same = stillTriggers[i].trigger == treeTriggers[i].trigger;
    if (same) {
        for (size_t i = 0; i < stillTriggers.size(); ++i)
            if (!SameBox(stillTriggers[i].box, treeTriggers[i].box)) {
                treeTriggers[i].box = stillTriggers[i].box;
                stillTree.update(treeLeaves[i], treeTriggers[i].box);
            }
    } else {
        stillTree.clear();
        treeLeaves.clear();
        for (const StillTrigger& st : stillTriggers) treeLeaves.push_back(stillTree.insert(st.box, st.trigger));
        treeTriggers = stillTriggers;
    }
    if (!stillTree.empty())
        for (btDbvtProxy* m : broadphase.movers) {
            LeafCollector collect;
            collect.out = &scratchTriggers;
            scratchTriggers.clear();
            stillTree.collideTV(stillTree.m_root, m->leaf->volume, collect);
            for (ColliderState* t : scratchTriggers)
                TestTriggerPair(t, static_cast<const btCollisionObject*>(m->m_clientObject));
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

void World::DeliverTriggerEvents() {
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
}

}  // namespace lumo::physics_detail
