/*
 * Wires the quit dialog's two buttons and lets the answer to AdQuitFrom choose between popping the
 * dialog in and quitting. Callbacks that use the panel hold it through a Ref and check that it
 * still exists.
 */
#include "game/shell/exit_panel.h"

#include "game/bridge/ad_show.h"
#include "game/shell/bk_music.h"
#include "game/shell/ui_manager.h"

void ExitPanel::Init() {
    lumo::Ref<ExitPanel> self(this);
    if (noBtn) noBtn->onClick.AddListener([] {
        UIManager::Instance().HidePanel<ExitPanel>();
        BKMusic::Instance()->PlaySound("Sounds/Button");
    });
    if (yesBtn) yesBtn->onClick.AddListener([self] {
        if (ExitPanel* p = self.Get()) p->ExitGame();
        BKMusic::Instance()->PlaySound("Sounds/Button");
    });
}

void ExitPanel::ShowPanel() {
    lumo::Ref<ExitPanel> self(this);
    // The panel may be gone by the time the channel answers; quitting still goes ahead.
    AdShow::AdQuitFrom(
        [self] {
            AdShow::AdCom();
            // The qualified call runs the base pop-in; a plain ShowPanel would dispatch to this
            // override and ask the channel again.
            if (ExitPanel* p = self.Get()) p->BasePanel::ShowPanel();
        },
        [self] {
            if (ExitPanel* p = self.Get()) p->ExitGame();
            else AdShow::AdQuit();
        });
}

void ExitPanel::ExitGame() {
    UIManager::Instance().HidePanel<ExitPanel>();
    AdShow::AdQuit();
}
