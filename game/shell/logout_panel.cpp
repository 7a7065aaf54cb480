/*
 * Wires the two answers of a dialog: no hides it through UIManager, while yes only calls
 * AdShow::AdLogout and does not hide the panel itself. Showing it calls AdCom, and hiding it calls
 * AdHome.
 */
#include "game/shell/logout_panel.h"

#include "game/bridge/ad_show.h"
#include "game/shell/bk_music.h"
#include "game/shell/ui_manager.h"

void LogoutPanel::Init() {
    lumo::Ref<LogoutPanel> self(this);
    if (noBtn) noBtn->onClick.AddListener([] {
        UIManager::Instance().HidePanel<LogoutPanel>();
        BKMusic::Instance()->PlaySound("Sounds/Button");
    });
    if (yesBtn) yesBtn->onClick.AddListener([self] {
        if (LogoutPanel* p = self.Get()) p->LogoutGame();
        BKMusic::Instance()->PlaySound("Sounds/Button");
    });
}

void LogoutPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void LogoutPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void LogoutPanel::LogoutGame() { AdShow::AdLogout(); }
