#pragma once
// Level complete. Its show unlocks the next level when the level just won was the highest
// unlocked one; next, restart and home are the level run's steps (game/levels/level_run.h):
// a brawn each for next and restart, the time scale back to 1 before every scene change.
#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

class WinPanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Level; }
    lumo::Selectable* DefaultFocus() const override { return nextBtn.Get(); }
    lumo::Ref<lumo::Button> nextBtn;
    lumo::Ref<lumo::Button> restartBtn;
    lumo::Ref<lumo::Button> homeBtn;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    void Next();
    void Restart();
    void GoHome();
};
