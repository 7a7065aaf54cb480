#pragma once
// Offers the channel's side card (entering the game from the distributor's sidebar). The
// main menu's sidebar entrance opens it where the channel has a side card.
#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

class SidebarPanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Menu; }

    lumo::Ref<lumo::Button> okBtm;
    lumo::Ref<lumo::Button> closeBtn;
    lumo::Selectable* CancelTarget() const override { return closeBtn.Get(); }
    lumo::Selectable* DefaultFocus() const override { return okBtm.Get(); }

    void Init() override;
    void ShowPanel() override;
};
