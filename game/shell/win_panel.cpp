/*
 * Runs the level-complete panel: showing it plays the win sound and may unlock a level, and its
 * buttons pass on to LevelRun unless the panel is already leaving.
 */
#include "game/shell/ui_manager.h"
#include "game/shell/win_panel.h"

#include "engine/core/core.h"
#include "game/bridge/ad_show.h"
#include "game/levels/level_run.h"
#include "game/shell/bk_music.h"
#include "game/shell/brawn_manager.h"

namespace {
void Click() { BKMusic::Instance()->PlaySound("Sounds/Button"); }
}  // namespace

void WinPanel::Init() {
    // A click that outlives the panel finds a null Ref and only plays the sound.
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
    // With Levels() at 5, winning level 5 calls NextLevel, while replaying level 3 does not.
    if (bm.tempLevelId >= bm.Levels()) bm.NextLevel();
    AdShow::AdWin();
}

void WinPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdInGame();
}

void WinPanel::Next() {
    // A second click during the fall-out must not start another step.
    if (!IsLeaving()) LevelRun::Next();
}

void WinPanel::Restart() {
    if (!IsLeaving()) LevelRun::Restart();
}

void WinPanel::GoHome() {
    if (!IsLeaving()) LevelRun::Home();
}
