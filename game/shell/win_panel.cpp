/*
 * Drives the level-complete screen: its buttons lead to the static steps that charge a brawn,
 * reset the time scale and load a scene. Showing the panel also unlocks progress. The instance
 * methods add an IsLeaving check in front of the shared steps, so a press during the panel's exit
 * neither charges nor loads.
 */
#include "game/shell/ui_manager.h"
#include "game/shell/win_panel.h"

#include "engine/core/core.h"
#include "engine/time/time.h"
#include "game/bridge/ad_show.h"
#include "game/shell/bk_music.h"
#include "game/shell/brawn_manager.h"

namespace {
void Click() { BKMusic::Instance()->PlaySound("Sounds/Button"); }
}  // namespace

bool WinPanel::ChargeBrawn() {
    BrawnManager& bm = BrawnManager::Instance();
    if (bm.Brawns() <= 0) {
        UIManager::Instance().ShowPanel("BrawnPanel");
        return false;
    }
    bm.SetBrawns(bm.Brawns() - 1);
    return true;
}

// Ids run from 1 to MaxLevel: MaxLevel - 1 gives MaxLevel, and MaxLevel gives 1.
int WinPanel::NextLevelId(int id) {
    int next = id + 1;
    return next > BrawnManager::MaxLevel ? 1 : next;
}

void WinPanel::RestartLevel() {
    lumo::Time::SetTimeScale(1);
    if (!ChargeBrawn()) return;
    lumo::SceneManager::LoadScene("LoadScene");
    AdShow::AdInGame();
}

void WinPanel::LoadHome() {
    lumo::Time::SetTimeScale(1);
    lumo::SceneManager::LoadScene("LoadHomeScene");
    AdShow::AdHome();
}

void WinPanel::Init() {
    // The listeners hold a handle, not this, so a click after the panel is gone only plays the
    // sound.
    lumo::Ref<WinPanel> self(this);
    if (nextBtn) nextBtn->onClick.AddListener([self] {
        if (WinPanel* p = self.Get()) p->Next();
        Click();
    });
    if (restartBtn) restartBtn->onClick.AddListener([self] {
        if (WinPanel* p = self.Get()) p->Restart();
        Click();
    });
    if (homeBtn) homeBtn->onClick.AddListener([self] {
        if (WinPanel* p = self.Get()) p->GoHome();
        Click();
    });
}

void WinPanel::ShowPanel() {
    BasePanel::ShowPanel();
    BKMusic::Instance()->PlaySound("Sounds/Win");
    BrawnManager& bm = BrawnManager::Instance();
    // With Levels() at 5, winning level 3 again changes nothing, while winning level 5 calls
    // NextLevel.
    if (bm.tempLevelId >= bm.Levels()) bm.NextLevel();
    AdShow::AdWin();
}

void WinPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdInGame();
}

void WinPanel::Next() {
    if (IsLeaving()) return;
    lumo::Time::SetTimeScale(1);
    // Charging comes before tempLevelId moves, so a refused charge leaves the current level
    // selected.
    if (!ChargeBrawn()) return;
    BrawnManager& bm = BrawnManager::Instance();
    bm.tempLevelId = NextLevelId(bm.tempLevelId);
    lumo::SceneManager::LoadScene("LoadScene");
    AdShow::AdInGame();
}

void WinPanel::Restart() {
    if (!IsLeaving()) RestartLevel();
}

void WinPanel::GoHome() {
    if (!IsLeaving()) LoadHome();
}
