/*
 * Maps resource paths to prefab builders and typed asset loaders, and reads files under a
 * configurable root. Registration stores only a function; an asset is made on first load and then
 * shared until it is unloaded or its path registered again. Asynchronous loads are queued and
 * finished by CompletePendingLoads in a later frame through the same path as direct loads.
 */
#include "engine/assets/assets.h"

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace lumo {
namespace {
// A static inside a function exists from its first use, so registration works even during static
// initialisation of other files.
std::map<std::string, Assets::PrefabBuilder>& Prefabs() { static std::map<std::string, Assets::PrefabBuilder> m; return m; }
// The type is kept because the stored pointer is untyped; it is the only check before a caller
// treats the asset as its own type.
struct LoaderEntry { std::type_index type; std::function<std::shared_ptr<void>()> loader; std::shared_ptr<void> loaded; };
std::map<std::string, LoaderEntry>& Loaders() { static std::map<std::string, LoaderEntry> m; return m; }
struct PendingLoad { std::shared_ptr<AssetRequest> req; std::string path; std::type_index type; long frame; };
std::vector<PendingLoad> g_pending;
std::string g_root = ".";
// Loads still pending at an engine reset belong to the old run.
const bool g_resetHook = (Engine::AddResetHook([] { g_pending.clear(); }), true);
}  // namespace

void Assets::RegisterPrefab(const std::string& path, PrefabBuilder b) { Prefabs()[path] = std::move(b); }
bool Assets::HasPrefab(const std::string& path) { return Prefabs().count(path) > 0; }

GameObject* Assets::Instantiate(const std::string& path, Transform* parent) {
    auto it = Prefabs().find(path);
    if (it == Prefabs().end()) {
        Log::Error("Resource not found: " + path);
        return nullptr;
    }
    BuildScope scope;
    GameObject* obj = nullptr;
    // A copy, so a builder that registers its own path again does not replace the function while
    // it runs.
    auto builder = it->second;
    Engine::Guard(path.c_str(), [&] { obj = builder(parent); });
    return obj;
}

void Assets::RegisterLoaderErased(const std::string& path, std::type_index type, std::function<std::shared_ptr<void>()> loader) {
    // Registering again also drops the cached asset, so the next load uses the new loader. Holders
    // of the old asset keep it.
    Loaders().insert_or_assign(path, LoaderEntry{type, std::move(loader), nullptr});
}

bool Assets::HasAsset(const std::string& path) { return Loaders().count(path) > 0; }

std::shared_ptr<void> Assets::LoadErased(const std::string& path, std::type_index type) {
    auto it = Loaders().find(path);
    if (it == Loaders().end() || it->second.type != type) {
        Log::Error("Resource not found: " + path);
        return nullptr;
    }
    // A null result is not remembered: each later load runs the loader again and logs again.
    if (!it->second.loaded) Engine::Guard(path.c_str(), [&] { it->second.loaded = it->second.loader(); });
    if (!it->second.loaded) Log::Error("Resource could not be loaded: " + path);
    return it->second.loaded;
}

std::shared_ptr<AssetRequest> Assets::LoadAsyncErased(const std::string& path, std::type_index type) {
    auto req = std::make_shared<AssetRequest>();
    g_pending.push_back({req, path, type, Engine::FrameCount()});
    return req;
}

void Assets::UnloadAll() {
    // Loaders stay registered, so assets can be loaded again; those still held elsewhere stay
    // alive.
    for (auto& [p, e] : Loaders()) e.loaded.reset();
}

void Assets::CompletePendingLoads() {
    if (g_pending.empty()) return;
    std::vector<PendingLoad> now;
    std::vector<PendingLoad> later;
    // A request made in frame 10 waits while the count is 10 and completes from frame 11 on.
    for (auto& p : g_pending) (p.frame < Engine::FrameCount() ? now : later).push_back(std::move(p));
    // Swapped before any loader runs, so requests a loader makes join the new queue, not the list
    // being walked.
    g_pending = std::move(later);
    for (auto& p : now) {
        p.req->asset = LoadErased(p.path, p.type);
        // Set even when loading failed, so waiting code must check the asset for null.
        p.req->isDone = true;
    }
}

// Engine reset: requests of the previous run never complete (their loaders may capture
// state that is gone).
void ResetPendingAssetLoads() { g_pending.clear(); }

std::string ResourceRoot() { return g_root; }
void SetResourceRoot(std::string dir) { g_root = std::move(dir); }

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    // On failure to open, out keeps its old content.
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

bool ReadResourceFile(const std::string& rel, std::string& out) { return ReadFile(g_root + "/" + rel, out); }

}  // namespace lumo
