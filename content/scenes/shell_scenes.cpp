/*
 * Hands the scene manager one builder per shell scene; each makes a single object that carries the
 * scene's script.
 */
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

void RegisterFlowScenes(std::function<void(MenuScene&)> dressMenu) {
    lumo::SceneManager::Register(kStartSceneName, kStartSceneIndex, [] { ScriptObject<StartScene>("StartScene"); });
    // The builder keeps its own copy of dressMenu, so the caller's may go; an empty one leaves the
    // menu with its script alone.
    lumo::SceneManager::Register("MenuScene", -1, [dressMenu] {
        MenuScene* script = ScriptObject<MenuScene>("MenuScene");
        if (dressMenu) dressMenu(*script);
    });
    lumo::SceneManager::Register("LoadScene", -1, [] { ScriptObject<LoadScene>("LoadScene"); });
    lumo::SceneManager::Register("LoadHomeScene", -1, [] { ScriptObject<LoadHomeScene>("LoadHomeScene"); });
}

}  // namespace content::shell
