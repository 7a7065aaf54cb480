/*
 * Gates and performs the moves between the menu and a level. Start, Restart and Next pass
 * DataRefused, then ChargeBrawn, and only then change tempLevelId or load; NextFree skips the
 * charge. They load through LoadLevel, which lets go of every freeze first, so the new scene does
 * not begin stopped.
 */
#include "game/levels/level_run.h"

#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "game/bridge/ad_show.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/game_freeze.h"
#include "game/shell/ui_manager.h"

namespace {
LevelRun::DataCheck& Check() {
    // Created on first use and never deleted, so the check stays usable during static start-up and
    // shutdown.
    static LevelRun::DataCheck* check = new LevelRun::DataCheck();
    return *check;
}
}  // namespace

void LevelRun::SetDataCheck(DataCheck check) { Check() = std::move(check); }

bool LevelRun::DataRefused() {
    // With no check set, the data counts as playable.
    if (!Check()) return false;
    std::string error = Check()();
    if (error.empty()) return false;
    TellRefused("level refused: " + error);
    if (lumo::SceneManager::ActiveSceneName() == "GameScene") Home();
    return true;
}

void LevelRun::TellRefused(const std::string& error) {
    lumo::Log::Error(error);
    AdShow::AdAlert("关卡数据有误，无法开始关卡", "The level's data is damaged; the level cannot start");
}

bool LevelRun::ChargeBrawn() {
    BrawnManager& bm = BrawnManager::Instance();
    if (bm.Brawns() <= 0) {
        UIManager::Instance().ShowPanel("BrawnPanel");
        return false;
    }
    // A balance of 1 is still enough and falls to 0; the next charge then opens the panel.
    bm.SetBrawns(bm.Brawns() - 1);
    return true;
}

int LevelRun::NextLevelId(int id) {
    // From 8 the next is 9; from 9, the last level, 10 is too high and gives 1.
    int next = id + 1;
    return next > BrawnManager::MaxLevel ? 1 : next;
}

void LevelRun::LoadLevel() {
    GameFreeze::ReleaseAll();
    lumo::SceneManager::LoadScene(kLevelScene);
}

bool LevelRun::Start(int levelId) {
    // The order matters: refused data ends the condition before ChargeBrawn runs, so no brawn is
    // spent on it.
    if (DataRefused() || !ChargeBrawn()) return false;
    BrawnManager::Instance().tempLevelId = levelId;
    LoadLevel();
    return true;
}

bool LevelRun::Restart() {
    if (DataRefused() || !ChargeBrawn()) return false;
    LoadLevel();
    AdShow::AdInGame();
    return true;
}

bool LevelRun::Next() {
    if (DataRefused() || !ChargeBrawn()) return false;
    BrawnManager& bm = BrawnManager::Instance();
    bm.tempLevelId = NextLevelId(bm.tempLevelId);
    LoadLevel();
    AdShow::AdInGame();
    return true;
}

bool LevelRun::NextFree() {
    if (DataRefused()) return false;
    BrawnManager& bm = BrawnManager::Instance();
    bm.tempLevelId = NextLevelId(bm.tempLevelId);
    LoadLevel();
    return true;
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
