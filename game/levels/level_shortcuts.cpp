#include "game/levels/level_shortcuts.h"

#include <string>

#include "engine/input/input.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/levels/lumo_gameplay.h"
#include "game/shell/pause_panel.h"
#include "game/shell/ui_manager.h"

void LevelShortcuts::Awake() {
    RegisterMessage("ShowPanel", [](const std::string& panel) {
        if (!UIManager::Instance().ShowPanel(panel)) lumo::Log::Warning("GamePlay: no panel " + panel);
    });
}

void LevelShortcuts::Update() {
    // A gamepad's Start pauses and, in the pause, resumes.
    if (lumo::Input::GetGamepadButtonDown(lumo::GamepadButton::Start)) {
        auto* pause = dynamic_cast<PausePanel*>(UIManager::Instance().Find("PausePanel"));
        lumo::GameObject* gp = lumo::GameObject::Find(Lumo_Gameplay::kObjectName);
        Lumo_Gameplay* gameplay = gp ? gp->GetComponent<Lumo_Gameplay>() : nullptr;
        if (pause && !pause->IsLeaving()) pause->Resume();
        else if (gameplay && gameplay->PuaseDailogue && gameplay->PuaseDailogue->ActiveSelf()) gameplay->ResumeButtonClicked();
        else if (lumo::Time::TimeScale() > 0) Lumo_Gameplay::RequestPause();
        return;
    }
    // An Escape that a screen's back button took (the pause panel's resume, the
    // tutorial's skip) is not another pause.
    if (lumo::Input::GetKeyDown(lumo::KeyCode::Escape) && lumo::Time::TimeScale() > 0 && !lumo::Navigation::CancelUsed())
        Lumo_Gameplay::RequestPause();
}
