/*
 * Starts each shell scene by telling UIManager what kind of scene it is, where that matters, and
 * then showing its first panel. The two loading scenes share RunLoading and differ only in the
 * action they pass, which loads the next scene when the bar is full.
 */
#include "game/shell/scene_scripts.h"

#include "game/bridge/client_ide_system.h"
#include "game/shell/bk_music.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/game_freeze.h"
#include "game/shell/load_panel.h"
#include "game/shell/main_panel.h"
#include "game/shell/ui_manager.h"

void loading::Start() {
    lumo::SceneManager::LoadScene(kStartScreenIndex);
    ClientIdeSystem::Control(ClientIde::Native, "102");
}

void StartScene::Start() {
    GameFreeze::ReleaseAll();
    UIManager::Instance().EnterScene(UIManager::SceneKind::Loading);
    BKMusic::Instance()->PlayMusic("Sounds/Gameplay");
    UIManager::Instance().ShowPanel<StartPanel>();
}

void MenuScene::Start() {
    GameFreeze::ReleaseAll();
    UIManager::Instance().EnterScene(UIManager::SceneKind::Menu);
    UIManager::Instance().ShowPanel<MainPanel>();
}

void LoadScene::RunLoading(std::function<void()> action) {
    GameFreeze::ReleaseAll();
    UIManager& ui = UIManager::Instance();
    ui.EnterScene(UIManager::SceneKind::Loading);
    // Showing comes before GoMain, because ShowPanel resets the bar that GoMain then sets going.
    ui.ShowPanel<LoadPanel>();
    if (LoadPanel* panel = ui.GetPanel<LoadPanel>()) panel->GoMain(std::move(action));
}

void LoadScene::Start() {
    RunLoading([] {
        // tempLevelId is read when the bar has finished, not when the scene starts, so the log
        // gives the value held just before "GameScene" is loaded.
        lumo::Log::Info("关卡:" + std::to_string(BrawnManager::Instance().tempLevelId));
        lumo::SceneManager::LoadScene("GameScene");
    });
}

void LoadHomeScene::Start() {
    LoadScene::RunLoading([] { lumo::SceneManager::LoadScene("MenuScene"); });
}

void GameScene::Start() {
    UIManager::Instance().EnterScene(UIManager::SceneKind::Level);
    Invoke([] { ClientIdeSystem::Control(ClientIde::ReqOperate, "2"); }, kOperateDelay);
}

void FDScene::Start() { UIManager::Instance().ShowPanel("FDPanel"); }

void FDYScene::Start() { UIManager::Instance().ShowPanel("FDYPanel"); }
