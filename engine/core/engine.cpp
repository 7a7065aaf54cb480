#include "engine/core/engine.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/core/engine_state.h"
#include "engine/core/log.h"
#include "engine/time/game_time.h"
#include "engine/time/routine.h"
#include "engine/tween/tween.h"

namespace lumo {

void ResetSceneManagerState();
void ResetPendingAssetLoads();
void RebaseManualClock();

std::unique_ptr<Scene> MakePersistentScene();

// Built on first use and not deleted at exit, so it outlives other static objects.
// MakePersistentScene runs inside the initialiser and must not call State() itself.
EngineState& State() {
    static EngineState* s = [] {
        auto* st = new EngineState();
        st->activeScene = std::make_unique<Scene>();
        st->persistentScene = MakePersistentScene();
        return st;
    }();
    return *s;
}

// Scene objects need friend access for names; done through a tiny helper.
struct EngineAccess {
    static bool Live(Component* c) { return c->live_; }
    static bool Started(Component* c) { return c->started_; }
    static void MarkStarted(Component* c) { c->started_ = true; c->startQueued_ = false; }
    static bool Awoken(Component* c) { return c->awoken_; }
    static void ClearQueued(Component* c) { c->startQueued_ = false; }
    static void SetLive(Component* c, bool v) { c->live_ = v; }
    static bool Destroying(Component* c) { return c->destroying_; }
    static void MarkDestroying(Component* c) { c->destroying_ = true; }
    static bool Idle(Component* c, int sweep) { return (c->idleSweeps_ >> sweep) & 1; }
};

namespace {
constexpr int kMaxFixedStepsPerFrame = 8;

template <class Fn>
void Call(const char* what, Fn&& fn) {
    Engine::GuardCall(what, std::forward<Fn>(fn));
}

constexpr const char* kPhaseNames[] = {"Input", "Focus", "UiEvents", "Navigation", "Physics",
                                       "Animation", "Audio", "FocusRing", "Render"};
static_assert(std::size(kPhaseNames) == size_t(Phase::Count));

void RunPhase(Phase phase) {
    const std::function<void()>& slot = State().phases[size_t(phase)];
    if (!slot) return;
    // A copy, so a phase that refills itself does not replace the function it runs in.
    // Modules fill phases with plain lambdas, which std::function keeps without allocating.
    std::function<void()> run = slot;
    Call(kPhaseNames[size_t(phase)], run);
}

void DeliverInbox() {
    EngineState& s = State();
    {
        std::lock_guard lock(s.inboxMutex);
        s.inboxWork.swap(s.inbox);
    }
    for (auto& m : s.inboxWork) {
        if (s.inboxObserver) s.inboxObserver(m.object, m.method, m.arg);
        Engine::SendMessage(m.object, m.method, m.arg);
    }
    s.inboxWork.clear();
}

enum Sweep { kUpdate = 0, kFixedUpdate = 1, kLateUpdate = 2 };

// Calls fn on every started, live component of the sweep's list as it stood when the sweep
// began. Components added meanwhile are appended (and have not started yet); nothing leaves
// the list before the end of the frame, so the walk goes by index over the list itself.
template <class Fn>
void Sweep(int sweep, Fn&& fn) {
    EngineState& s = State();
    std::vector<Component*>& list = s.sweeps[sweep];
    size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        if (!c || !EngineAccess::Live(c) || !EngineAccess::Started(c)) continue;
        fn(c);
        if (EngineAccess::Idle(c, sweep) && i < list.size() && list[i] == c) {
            list[i] = nullptr;
            s.sweepsDirty = true;
        }
    }
}

void RunFixedSteps() {
    EngineState& s = State();
    float dt = Time::FixedDeltaTime();
    s.fixedAccumulator += Time::DeltaTime();
    int steps = 0;
    while (s.fixedAccumulator >= dt - 1e-9 && steps < kMaxFixedStepsPerFrame) {
        s.fixedAccumulator -= dt;
        ++steps;
        Sweep(kFixedUpdate, [](Component* c) {
            Call("FixedUpdate", [c] { c->FixedUpdate(); });
        });
        RunPhase(Phase::Physics);
    }
    if (steps == kMaxFixedStepsPerFrame && s.fixedAccumulator > dt) s.fixedAccumulator = 0;
}

void StartAndUpdate() {
    EngineState& s = State();
    s.scratchStart.swap(s.startQueue);
    for (Component* c : s.scratchStart) {
        if (!c || EngineAccess::Started(c)) continue;
        if (!EngineAccess::Live(c)) {
            // Disabled before it started: it is queued again when enabled.
            EngineAccess::ClearQueued(c);
            continue;
        }
        EngineAccess::MarkStarted(c);
        ++s.eventCount;
        Call("Start", [c] { c->Start(); });
    }
    s.scratchStart.clear();
    Sweep(kUpdate, [](Component* c) {
        Call("Update", [c] { c->Update(); });
    });
}

void LateUpdateAll() {
    Sweep(kLateUpdate, [](Component* c) {
        Call("LateUpdate", [c] { c->LateUpdate(); });
    });
}
}  // namespace

