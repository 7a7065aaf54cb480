/*
 * Start puts the shell into its level state and lifts any freeze; Update then handles at most one
 * action a frame, Back winning over the grid switch.
 */
#include "game/controllers/on_foot_scene.h"

#include "engine/input/input.h"
#include "engine/time/time.h"
#include "game/shell/game_freeze.h"
#include "game/shell/ui_manager.h"

void OnFootScene::Start() {
    UIManager::Instance().EnterScene(UIManager::SceneKind::Level);
    GameFreeze::ReleaseAll();
}

void OnFootScene::Update() {
    using lumo::Input;
    if (Input::GetKeyDown(lumo::KeyCode::Escape) || Input::GetGamepadButtonDown(lumo::GamepadButton::B)) Back();
    else if (Input::GetKeyDown(lumo::KeyCode::G)) ToggleGrid();
}

void OnFootScene::Back() {
    GameFreeze::ReleaseAll();
    lumo::SceneManager::LoadScene(kMenuScene);
}

void OnFootScene::ToggleGrid() {
    // An unset gridDraw makes the switch do nothing.
    if (GridDebugDraw* draw = gridDraw.Get()) draw->SetEnabled(!draw->Enabled());
}
