/*
 * Implements components, transforms and game objects, and the rules that tie them together.
 * State() owns the objects, each object owns its transform and components, and the hierarchy
 * itself is linked by plain pointers: a child sits in its parent's list, a root in its scene's.
 * Attaching, enabling, activating and reparenting all lead to UpdateLive, which compares what a
 * component should be with what it is and runs the callbacks that close the gap. Destroying marks
 * and queues here, and the memory is freed later. Callbacks can re-enter most of this code, so
 * flags are set before the calls and lists are walked by index.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/engine_state.h"
#include "engine/core/log.h"
#include "engine/time/routine.h"

namespace lumo {

// ---- Component ----

Component::~Component() = default;

// Attach sets gameObject_ after construction, so a component's constructor cannot use these two;
// Awake can.
Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    UpdateLive(this);
}

// Already true inside OnEnable and already false inside OnDisable, since UpdateLive sets live_
// before each call.
bool Component::IsActiveAndEnabled() const { return live_; }

// Registering a name again replaces its handler, so a component holds at most one per method.
void Component::RegisterMessage(std::string method, MessageHandler handler) {
    for (auto& m : messages_)
        if (m.first == method) { m.second = std::move(handler); return; }
    messages_.emplace_back(std::move(method), std::move(handler));
}

// The pointer leads into messages_, so a later RegisterMessage can invalidate it; copy the handler
// before running it.
const MessageHandler* Component::FindMessage(const std::string& method) const {
    for (auto& m : messages_)
        if (m.first == method) return &m.second;
    return nullptr;
}

void Component::Invoke(std::function<void()> fn, float seconds, bool realtime) {
    ScheduleCall(this, std::move(fn), seconds, realtime);
}
void Component::CancelInvoke() { CancelCalls(this); }
RoutineHandle Component::StartRoutine(Routine r) { return lumo::StartRoutine(this, std::move(r)); }
void Component::StopRoutine(RoutineHandle& h) { h.Stop(); }
void Component::StopAllRoutines() { StopRoutines(this); }

// Safe to call again at any time: with nothing to change it does nothing. Each flag is set before
// its callback, so a nested call from Awake or OnEnable does not run the same callback twice.
void UpdateLive(Component* c) {
    EngineState& s = State();
    GameObject* go = c->gameObject_;
    if (s.buildDepth > 0 && !c->awoken_) return;  // woken when the build scope ends
    bool active = go->ActiveInHierarchy() && !c->destroying_;
    if (active && !c->awoken_) {
        ++s.eventCount;
        c->awoken_ = true;
        Engine::Guard("Awake", [&] { c->Awake(); });
        // Read again because Awake may have deactivated or destroyed the object; in that case
        // OnEnable is not run.
        active = go->ActiveInHierarchy() && !c->destroying_;
    }
    bool want = active && c->enabled_;
    if (want && !c->live_) {
        ++s.eventCount;
        c->live_ = true;
        Engine::Guard("OnEnable", [&] { c->OnEnable(); });
        // The two flags keep a component that is switched off and on before its Start from being
        // queued twice.
        if (!c->started_ && !c->startQueued_ && c->WantsUpdate()) {
            c->startQueued_ = true;
            s.startQueue.push_back(c);
        }
    } else if (!want && c->live_) {
        ++s.eventCount;
        c->live_ = false;
        Engine::Guard("OnDisable", [&] { c->OnDisable(); });
        // After OnDisable, so routines started by that callback are stopped too.
        StopRoutines(c);
    }
}

// ---- BuildScope ----

BuildScope::BuildScope() { ++State().buildDepth; }
// Only the outermost scope wakes components. The depth drops before the loop, because UpdateLive
// skips components not yet awoken while it is above zero.
BuildScope::~BuildScope() {
    EngineState& s = State();
    if (--s.buildDepth > 0) return;
    // Components added by Awake calls land at the end and are woken in the same pass.
    for (size_t i = 0; i < s.buildPending.size(); ++i) {
        Component* c = s.buildPending[i];
        if (!c->gameObject()->IsDestroying()) UpdateLive(c);
    }
    s.buildPending.clear();
}

// ---- Transform ----

uint64_t Transform::changeClock_ = 0;
bool Transform::watchedChanged_ = false;

// World matrix is the parent's times the local one, cached with the clock value at which it was
// computed. The cache is used until ChangedSince reports a newer change, so code that writes a
// local field must call Touch or drop the cache itself.
Mat4 Transform::LocalToWorldMatrix() const {
    if (hasMatrix_ && !ChangedSince(matrixAt_)) return matrix_;
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    matrix_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
    matrixAt_ = changeClock_;
    hasMatrix_ = true;
    return matrix_;
}

Mat4 Transform::WorldToLocalMatrix() const {
    if (hasInverse_ && !ChangedSince(inverseAt_)) return inverse_;
    inverse_ = LocalToWorldMatrix().Inverse();
    inverseAt_ = changeClock_;
    hasInverse_ = true;
    return inverse_;
}

// Needs just the parent's matrix, as the object's own rotation and scale do not move its origin.
Vec3 Transform::Position() const {
    return parent_ ? parent_->LocalToWorldMatrix().MultiplyPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->WorldToLocalMatrix().MultiplyPoint(p) : p;
    Touch();
}

Quat Transform::Rotation() const {
    if (!parent_) return localRotation_;
    if (hasRotation_ && !ChangedSince(rotationAt_)) return rotation_;
    rotation_ = (parent_->Rotation() * localRotation_).Normalized();
    rotationAt_ = changeClock_;
    hasRotation_ = true;
    return rotation_;
}

// World rotation is parent times local, so the local one is the parent's inverse times q.
void Transform::SetRotation(Quat q) {
    localRotation_ = parent_ ? (parent_->Rotation().Inverse() * q).Normalized() : q.Normalized();
    Touch();
}

// A product per axis that ignores rotations between the levels: (2,1,1) under a parent of (3,3,3)
// gives (6,3,3).
Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
    return s;
}

void Transform::Translate(Vec3 d, bool world) {
    if (world) SetPosition(Position() + d);
    else SetPosition(Position() + TransformDirection(d));
}

// Multiplying on the left turns about the world's axes, on the right about the object's own.
void Transform::Rotate(Vec3 e, bool world) {
    Quat q = Quat::Euler(e);
    if (world) SetRotation(q * Rotation());
    else SetLocalRotation(localRotation_ * q);
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (d.SqrLength() < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, up));
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= ChildCount()) {
        Log::Error("Transform child index out of range: " + std::to_string(i));
        return nullptr;
    }
    return children_[size_t(i)];
}

// Siblings are transforms under a parent but game objects at a scene's root, so one of two lists
// comes back: the result for a child, *roots for a root. Both are null for a root without a scene.
static std::vector<Transform*>* SiblingListOf(Transform* t, std::vector<GameObject*>** roots) {
    *roots = nullptr;
    if (t->Parent()) return const_cast<std::vector<Transform*>*>(&t->Parent()->Children());
    Scene* sc = t->gameObject()->scene();
    if (sc) *roots = const_cast<std::vector<GameObject*>*>(&sc->RootObjects());
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    std::vector<GameObject*>* roots;
    auto* list = SiblingListOf(const_cast<Transform*>(this), &roots);
    if (list) return int(std::find(list->begin(), list->end(), this) - list->begin());
    if (roots) return int(std::find(roots->begin(), roots->end(), gameObject_) - roots->begin());
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    std::vector<GameObject*>* roots;
    auto* list = SiblingListOf(this, &roots);
    auto move = [index](auto& v, auto item) {
        auto it = std::find(v.begin(), v.end(), item);
        if (it == v.end()) return;
        v.erase(it);
        // Clamped after the removal, so index is the final place. Moving A to 2 in A B C D leaves
        // B C D, then gives B C A D; an index of 10 becomes 3, the end.
        int i = std::clamp(index, 0, int(v.size()));
        v.insert(v.begin() + i, item);
    };
    if (list) move(*list, this);
    else if (roots) move(*roots, gameObject_);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Each part names a direct child, inactive ones included. The first match is taken without going
// back to a namesake, and an empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject_->name() == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as its own child here, which also makes SetParent refuse to parent an object
// to itself.
bool Transform::IsChildOf(const Transform* a) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == a) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: cannot parent an object under its own child");
        return;
    }
    Vec3 wp{}; Quat wr{}; Vec3 ws{};
    // The world pose has to be read while the old parent is still linked.
    if (worldPositionStays) { wp = Position(); wr = Rotation(); ws = LossyScale(); }
    // scene() climbs to the root, so it too is asked before the link changes.
    Scene* oldScene = gameObject_->scene();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else if (oldScene) {
        auto& roots = oldScene->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), gameObject_), roots.end());
    }
    parent_ = parent;
    Touch();
    if (parent) {
        parent->children_.push_back(this);
        // Only roots store a scene; a child finds its own through its root.
        gameObject_->scene_ = nullptr;
    } else {
        Scene* sc = oldScene ? oldScene : State().activeScene.get();
        gameObject_->scene_ = sc;
        sc->roots_.push_back(gameObject_);
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // Local scale is the world scale divided by the parent's: 6 under a parent of 3 becomes 2.
        // An axis where the parent is almost zero keeps the world value instead of dividing.
        Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        hasMatrix_ = hasInverse_ = false;  // written after the last stamp
    }
    OnParentChanged();
    // Last, so the callbacks this may trigger see the new parent and pose. A root counts as having
    // an active parent.
    gameObject_->RefreshActive(parent ? parent->gameObject_->ActiveInHierarchy() : true);
}

// ---- GameObject ----

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Create(std::move(name), std::make_unique<Transform>(), parent);
}

GameObject* GameObject::Create(std::string name, std::unique_ptr<Transform> transform, Transform* parent) {
    EngineState& s = State();
    auto obj = std::unique_ptr<GameObject>(new GameObject());
    ++s.eventCount;
    GameObject* raw = obj.get();
    raw->name_ = std::move(name);
    raw->transform_ = std::move(transform);
    raw->transform_->gameObject_ = raw;
    // The index is taken before the push, so it equals the slot the object is about to fill.
    s.objectIndex[raw] = s.objects.size();
    s.objects.push_back(std::move(obj));
    if (parent) {
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_.get());
        // Set directly, without RefreshActive: a new object has no components to notify.
        raw->activeInHierarchy_ = parent->gameObject()->ActiveInHierarchy();
    } else {
        raw->scene_ = s.activeScene.get();
        s.activeScene->roots_.push_back(raw);
    }
    return raw;
}

GameObject::~GameObject() = default;

Scene* GameObject::scene() const {
    const Transform* t = transform_.get();
    while (t->Parent()) t = t->Parent();
    return t->gameObject()->scene_;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    EngineState& s = State();
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    // Joins all three sweep lists, before UpdateLive can run a callback that attaches further
    // components, which keeps the lists in creation order.
    if (raw->WantsUpdate())
        for (auto& list : s.sweeps) list.push_back(raw);
    if (s.buildDepth > 0) s.buildPending.push_back(raw);
    else UpdateLive(raw);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_->Parent();
    RefreshActive(p ? p->gameObject()->ActiveInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Nothing changed for this object, so nothing below it can change either and the subtree is
    // skipped.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loops: callbacks may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) UpdateLive(components_[i].get());
    // The children as they are now (callbacks may reparent or add some), kept on one shared
    // stack that nested refreshes extend and cut back, so switching objects on and off
    // allocates nothing once the stack has grown to the deepest tree's needs.
    static std::vector<Transform*> pending;
    // With three children pushed from 0, a nested call for a child with two uses slots 3 and 4,
    // then cuts back to 3. The loop indexes because a nested push may move the storage. Being
    // shared, the stack ties this method to one thread.
    const size_t base = pending.size();
    const auto& children = transform_->Children();
    pending.insert(pending.end(), children.begin(), children.end());
    const size_t end = pending.size();
    for (size_t i = base; i < end; ++i) pending[i]->gameObject()->RefreshActive(activeInHierarchy_);
    pending.resize(base);
}

// The whole subtree is marked at once, so lookups by name or tag skip it immediately, but just the
// top object is queued. A child destroyed earlier may be in the queue beside its ancestor.
void GameObject::Destroy(GameObject* obj) {
    if (!obj || obj->destroying_) return;
    VisitHierarchy(obj, [](GameObject* o) { o->destroying_ = true; return false; });
    State().destroyQueue.push_back(obj);
}

void GameObject::Destroy(Component* c) {
    if (!c || c->destroying_) return;
    // The flag makes UpdateLive treat the component as inactive; OnDisable is not run from here.
    c->destroying_ = true;
    State().destroyComponentQueue.push_back(c);
}

void GameObject::Destroy(GameObject* obj, float seconds) {
    if (!obj) return;
    // The object may be gone before the delay ends, so the call holds a Ref and checks it instead
    // of keeping a raw pointer.
    Ref<GameObject> ref(obj);
    ScheduleCall(nullptr, [ref] { if (ref) Destroy(ref.Get()); }, seconds, false);
}

bool GameObject::SendMessage(const std::string& method, const std::string& arg) {
    bool handled = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (const MessageHandler* h = c->FindMessage(method)) {
            // Copied because the handler may register the same method again, which would replace
            // the function while it runs.
            MessageHandler copy = *h;
            handled = true;
            Engine::Guard(method.c_str(), [&] { copy(arg); });
        }
    }
    return handled;
}

// Parents come before children, and true from fn ends the whole walk. The child list is read anew
// at each step, so fn may add children.
bool VisitHierarchy(GameObject* obj, const std::function<bool(GameObject*)>& fn) {
    if (fn(obj)) return true;
    for (size_t i = 0; i < obj->transform()->Children().size(); ++i)
        if (VisitHierarchy(obj->transform()->Children()[i]->gameObject(), fn)) return true;
    return false;
}

std::vector<GameObject*> AllRootObjects() {
    EngineState& s = State();
    std::vector<GameObject*> roots = s.activeScene->RootObjects();
    for (GameObject* g : s.persistentScene->RootObjects()) roots.push_back(g);
    return roots;
}

namespace {
// The first object, depth first from o, that is live and named name (and active unless
// includeInactive); a plain walk, so a lookup allocates nothing.
GameObject* FindNamed(GameObject* o, std::string_view name, bool includeInactive, const GameObject* skip) {
    // A mismatch does not prune: the children of inactive, dying or skipped objects are still
    // searched.
    if (o != skip && (includeInactive || o->ActiveInHierarchy()) && !o->IsDestroying() && o->name() == name) return o;
    const auto& children = o->transform()->Children();
    for (size_t i = 0; i < children.size(); ++i)
        if (GameObject* f = FindNamed(children[i]->gameObject(), name, includeInactive, skip)) return f;
    return nullptr;
}
}  // namespace

// The active scene is searched before the persistent one, so it wins when both hold the name.
GameObject* GameObject::Find(std::string_view name, bool includeInactive) {
    EngineState& s = State();
    for (const Scene* scene : {s.activeScene.get(), s.persistentScene.get()})
        for (GameObject* root : scene->RootObjects())
            if (GameObject* f = FindNamed(root, name, includeInactive, nullptr)) return f;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag, bool includeInactive) {
    auto all = FindGameObjectsWithTag(tag, includeInactive);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag, bool includeInactive) {
    std::vector<GameObject*> out;
    for (GameObject* root : AllRootObjects())
        VisitHierarchy(root, [&](GameObject* o) {
            if ((includeInactive || o->ActiveInHierarchy()) && !o->destroying_ && o->tag_ == tag) out.push_back(o);
            return false;
        });
    return out;
}

// The first part may be anywhere, and each later one at any depth below the last match, unlike
// Transform::Find: "a/b" also finds b inside a/x/b.
GameObject* GameObject::FindPath(std::string_view path, bool includeInactive) {
    size_t slash = path.find('/');
    GameObject* cur = Find(path.substr(0, slash), includeInactive);
    while (cur && slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
        slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // Passing cur as skip keeps a path such as "a/a" from matching the same object twice.
        cur = FindNamed(cur, part, includeInactive, cur);
    }
    return cur;
}

}  // namespace lumo
