#include "content/scenes/shell_scenes.h"

#include <string>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/shell/ui_manager.h"
#include "game/shell/scene_scripts.h"

namespace content::shell {

namespace {

// The game scene's level area. Until a level fills it, it lets tools and play-testing
// scripts raise the screens a level raises: the message "ShowPanel" with a panel name
// ("WinPanel", "LostPanel", "PausePanel", "MsgPanel") shows that panel.
class LevelArea : public lumo::Component {
public:
    void Awake() override {
        RegisterMessage("ShowPanel", [](const std::string& panel) {
            if (!UIManager::Instance().ShowPanel(panel)) lumo::Log::Warning("LevelArea: no panel " + panel);
        });
    }
    bool WantsUpdate() const override { return false; }
};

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
    lumo::SceneManager::Register("GameScene", -1, [] {
        auto* script = ScriptObject<GameScene>("GameScene");
        // The event system lives on the persistent canvas.
        script->gameEventSystem = lumo::EventSystem::Current();
        // Where the level content goes; the car-service level fills it.
        lumo::GameObject::Create("LevelArea")->AddComponent<LevelArea>();
    });
}

}  // namespace content::shell
