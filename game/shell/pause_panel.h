#pragma once
// The in-game pause: the only panel here that stops game time, from its show (time scale
// 0) to its hide (back to 1) or a scene-changing button. Its pop-in and fall-out run on
// real time, so it animates while the game stands still.
#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

class PausePanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Level; }
    lumo::Ref<lumo::Button> restartBtn;
    lumo::Ref<lumo::Button> homeBtn;
    lumo::Ref<lumo::Button> resumeBtn;
    // Back, from the pause, is back into the game.
    lumo::Selectable* CancelTarget() const override { return resumeBtn.Get(); }
    lumo::Selectable* DefaultFocus() const override { return resumeBtn.Get(); }

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    void Restart();
    void GoHome();
    // Hides the panel; the hide gives time back at once, before the fall-out ends.
    void Resume();
};
