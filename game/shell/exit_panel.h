#pragma once
// The quit confirmation. Whether it shows at all is the channel's choice (showExit): its
// ShowPanel asks, and either pops the dialog in or leaves at once through the channel's
// own exit. The settings panel creates it hidden, so nothing shows before the answer, and
// without an answer nothing happens.
#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

class ExitPanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Menu; }

    lumo::Ref<lumo::Button> noBtn;
    lumo::Ref<lumo::Button> yesBtn;
    // Keys and gamepads start on the answer that keeps the player in the game.
    lumo::Selectable* CancelTarget() const override { return noBtn.Get(); }
    lumo::Selectable* DefaultFocus() const override { return noBtn.Get(); }

    void Init() override;
    void ShowPanel() override;
    // Hides the dialog, then quits through the channel.
    void ExitGame();
};
