#pragma once
// Level failed: restart (one brawn) and home as on the win panel, and a rewarded video
// ("Next") that goes on to the next level without a brawn and without unlocking it. The
// video's control is bound to Next() on the layout.
#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

class LostPanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Level; }
    lumo::Selectable* DefaultFocus() const override { return restartBtn.Get(); }
    lumo::Ref<lumo::Button> restartBtn;
    lumo::Ref<lumo::Button> homeBtn;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    void Restart();
    void GoHome();
    void Next();
    // The video's answer: true loads the next level, false tells the player and stays.
    void OnNextVideo(bool success);
};
