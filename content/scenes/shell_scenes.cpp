#include "content/scenes/shell_scenes.h"

#include <string>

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
        // An Escape that a panel's back button took (the pause panel's resume) is not
        // another pause.
        if (lumo::Input::GetKeyDown(lumo::KeyCode::Escape) && lumo::Time::TimeScale() > 0 && !lumo::Navigation::CancelUsed())
            UIManager::Instance().ShowPanel("PausePanel");
    }
};

// The street the level's city stands on: ground, a row of houses, light and camera, so the
// level area is a place rather than a black screen.
void BuildLevelBackdrop(lumo::Transform* area) {
    using lumo::Color;
    lumo::GameObject* ground = lumo::CreatePrimitive(lumo::PrimitiveType::Plane, "Ground", area,
                                                     lumo::Material::Create(Color::Hex(0x6aa84f)));
    ground->transform()->SetLocalScale({20, 1, 20});
    lumo::GameObject* road = lumo::CreatePrimitive(lumo::PrimitiveType::Cube, "Road", area,
                                                   lumo::Material::Create(Color::Hex(0x4a4f57)));
    road->transform()->SetLocalPosition({0, 0.02f, 0});
    road->transform()->SetLocalScale({200, 0.04f, 10});
    const unsigned walls[] = {0xd9cbb0, 0xc9d6df, 0xe8c39e, 0xb8c5a6};
    for (int i = 0; i < 8; ++i) {
        lumo::BuildingStyle style;
        style.size = {8, 10.0f + float((i * 7) % 4) * 3.0f, 8};
        style.wall = Color::Hex(walls[i % 4]);
        lumo::GameObject* b = lumo::BuildBuilding("Building" + std::to_string(i), style, area);
        b->transform()->SetLocalPosition({-52.0f + float(i) * 14.0f, 0, 34});
    }
    lumo::GameObject* sun = lumo::GameObject::Create("Sun", area);
    sun->transform()->SetEulerAngles({50, -35, 0});
    sun->AddComponent<lumo::Light>()->intensity = 0.85f;
    lumo::RenderSettings::SetAmbientLight(Color(0.45f, 0.48f, 0.55f));
    lumo::GameObject* cam = lumo::GameObject::Create("LevelCamera", area);
    cam->SetTag("MainCamera");
    cam->AddComponent<lumo::Camera>();
    cam->transform()->SetPosition({0, 9, -24});
    cam->transform()->LookAt({0, 5, 20});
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
