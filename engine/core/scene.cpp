/*
 * Queues scene changes and carries them out later, so a caller is not torn down in the middle of
 * its own call. The load functions only fill a single pending slot, where a newer request replaces
 * an older one. ApplyPendingLoad empties the slot, tears down the old scene, runs the registered
 * builder and then notifies the sceneLoaded callbacks.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <map>

#include "engine/core/engine_state.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace lumo {
namespace {
struct SceneEntry { int buildIndex; SceneManager::Builder builder; };
std::map<std::string, SceneEntry>& Registry() { static std::map<std::string, SceneEntry> r; return r; }
struct Pending {
    bool active = false;
    std::string name;
    long requestFrame = 0;
    bool async = false;
    std::shared_ptr<SceneLoadOperation> op;
};
Pending g_pending;
std::vector<std::pair<int, std::function<void(Scene*)>>> g_loaded;
int g_nextLoaded = 1;

bool Request(const std::string& name, bool async, std::shared_ptr<SceneLoadOperation> op) {
    if (!Registry().count(name)) {
        Log::Error("Scene '" + name + "' is not registered");
        return false;
    }
    // A replaced async load will not run, so its operation is marked done to release anyone
    // polling it.
    if (g_pending.op && g_pending.op != op) g_pending.op->isDone = true;
    g_pending = {true, name, Engine::FrameCount(), async, std::move(op)};
    return true;
}
}  // namespace

void SceneManager::Register(std::string name, int buildIndex, Builder builder) {
    Registry()[std::move(name)] = {buildIndex, std::move(builder)};
}

bool SceneManager::IsRegistered(const std::string& name) { return Registry().count(name) > 0; }

bool SceneManager::LoadScene(const std::string& name) { return Request(name, false, nullptr); }

bool SceneManager::LoadScene(int buildIndex) {
    // Entries are visited in name order, so the alphabetically first wins if two share an index;
    // negative indices never match.
    for (auto& [name, e] : Registry())
        if (e.buildIndex == buildIndex && buildIndex >= 0) return Request(name, false, nullptr);
    Log::Error("No scene at build index " + std::to_string(buildIndex));
    return false;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    if (!Request(name, true, op)) op->isDone = true;
    return op;
}

Scene* SceneManager::ActiveScene() { return State().activeScene.get(); }
std::string SceneManager::ActiveSceneName() { return State().activeScene->Name(); }
Scene* SceneManager::PersistentScene() { return State().persistentScene.get(); }

// Moves the whole tree containing obj, since only roots carry a scene; passing a child therefore
// keeps its root and siblings too.
void SceneManager::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    Transform* root = obj->transform()->Root();
    GameObject* r = root->gameObject();
    Scene* from = r->scene_;
    Scene* to = State().persistentScene.get();
    if (from == to) return;
    if (from) from->roots_.erase(std::remove(from->roots_.begin(), from->roots_.end(), r), from->roots_.end());
    r->scene_ = to;
    to->roots_.push_back(r);
}

int SceneManager::AddSceneLoaded(std::function<void(Scene*)> cb) {
    g_loaded.emplace_back(g_nextLoaded, std::move(cb));
    return g_nextLoaded++;
}

void SceneManager::RemoveSceneLoaded(int id) {
    g_loaded.erase(std::remove_if(g_loaded.begin(), g_loaded.end(), [id](auto& e) { return e.first == id; }), g_loaded.end());
}

bool SceneManager::HasPendingLoad() { return g_pending.active; }

void SceneManager::ApplyPendingLoad() {
    if (!g_pending.active) return;
    // An async load requested in frame 10 reports 0.9 during that frame and is applied in frame 11
    // at the earliest.
    if (g_pending.async && Engine::FrameCount() <= g_pending.requestFrame) {
        if (g_pending.op) g_pending.op->progress = 0.9f;
        return;
    }
    Pending p = std::move(g_pending);
    // The slot is emptied before teardown, so a load requested by a teardown callback, the builder
    // or a sceneLoaded callback stays queued for a later call.
    g_pending = {};
    EngineState& s = State();
    auto next = std::make_unique<Scene>();
    if (!DestroyScenes(false)) {
        // Teardown callbacks kept creating objects: they move on rather than dangle.
        Log::Warning("Scene '" + s.activeScene->Name() + "': objects created while unloading were kept");
        for (GameObject* g : s.activeScene->roots_) g->scene_ = next.get();
        next->roots_ = std::move(s.activeScene->roots_);
    }
    auto& entry = Registry()[p.name];
    // The new scene must be active before the builder runs, because GameObject::Create places
    // objects in the active scene.
    s.activeScene = std::move(next);
    s.activeScene->name_ = p.name;
    s.activeScene->buildIndex_ = entry.buildIndex;
    {
        BuildScope scope;
        Engine::Guard("scene builder", entry.builder);
    }
    // Iterates over a copy so callbacks may add or remove registrations; one removed during this
    // pass still gets its call.
    auto callbacks = g_loaded;
    for (auto& cb : callbacks) Engine::Guard("sceneLoaded", [&] { cb.second(s.activeScene.get()); });
    if (p.op) { p.op->progress = 1.0f; p.op->isDone = true; }
}

std::unique_ptr<Scene> MakePersistentScene() {
    auto sc = std::make_unique<Scene>();
    sc->name_ = "DontDestroyOnLoad";
    sc->buildIndex_ = -2;  // IsPersistent()
    return sc;
}

void ResetSceneManagerState() {
    g_pending = {};
}

}  // namespace lumo
