#pragma once
// The resource registry: prefab builders and loaded assets by resource path
// ("UI/MainPanel", "Sounds/Button"). A missing path returns nothing and logs one line.
// Assets are loaded once and shared; background loads complete in a later frame.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace lumo {

class GameObject;
class Transform;

struct AssetRequest {
    bool isDone = false;
    std::shared_ptr<void> asset;  // null when the path was missing
    template <class T> std::shared_ptr<T> Get() const { return std::static_pointer_cast<T>(asset); }
};

class Assets {
public:
    using PrefabBuilder = std::function<GameObject*(Transform* parent)>;

    static void RegisterPrefab(const std::string& path, PrefabBuilder builder);
    static bool HasPrefab(const std::string& path);
    // Runs the builder; the new object is created under parent (or as a root).
    static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);

    // Loaders run on first Load and the result is kept.
    template <class T> static void RegisterLoader(const std::string& path, std::function<std::shared_ptr<T>()> loader) {
        RegisterLoaderErased(path, typeid(T), [loader] { return std::static_pointer_cast<void>(loader()); });
    }
    template <class T> static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadErased(path, typeid(T)));
    }
    // Completes (isDone) in a later frame than the request.
    template <class T> static std::shared_ptr<AssetRequest> LoadAsync(const std::string& path) {
        return LoadAsyncErased(path, typeid(T));
    }
    static bool HasAsset(const std::string& path);
    // Forgets loaded assets (loaders stay registered).
    static void UnloadAll();

    // Frame loop only.
    static void CompletePendingLoads();

    static void RegisterLoaderErased(const std::string& path, std::type_index type, std::function<std::shared_ptr<void>()> loader);
    static std::shared_ptr<void> LoadErased(const std::string& path, std::type_index type);
    static std::shared_ptr<AssetRequest> LoadAsyncErased(const std::string& path, std::type_index type);
};

// Folder where the game's files live (content JSON, assets); set by the app.
std::string ResourceRoot();
void SetResourceRoot(std::string dir);
// Reads a file under the resource root; empty optional-like: returns false when missing.
bool ReadResourceFile(const std::string& relativePath, std::string& out);
bool ReadFile(const std::string& path, std::string& out);

}  // namespace lumo
