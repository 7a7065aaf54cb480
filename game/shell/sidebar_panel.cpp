/*
 * Wires the sidebar notice: both buttons play the click sound and hide the panel, okBtm calls
 * AdShow::AdSideBar before that, and each show calls AdShow::AdInGame after the base class's own
 * show.
 */
#include "game/shell/sidebar_panel.h"

#include "game/bridge/ad_show.h"
#include "game/shell/bk_music.h"
#include "game/shell/ui_manager.h"

void SidebarPanel::Init() {
    if (okBtm) okBtm->onClick.AddListener([] {
        AdShow::AdSideBar();
        BKMusic::Instance()->PlaySound("Sounds/Button");
        UIManager::Instance().HidePanel<SidebarPanel>();
    });
    if (closeBtn) closeBtn->onClick.AddListener([] {
        BKMusic::Instance()->PlaySound("Sounds/Button");
        UIManager::Instance().HidePanel<SidebarPanel>();
    });
}

void SidebarPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdInGame();
}
