#pragma once
// The prize wheel's odds: one line per prize of the reward table with its chance. The
// chances come from odds (relative weights per prize, prize 1 first), which the layout
// sets to the wheel's draw; each line shows its weight's share of the total, in percent.
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

class ProbabilityPanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Menu; }

    lumo::Ref<lumo::Button> closeBtn;
    lumo::Selectable* CancelTarget() const override { return closeBtn.Get(); }
    std::vector<float> odds;                    // weight of prize i + 1
    std::vector<lumo::Ref<lumo::Text>> chances; // the line of prize i + 1

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    // "12.5%": weight's share of total, one decimal, trailing ".0" dropped; "0%" for none.
    static std::string ChanceText(float weight, float total);
};