void FreeQueued() {
    EngineState& s = State();
    if (s.sweepsDirty) {
        for (auto& list : s.sweeps) std::erase(list, nullptr);
        s.sweepsDirty = false;
    }
    std::vector<Component*> comps, handled;
    std::vector<GameObject*> roots, order;
    std::unordered_set<GameObject*> doomed;
    // Depth-first over the batch's roots; a root inside another root's subtree goes with it.
    auto collect = [&] {
        order.clear();
        doomed.clear();
        auto walk = [&](GameObject* o, auto& self) -> void {
            if (!doomed.insert(o).second) return;
            order.push_back(o);
            const auto& children = o->transform()->Children();
            for (size_t i = 0; i < children.size(); ++i) self(children[i]->gameObject(), self);
        };
        for (GameObject* r : roots)
            if (s.objectIndex.count(r)) walk(r, walk);
    };
    auto disable = [](Component* c) {
        if (!EngineAccess::Live(c)) return;
        EngineAccess::SetLive(c, false);
        Engine::Guard("OnDisable", [c] { c->OnDisable(); });
    };
    auto destroy = [](Component* c) {
        if (EngineAccess::Awoken(c)) Engine::Guard("OnDestroy", [c] { c->OnDestroy(); });
        StopRoutines(c);
        CancelCalls(c);
    };
    // Callbacks may destroy more: each pass takes what the previous one queued. Nothing is
    // freed until a batch's callbacks are over, so every pointer in the queues is valid.
    while (!s.destroyComponentQueue.empty() || !s.destroyQueue.empty()) {
        comps.clear();
        comps.swap(s.destroyComponentQueue);
        roots.clear();
        roots.swap(s.destroyQueue);

        // Components destroyed on their own; those whose object dies go with the object.
        handled.clear();
        for (Component* c : comps) {
            if (c->gameObject()->IsDestroying()) continue;
            disable(c);
            destroy(c);
            handled.push_back(c);
        }
        collect();
        for (GameObject* o : order)
            for (size_t i = 0; i < o->Components().size(); ++i) disable(o->Components()[i].get());
        for (GameObject* o : order)
            for (size_t i = 0; i < o->Components().size(); ++i) destroy(o->Components()[i].get());

        // Walk again: the callbacks may have added children or components to dying objects.
        collect();
        for (GameObject* o : order)
            for (auto& c : o->Components()) EngineAccess::MarkDestroying(c.get());
        // Requests made during the callbacks for things freed now must not outlive them.
        std::erase_if(s.destroyComponentQueue, [&](Component* c) { return doomed.count(c->gameObject()) > 0; });
        std::erase_if(s.destroyQueue, [&](GameObject* o) { return doomed.count(o) > 0; });
        for (auto& list : s.sweeps)
            std::erase_if(list, [](Component* c) { return !c || EngineAccess::Destroying(c); });
        s.sweepsDirty = false;
        std::erase_if(s.startQueue, [](Component* c) { return EngineAccess::Destroying(c); });

        for (Component* c : handled) {
            GameObject* go = c->gameObject();
            if (doomed.count(go)) continue;  // freed with its object below
            auto& list = const_cast<std::vector<std::unique_ptr<Component>>&>(go->Components());
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        // Detach the top of each dying subtree; everything below goes with it.
        for (GameObject* o : order) {
            Transform* t = o->transform();
            if (Transform* parent = t->Parent()) {
                if (doomed.count(parent->gameObject())) continue;
                auto& sib = const_cast<std::vector<Transform*>&>(parent->Children());
                std::erase(sib, t);
            } else if (Scene* sc = o->scene()) {
                auto& list = const_cast<std::vector<GameObject*>&>(sc->RootObjects());
                std::erase(list, o);
            }
        }
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            GameObject* o = *it;
            size_t idx = s.objectIndex[o];
            s.objectIndex.erase(o);
            if (idx != s.objects.size() - 1) {
                std::swap(s.objects[idx], s.objects.back());
                s.objectIndex[s.objects[idx].get()] = idx;
            }
            s.objects.pop_back();
            ++s.eventCount;
        }
    }
}

// Destroys every root of the given scenes, in passes, since teardown callbacks may create
// objects. Returns false if objects were still being created after the last pass.
bool DestroyScenes(bool includePersistent) {
    EngineState& s = State();
    for (int pass = 0; pass < 4; ++pass) {
        // A copy is needed because FreeQueued erases from the scene's own root list.
        std::vector<GameObject*> roots = s.activeScene->RootObjects();
        if (includePersistent)
            for (GameObject* g : s.persistentScene->RootObjects()) roots.push_back(g);
        if (roots.empty()) return true;
        for (GameObject* r : roots) GameObject::Destroy(r);
        FreeQueued();
    }
    return s.activeScene->RootObjects().empty() && (!includePersistent || s.persistentScene->RootObjects().empty());
}

