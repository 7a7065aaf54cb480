#pragma once
// Level complete. Its show unlocks the next level when the level just won was the highest
// unlocked one; next and restart cost a brawn each and go through "LoadScene", home goes
// through "LoadHomeScene". Every scene-changing button puts the time scale back to 1 first,
// so a stopped game never leaks into the next scene.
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

    // Spends one brawn and returns true; with none left opens the brawn panel instead and
    // returns false (the caller then stays where it is).
    static bool ChargeBrawn();
    // The level after id; past the last level it wraps to 1.
    static int NextLevelId(int id);
    // The restart and home steps the result and pause panels share.
    static void RestartLevel();
    static void LoadHome();
};
