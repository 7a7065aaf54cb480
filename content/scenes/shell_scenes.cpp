#include "content/scenes/shell_scenes.h"

#include "engine/core/core.h"
#include "game/shell/scene_scripts.h"

namespace content::shell {

namespace {

template <class Script>
Script* ScriptObject(const char* name) {
    return lumo::GameObject::Create(name)->AddComponent<Script>();
}
}  // namespace

void RegisterFlowScenes() {
    lumo::SceneManager::Register(kStartSceneName, kStartSceneIndex, [] { ScriptObject<StartScene>("StartScene"); });
    lumo::SceneManager::Register("MenuScene", -1, [] { ScriptObject<MenuScene>("MenuScene"); });
    lumo::SceneManager::Register("LoadScene", -1, [] { ScriptObject<LoadScene>("LoadScene"); });
    lumo::SceneManager::Register("LoadHomeScene", -1, [] { ScriptObject<LoadHomeScene>("LoadHomeScene"); });
}

}  // namespace content::shell