void Engine::Step(double realDelta) {
    EngineState& s = State();
    s.inFrame = true;
    ++s.frame;
    Time::BeginFrame(realDelta);
    DeliverInbox();                                                      // 1 messages
    RunPhase(Phase::Input);                                              // 2 input
    RunPhase(Phase::Focus);
    RunPhase(Phase::UiEvents);                                           // 3 UI events
    RunPhase(Phase::Navigation);
    RunFixedSteps();                                                     // 4 fixed steps, physics
    StartAndUpdate();                                                    // 5 Start, Update
    Assets::CompletePendingLoads();                                      // 6 loads, routines
    ResumeRoutines();
    LateUpdateAll();                                                     // 7 LateUpdate
    Tweens::Advance(Time::DeltaTime(), Time::UnscaledDeltaTime());       // 8 tweens
    RunPhase(Phase::Animation);                                          // 9 render
    RunPhase(Phase::Audio);
    RunPhase(Phase::FocusRing);
    RunPhase(Phase::Render);
    FreeQueued();                                                        // 10 end of frame
    SceneManager::ApplyPendingLoad();
    s.inFrame = false;
    Log::Flush();
}

void Engine::Reset() {
    EngineState& s = State();
    if (!DestroyScenes(true)) Log::Warning("Engine reset: objects kept being created while tearing down");
    // Whatever teardown callbacks still created goes without callbacks.
    s.destroyQueue.clear();
    s.destroyComponentQueue.clear();
    for (auto& list : s.sweeps) list.clear();
    s.sweepsDirty = false;
    s.startQueue.clear();
    s.objectIndex.clear();
    s.objects.clear();
    StopAllRoutines();
    Tweens::KillAll();
    ResetPendingAssetLoads();
    RebaseManualClock();
    Time::ResetAll();
    ResetSceneManagerState();
    s.activeScene = std::make_unique<Scene>();
    s.persistentScene = MakePersistentScene();
    {
        std::lock_guard lock(s.inboxMutex);
        s.inbox.clear();
    }
    s.buildPending.clear();
    s.buildDepth = 0;
    s.frame = 0;
    s.fixedAccumulator = 0;
    auto hooks = s.resetHooks;
    for (auto& h : hooks) h();
}

void Engine::SetPhase(Phase phase, std::function<void()> run) {
    if (phase >= Phase::Count) return;
    State().phases[size_t(phase)] = std::move(run);
}

std::function<void()> Engine::GetPhase(Phase phase) {
    return phase < Phase::Count ? State().phases[size_t(phase)] : nullptr;
}

void Engine::AddResetHook(std::function<void()> hook) { State().resetHooks.push_back(std::move(hook)); }

// Delivers at once, unlike PostMessage. False means there was no such object or no receiver, with
// a separate warning for each case.
bool Engine::SendMessage(const std::string& objectName, const std::string& method, const std::string& arg) {
    GameObject* obj = GameObject::Find(objectName);
    if (!obj) {
        Log::Warning("SendMessage " + method + ": no active object named '" + objectName + "'");
        return false;
    }
    if (!obj->SendMessage(method, arg)) {
        Log::Warning("SendMessage: '" + objectName + "' has no receiver for '" + method + "'");
        return false;
    }
    return true;
}

// May be called from other threads: the lock guards the inbox, and the strings are owned by the
// queued entry. Delivery happens on the thread that runs the next Step.
void Engine::PostMessage(std::string objectName, std::string method, std::string arg) {
    EngineState& s = State();
    std::lock_guard lock(s.inboxMutex);
    s.inbox.push_back({std::move(objectName), std::move(method), std::move(arg)});
}

void Engine::SetInboxObserver(InboxObserver observer) { State().inboxObserver = std::move(observer); }

void Engine::Guard(const char* what, const std::function<void()>& fn) { Call(what, fn); }
void Engine::LogGuarded(const char* what, const char* error) { Log::Error(std::string(what) + ": " + error); }

long Engine::FrameCount() { return State().frame; }
long Engine::EventCount() { return State().eventCount; }
void Engine::CountEvent() { ++State().eventCount; }
bool Engine::InFrame() { return State().inFrame; }

namespace {
// Kept across resets, as the other hooks: modules install theirs once per process.
std::vector<std::pair<std::function<void()>, std::function<void()>>>& DrawHooks() {
    static std::vector<std::pair<std::function<void()>, std::function<void()>>> hooks;
    return hooks;
}
}  // namespace

void Engine::AddDrawHooks(std::function<void()> begin, std::function<void()> end) {
    DrawHooks().emplace_back(std::move(begin), std::move(end));
}
void Engine::BeginDraw() {
    for (auto& h : DrawHooks())
        if (h.first) Guard("draw begin", h.first);
}
void Engine::EndDraw() {
    auto& hooks = DrawHooks();
    for (size_t i = hooks.size(); i-- > 0;)
        if (hooks[i].second) Guard("draw end", hooks[i].second);
}
float Engine::FixedStepShare() {
    float dt = Time::FixedDeltaTime();
    return dt > 0 ? std::clamp(float(State().fixedAccumulator / dt), 0.0f, 1.0f) : 0.0f;
}

}  // namespace lumo
