/*
 * Ties a freeze of game time to the panel's visibility: ShowPanel takes the hold and HidePanel
 * releases it. Resume therefore only asks UIManager to hide the panel, while Restart and GoHome go
 * through LevelRun unless the panel is already leaving.
 */
#include "game/shell/pause_panel.h"

#include "game/bridge/ad_show.h"
#include "game/levels/level_run.h"
#include "game/shell/bk_music.h"
#include "game/shell/game_freeze.h"
#include "game/shell/ui_manager.h"

void PausePanel::Init() {
    lumo::Ref<PausePanel> self(this);
    // The operation is passed as a pointer to member, so one lambda wires all three buttons. A
    // missing button is skipped, and the panel is looked up again at each click.
    auto bind = [self](lumo::Button* button, void (PausePanel::*op)()) {
        if (!button) return;
        button->onClick.AddListener([self, op] {
            if (PausePanel* p = self.Get()) (p->*op)();
            BKMusic::Instance()->PlaySound("Sounds/Button");
        });
    };
    bind(restartBtn.Get(), &PausePanel::Restart);
    bind(homeBtn.Get(), &PausePanel::GoHome);
    bind(resumeBtn.Get(), &PausePanel::Resume);
}

void PausePanel::ShowPanel() {
    BasePanel::ShowPanel();
    GameFreeze::Hold(FreezeHold::PausePanel);
    AdShow::AdPause();
}

void PausePanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    GameFreeze::Release(FreezeHold::PausePanel);
    AdShow::AdInGame();
}

void PausePanel::Restart() {
    if (!IsLeaving()) LevelRun::Restart();
}

void PausePanel::GoHome() {
    if (!IsLeaving()) LevelRun::Home();
}

void PausePanel::Resume() { UIManager::Instance().HidePanel<PausePanel>(); }
