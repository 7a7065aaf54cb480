#include "game/levels/level_run.h"

#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "game/bridge/ad_show.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/game_freeze.h"
#include "game/shell/ui_manager.h"

bool LevelRun::ChargeBrawn() {
    BrawnManager& bm = BrawnManager::Instance();
    if (bm.Brawns() <= 0) {
        UIManager::Instance().ShowPanel("BrawnPanel");
        return false;
    }
    bm.SetBrawns(bm.Brawns() - 1);
    return true;
}

int LevelRun::NextLevelId(int id) {
    int next = id + 1;
    return next > BrawnManager::MaxLevel ? 1 : next;
}

void LevelRun::LoadLevel() {
    GameFreeze::ReleaseAll();
    lumo::SceneManager::LoadScene(kLevelScene);
}

bool LevelRun::Start(int levelId) {
    if (!ChargeBrawn()) return false;
    BrawnManager::Instance().tempLevelId = levelId;
    LoadLevel();
    return true;
}

bool LevelRun::Restart() {
    if (!ChargeBrawn()) return false;
    LoadLevel();
    AdShow::AdInGame();
    return true;
}

bool LevelRun::Next() {
    if (!ChargeBrawn()) return false;
    BrawnManager& bm = BrawnManager::Instance();
    bm.tempLevelId = NextLevelId(bm.tempLevelId);
    LoadLevel();
    AdShow::AdInGame();
    return true;
}

void LevelRun::NextFree() {
    BrawnManager& bm = BrawnManager::Instance();
    bm.tempLevelId = NextLevelId(bm.tempLevelId);
    LoadLevel();
}

void LevelRun::Home() {
    GameFreeze::ReleaseAll();
    lumo::SceneManager::LoadScene(kHomeScene);
    AdShow::AdHome();
}

void LevelRun::EnterLevel() {
    lumo::Prefs::SetInt(kCurrentLevelKey, BrawnManager::Instance().tempLevelId);
    lumo::Prefs::Save();
}
