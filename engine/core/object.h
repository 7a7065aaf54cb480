#pragma once
// Objects, components and weak handles.
//
// Lifetime: the engine owns every GameObject; a GameObject owns its components and its
// Transform. Destroy() only queues; the engine frees queued objects at the end of the
// frame. Everything that may outlive its target is held through Ref<T>, which reads as
// null once the target is freed, so no caller ever sees a dangling pointer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace lumo {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Scene;
class Component;
void UpdateLive(Component* c);
class Routine;
class RoutineHandle;

// Shared liveness flag: set to false when the owner is freed.
struct Life {
    bool alive = true;
};

class Object {
public:
    Object() : life_(std::make_shared<Life>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    const std::shared_ptr<Life>& LifeToken() const { return life_; }

private:
    std::shared_ptr<Life> life_;
};

// Weak handle to an Object (a GameObject, a component, a transform).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? p->LifeToken() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.Get()), life_(ptr_ ? ptr_->LifeToken() : nullptr) {}

    T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { ptr_ = nullptr; life_.reset(); }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Life> life_;
};

using MessageHandler = std::function<void(const std::string&)>;

// Base of every behaviour. Lifecycle calls, in the engine's frame order:
//   Awake      once, when the component first exists on an active object
//   OnEnable   each time it becomes enabled and active in the hierarchy
//   Start      once, before its first Update (the next Update phase after it was enabled)
//   FixedUpdate / Update / LateUpdate
//   OnTrigger*, OnCollisionEnter  after each physics step (enabled components only)
//   OnDisable  each time it stops being enabled and active (also before destruction)
//   OnDestroy  once, when it is freed (only if Awake ran)
// Routines started by a component stop when it is disabled or destroyed. Delayed calls
// (Invoke) survive disabling, as a scheduled call should; they are dropped only when the
// component is destroyed or on CancelInvoke.
class Component : public Object {
public:
    ~Component() override;

    // Kinds the engine's hot paths (hit tests, layout, drawing) ask about on every object
    // they walk: a tag read, not a search through the type system.
    enum Tag : unsigned char {
        kGraphicTag = 1, kSelectableTag = 2, kCanvasGroupTag = 4, kFocusScopeTag = 8,
        kCanvasTag = 16, kCanvasScalerTag = 32, kRaycasterTag = 64,
    };
    bool HasTag(Tag tag) const { return (tags_ & tag) != 0; }

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Queued for destruction (GetComponent no longer finds it).
    bool IsDestroying() const { return destroying_; }
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Messages by name: the engine calls the handler when a named message for this
    // component's object arrives (SendMessage, or the native inbox).
    void RegisterMessage(std::string method, MessageHandler handler);
    const MessageHandler* FindMessage(const std::string& method) const;

    // Delayed call on scaled (or real) time; runs once unless the component is gone.
    void Invoke(std::function<void()> fn, float seconds, bool realtime = false);
    void CancelInvoke();
    // Starts a timed routine owned by this component (see engine/time/routine.h).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The empty sweep methods mark the component, so the engine stops calling them.
    virtual void Update() { idleSweeps_ |= 1; }
    virtual void FixedUpdate() { idleSweeps_ |= 2; }
    virtual void LateUpdate() { idleSweeps_ |= 4; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    // Another collider started touching one of this object's colliders (see physics.h).
    virtual void OnCollisionEnter(const Collision&) {}

    // Overridden to false by passive data components (transform-like parts, UI graphics)
    // so they stay out of the per-frame update lists.
    virtual bool WantsUpdate() const { return true; }

protected:
    // Set by the constructors of the tagged kinds.
    void AddTag(Tag tag) { tags_ = static_cast<unsigned char>(tags_ | tag); }

private:
    friend class GameObject;
    friend class Engine;
    friend struct EngineAccess;
    friend void UpdateLive(Component* c);
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;        // OnEnable delivered and not yet OnDisable
    bool destroying_ = false;
    bool startQueued_ = false;
    unsigned char idleSweeps_ = 0;  // bit per sweep whose method is the empty one
    unsigned char tags_ = 0;
    std::vector<std::pair<std::string, MessageHandler>> messages_;
};

class Transform : public Object {
public:
    Transform() = default;
    ~Transform() override = default;

    // A rect transform (UI layout); set by its constructor, read where layout walks up.
    bool IsRect() const { return isRect_; }

    GameObject* gameObject() const { return gameObject_; }

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; Touch(); }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) { localRotation_ = q.Normalized(); Touch(); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; Touch(); }
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { localRotation_ = Quat::Euler(e); Touch(); }
    // Puts back a local pose read earlier, bit for bit (SetLocalRotation would normalise it
    // again): for poses changed only while a frame is drawn.
    void RestoreLocalPose(Vec3 p, Quat q) { localPosition_ = p; localRotation_ = q; Touch(); }

    // Change stamps, for systems that mirror transforms (the physics world skips the
    // thousands of buildings that never move): every change of a local value or of the
    // parent takes a new stamp from one counter.
    static uint64_t LatestChangeStamp() { return changeClock_; }
    // True when this transform or one of its ancestors changed after stamp.
    bool ChangedSince(uint64_t stamp) const {
        for (const Transform* t = this; t; t = t->parent_)
            if (t->changedAt_ > stamp) return true;
        return false;
    }
    // Watched transforms raise one shared flag when they change: the physics world skips
    // its scan of the static geometry while none of its colliders' own transforms changed.
    // Counted: each watcher that stops watching (a collider that became part of a body, or
    // went) says so, and a transform nothing watches any more raises nothing.
    void Watch() { ++watchers_; }
    void Unwatch() {
        if (watchers_ > 0) --watchers_;
    }
    // True when a watched transform changed since the last call.
    static bool TakeWatchedChange() {
        bool changed = watchedChanged_;
        watchedChanged_ = false;
        return changed;
    }

    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }

    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 p) const { return LocalToWorldMatrix().MultiplyPoint(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return WorldToLocalMatrix().MultiplyPoint(p); }
    Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return Rotation().Inverse() * d; }
    Vec3 TransformVector(Vec3 v) const { return LocalToWorldMatrix().MultiplyVector(v); }

    void Translate(Vec3 delta, bool worldSpace = false);
    void Rotate(Vec3 eulerDegrees, bool worldSpace = false);
    void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());

    Transform* Parent() const { return parent_; }
    // worldPositionStays keeps the world pose; false keeps the local values (layouts).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Path of child names separated by '/', relative to this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    Transform* Root();

