#pragma once
// The logout confirmation: yes sends the account logout to the channel.
#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

class LogoutPanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Menu; }

    lumo::Ref<lumo::Button> noBtn;
    lumo::Ref<lumo::Button> yesBtn;
    // Keys and gamepads start on the answer that keeps the player logged in.
    lumo::Selectable* CancelTarget() const override { return noBtn.Get(); }
    lumo::Selectable* DefaultFocus() const override { return noBtn.Get(); }

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    void LogoutGame();
};
