#include "engine/core/engine.h"

#include <algorithm>
#include <unordered_set>

#include "engine/assets/assets.h"
#include "engine/core/engine_state.h"
#include "engine/core/log.h"
#include "engine/time/game_time.h"
#include "engine/time/routine.h"
#include "engine/tween/tween.h"

namespace lumo {

void ResetSceneManagerState();

EngineState& State() {
    static EngineState* s = [] {
        auto* st = new EngineState();
        st->activeScene = std::make_unique<Scene>();
        st->persistentScene = std::make_unique<Scene>();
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
};

namespace {
constexpr int kMaxFixedStepsPerFrame = 8;

void RunHooks(Phase phase, float arg) {
    EngineState& s = State();
    for (size_t i = 0; i < s.hooks.size(); ++i)
        if (s.hooks[i].phase == phase) s.hooks[i].fn(arg);
}

void DeliverInbox() {
    EngineState& s = State();
    {
        std::lock_guard lock(s.inboxMutex);
        s.inboxWork.swap(s.inbox);
    }
    for (auto& m : s.inboxWork) Engine::SendMessage(m.object, m.method, m.arg);
    s.inboxWork.clear();
}

template <class Fn>
void ForEachUpdatable(Fn&& fn) {
    EngineState& s = State();
    s.scratch.assign(s.updatables.begin(), s.updatables.end());
    for (Component* c : s.scratch)
        if (c && EngineAccess::Live(c) && EngineAccess::Started(c)) fn(c);
}

void RunFixedSteps() {
    EngineState& s = State();
    float dt = Time::FixedDeltaTime();
    s.fixedAccumulator += Time::DeltaTime();
    int steps = 0;
    while (s.fixedAccumulator >= dt - 1e-9 && steps < kMaxFixedStepsPerFrame) {
        s.fixedAccumulator -= dt;
        ++steps;
        ForEachUpdatable([](Component* c) {
            try { c->FixedUpdate(); } catch (const std::exception& e) { Log::Error(std::string("FixedUpdate: ") + e.what()); }
        });
        RunHooks(Phase::Physics, dt);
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
        try { c->Start(); } catch (const std::exception& e) { Log::Error(std::string("Start: ") + e.what()); }
    }
    s.scratchStart.clear();
    ForEachUpdatable([](Component* c) {
        try { c->Update(); } catch (const std::exception& e) { Log::Error(std::string("Update: ") + e.what()); }
    });
}

void LateUpdateAll() {
    ForEachUpdatable([](Component* c) {
        try { c->LateUpdate(); } catch (const std::exception& e) { Log::Error(std::string("LateUpdate: ") + e.what()); }
    });
}
}  // namespace

void FreeQueued() {
    EngineState& s = State();
    std::unordered_set<Component*> dying;
    while (!s.destroyComponentQueue.empty() || !s.destroyQueue.empty()) {
        auto comps = std::move(s.destroyComponentQueue);
        s.destroyComponentQueue.clear();
        for (Component* c : comps) {
            GameObject* go = c->gameObject();
            if (!s.objectIndex.count(go) || go->IsDestroying()) continue;  // freed with its object
            if (EngineAccess::Live(c)) {
                EngineAccess::SetLive(c, false);
                Engine::Guard("OnDisable", [&] { c->OnDisable(); });
            }
            if (EngineAccess::Awoken(c)) Engine::Guard("OnDestroy", [&] { c->OnDestroy(); });
            StopRoutines(c);
            CancelCalls(c);
            dying.insert(c);
        }
        auto objs = std::move(s.destroyQueue);
        s.destroyQueue.clear();
        std::vector<GameObject*> order;
        for (GameObject* root : objs) {
            if (!s.objectIndex.count(root)) continue;
            order.clear();
            VisitHierarchy(root, [&](GameObject* o) { order.push_back(o); return false; });
            for (GameObject* o : order)
                for (size_t i = 0; i < o->Components().size(); ++i) {
                    Component* c = o->Components()[i].get();
                    if (EngineAccess::Live(c)) {
                        EngineAccess::SetLive(c, false);
                        Engine::Guard("OnDisable", [&] { c->OnDisable(); });
                    }
                }
            for (GameObject* o : order)
                for (size_t i = 0; i < o->Components().size(); ++i) {
                    Component* c = o->Components()[i].get();
                    if (EngineAccess::Awoken(c)) Engine::Guard("OnDestroy", [&] { c->OnDestroy(); });
                    StopRoutines(c);
                    CancelCalls(c);
                    dying.insert(c);
                }
            // Detach the root; the subtree goes with it.
            Transform* rt = root->transform();
            if (rt->Parent()) {
                auto& sib = const_cast<std::vector<Transform*>&>(rt->Parent()->Children());
                sib.erase(std::remove(sib.begin(), sib.end(), rt), sib.end());
            } else if (Scene* sc = root->scene()) {
                auto& roots = const_cast<std::vector<GameObject*>&>(sc->RootObjects());
                roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
            }
            s.updatables.erase(std::remove_if(s.updatables.begin(), s.updatables.end(),
                                              [&](Component* c) { return dying.count(c) > 0; }),
                               s.updatables.end());
            s.startQueue.erase(std::remove_if(s.startQueue.begin(), s.startQueue.end(),
                                              [&](Component* c) { return dying.count(c) > 0; }),
                               s.startQueue.end());
            for (auto it = order.rbegin(); it != order.rend(); ++it) {
                GameObject* o = *it;
                size_t idx = s.objectIndex[o];
                s.objectIndex.erase(o);
                if (idx != s.objects.size() - 1) {
                    std::swap(s.objects[idx], s.objects.back());
                    s.objectIndex[s.objects[idx].get()] = idx;
                }
                s.objects.pop_back();
            }
        }
        // Components destroyed on their own.
        if (!dying.empty()) {
            s.updatables.erase(std::remove_if(s.updatables.begin(), s.updatables.end(),
                                              [&](Component* c) { return dying.count(c) > 0; }),
                               s.updatables.end());
            s.startQueue.erase(std::remove_if(s.startQueue.begin(), s.startQueue.end(),
                                              [&](Component* c) { return dying.count(c) > 0; }),
                               s.startQueue.end());
            for (Component* c : comps) {
                if (!dying.count(c)) continue;
                GameObject* go = c->gameObject();
                if (!s.objectIndex.count(go)) continue;
                auto& list = const_cast<std::vector<std::unique_ptr<Component>>&>(go->Components());
                list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
            }
        }
        dying.clear();
    }
}

void Engine::Step(double realDelta) {
    EngineState& s = State();
    s.inFrame = true;
    ++s.frame;
    Time::BeginFrame(realDelta);
    DeliverInbox();                                                      // 1
    RunHooks(Phase::Input, 0);                                           // 2
    RunHooks(Phase::UiEvents, 0);                                        // 3
    RunFixedSteps();                                                     // 4
    StartAndUpdate();                                                    // 5
    Assets::CompletePendingLoads();                                      // 6
    ResumeRoutines();
    LateUpdateAll();                                                     // 7
    Tweens::Advance(Time::DeltaTime(), Time::UnscaledDeltaTime());       // 8
    RunHooks(Phase::Animation, Time::DeltaTime());                       // 9
    RunHooks(Phase::Render, 0);
    FreeQueued();                                                        // 10
    SceneManager::ApplyPendingLoad();
    s.inFrame = false;
}

void Engine::Reset() {
    EngineState& s = State();
    for (GameObject* r : AllRootObjects()) GameObject::Destroy(r);
    FreeQueued();
    StopAllRoutines();
    Tweens::KillAll();
    Time::ResetAll();
    ResetSceneManagerState();
    s.activeScene = std::make_unique<Scene>();
    s.persistentScene = std::make_unique<Scene>();
    {
        std::lock_guard lock(s.inboxMutex);
        s.inbox.clear();
    }
    s.startQueue.clear();
    s.updatables.clear();
    s.buildPending.clear();
    s.buildDepth = 0;
    s.frame = 0;
    s.fixedAccumulator = 0;
    auto hooks = s.resetHooks;
    for (auto& h : hooks) h();
}

int Engine::AddHook(Phase phase, std::function<void(float)> hook) {
    EngineState& s = State();
    s.hooks.push_back({s.nextHook, phase, std::move(hook)});
    return s.nextHook++;
}

void Engine::RemoveHook(int id) {
    auto& h = State().hooks;
    h.erase(std::remove_if(h.begin(), h.end(), [id](auto& e) { return e.id == id; }), h.end());
}

void Engine::AddResetHook(std::function<void()> hook) { State().resetHooks.push_back(std::move(hook)); }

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

void Engine::PostMessage(std::string objectName, std::string method, std::string arg) {
    EngineState& s = State();
    std::lock_guard lock(s.inboxMutex);
    s.inbox.push_back({std::move(objectName), std::move(method), std::move(arg)});
}

void Engine::Guard(const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + ": " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + ": unknown error");
    }
}

long Engine::FrameCount() { return State().frame; }
bool Engine::InFrame() { return State().inFrame; }

}  // namespace lumo
