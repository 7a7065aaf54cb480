#include "content/scenes/shell_scenes.h"

#include <string>

#include "content/city/city_builder.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/shell/ui_manager.h"
#include "game/shell/scene_scripts.h"

namespace content::shell {

namespace {

// The game scene's level area. Until a level fills it, it lets tools and play-testing
// scripts raise the screens a level raises: the message "ShowPanel" with a panel name
// ("WinPanel", "LostPanel", "PausePanel", "MsgPanel") shows that panel. On the desktop,
// Escape opens the pause panel, so a player always has the way home.
class LevelArea : public lumo::Component {
public:
    void Awake() override {
        RegisterMessage("ShowPanel", [](const std::string& panel) {
            if (!UIManager::Instance().ShowPanel(panel)) lumo::Log::Warning("LevelArea: no panel " + panel);
        });
    }
    void Update() override {
        if (lumo::Input::GetKeyDown(lumo::KeyCode::Escape) && lumo::Time::TimeScale() > 0)
            UIManager::Instance().ShowPanel("PausePanel");
    }
};

// The level's city (content/city), with its light, traffic and a camera over the street
// where the car starts. A city whose data is refused is not built at all: the player goes
// back to the menu instead of into half a city.
void BuildLevelBackdrop(lumo::Transform* area) {
    lumo::GameObject* city = content::city::BuildCity(area);
    if (!city) {
        lumo::SceneManager::LoadScene("MenuScene");
        return;
    }
    lumo::Transform* start = city->transform()->Find("Places/PlayerStart");
    lumo::GameObject* cam = lumo::GameObject::Create("LevelCamera", area);
    cam->SetTag("MainCamera");
    cam->AddComponent<lumo::Camera>()->farClipPlane = 700;
    cam->transform()->SetPosition(start->TransformPoint({-2, 6, -14}));
    cam->transform()->LookAt(start->TransformPoint({0, 2, 25}));
}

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
        lumo::GameObject* area = lumo::GameObject::Create("LevelArea");
        area->AddComponent<LevelArea>();
        BuildLevelBackdrop(area->transform());
    });
}

}  // namespace content::shell
