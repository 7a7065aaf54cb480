#pragma once
// Scenes: a registry of builders by name and build index. A load is a request applied at
// the end of the frame (so the caller's next steps still run): the active scene's objects
// are destroyed, the builder creates the new scene's objects, and the scene-loaded
// callbacks run. Objects marked with DontDestroyOnLoad live in the persistent scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumo {

class GameObject;
class Scene;
std::unique_ptr<Scene> MakePersistentScene();

class Scene {
public:
    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    const std::vector<GameObject*>& RootObjects() const { return roots_; }
    bool IsPersistent() const { return buildIndex_ == -2; }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend std::unique_ptr<Scene> MakePersistentScene();
    std::string name_;
    int buildIndex_ = -1;
    std::vector<GameObject*> roots_;
};

// A background load: done once the scene has been switched, in a later frame.
struct SceneLoadOperation {
    bool isDone = false;
    float progress = 0.0f;
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    // buildIndex -1 means "not in the build list" (loadable by name only).
    static void Register(std::string name, int buildIndex, Builder builder);
    static bool IsRegistered(const std::string& name);

    static bool LoadScene(const std::string& name);
    static bool LoadScene(int buildIndex);
    // Switches in a later frame than the request; the operation reports when it is done.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);

    static Scene* ActiveScene();
    static std::string ActiveSceneName();
    static Scene* PersistentScene();

    // Moves the object's root into the persistent scene.
    static void DontDestroyOnLoad(GameObject* object);

    // Runs after the new scene's objects are created and woken (Awake, OnEnable), before
    // their Start. Callbacks survive Engine::Reset: a component removes its own in OnDestroy.
    static int AddSceneLoaded(std::function<void(Scene*)> callback);
    static void RemoveSceneLoaded(int id);

    // Applies a pending load; called by the engine at the end of the frame.
    static void ApplyPendingLoad();
    static bool HasPendingLoad();
};

}  // namespace lumo