protected:
    // Called when the parent changes (rect transforms recompute their layout).
    virtual void OnParentChanged() {}
    void MarkRect() { isRect_ = true; }

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneManager;
    void Touch() {
        changedAt_ = ++changeClock_;
        if (watchers_) watchedChanged_ = true;
    }
    static uint64_t changeClock_;
    static bool watchedChanged_;
    GameObject* gameObject_ = nullptr;
    Transform* parent_ = nullptr;
    uint64_t changedAt_ = 0;
    bool isRect_ = false;
    uint32_t watchers_ = 0;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    // World values as last worked out, kept while neither this transform nor an ancestor
    // changed since (cars under a still parent write and read their world pose every step).
    // A hit returns the very value the sum would give again, bit for bit.
    mutable uint64_t matrixAt_ = 0, inverseAt_ = 0, rotationAt_ = 0;
    mutable bool hasMatrix_ = false, hasInverse_ = false, hasRotation_ = false;
    mutable Quat rotation_{};
    mutable Mat4 matrix_, inverse_;
};

class GameObject : public Object {
public:
    // Creates an active object in the active scene (or under parent).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // The same with a transform of a derived type (UI objects use a RectTransform).
    static GameObject* Create(std::string name, std::unique_ptr<Transform> transform, Transform* parent);

    // Queues destruction of the object and its children at the end of the frame.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Delays destruction by seconds of scaled time.
    static void Destroy(GameObject* object, float seconds);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    Transform* transform() const { return transform_.get(); }
    Scene* scene() const;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroying() const { return destroying_; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // The first component with the tag, as GetComponent finds it (not one being destroyed).
    Component* FirstTagged(Component::Tag tag) const {
        for (auto& c : components_)
            if (!c->destroying_ && c->HasTag(tag)) return c.get();
        return nullptr;
    }
    template <class T> T* GetComponent() const {
        if constexpr (std::is_base_of_v<Transform, T>) {
            return dynamic_cast<T*>(transform_.get());
        } else {
            for (auto& c : components_)
                if (!c->destroying_)
                    if (auto* t = dynamic_cast<T*>(c.get())) return t;
            return nullptr;
        }
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T> T* GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return t;
        return AddComponent<T>();
    }
    // Depth-first over this object and its descendants.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Delivers a named message to every component of this object that registered it.
    // Returns false (and logs nothing) when no component handles it.
    bool SendMessage(const std::string& method, const std::string& arg);

    // Lookups over every loaded scene, persistent objects included, in hierarchy order
    // (depth-first over the roots). Inactive objects are skipped unless asked for.
    static GameObject* Find(std::string_view name, bool includeInactive = false);
    static GameObject* FindWithTag(std::string_view tag, bool includeInactive = false);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag, bool includeInactive = false);
    // First object named a, then its first descendant named b, ... for "a/b/c".
    static GameObject* FindPath(std::string_view path, bool includeInactive = true);

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend class SceneManager;
    GameObject() = default;
    void Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    Scene* scene_ = nullptr;  // meaningful for roots; children follow their root
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// While a BuildScope lives, new components are not woken: Awake and OnEnable run for all
// of them, in creation order, when the outermost scope ends. Prefab and scene builders run
// inside one, so components see their fields and children already set, as a loaded
// layout would give them.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

// Visits obj and its descendants depth-first; stops early when fn returns true.
bool VisitHierarchy(GameObject* obj, const std::function<bool(GameObject*)>& fn);

template <class T> T* FindObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// ---- template definitions ----

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return gameObject_->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitHierarchy(const_cast<GameObject*>(this), [&](GameObject* o) {
        if (!includeInactive && !o->ActiveInHierarchy()) return false;
        found = o->GetComponent<T>();
        return found != nullptr;
    });
    return found;
}
template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitHierarchy(const_cast<GameObject*>(this), [&](GameObject* o) {
        if (includeInactive || o->ActiveInHierarchy())
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        return false;
    });
    return out;
}
template <class T> T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_.get(); t; t = t->Parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

std::vector<GameObject*> AllRootObjects();

template <class T> T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    for (GameObject* root : AllRootObjects()) {
        VisitHierarchy(root, [&](GameObject* o) {
            if (o->IsDestroying()) return false;
            if (!includeInactive && !o->ActiveInHierarchy()) return false;
            found = o->GetComponent<T>();
            return found != nullptr;
        });
        if (found) break;
    }
    return found;
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* root : AllRootObjects())
        VisitHierarchy(root, [&](GameObject* o) {
            if (!o->IsDestroying() && (includeInactive || o->ActiveInHierarchy()))
                for (T* t : o->GetComponents<T>()) out.push_back(t);
            return false;
        });
    return out;
}

}  // namespace lumo
