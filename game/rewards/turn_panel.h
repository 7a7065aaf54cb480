#pragma once
// The prize wheel: one spin for drawPrice coins, or five spins after a rewarded video. A
// spin turns the wheel for 4 seconds (in-out cubic over the whole turn) and stops on the
// drawn prize, which is granted at once and shown in the tips panel; the draw and close
// buttons stay locked from the start of a spin until the player confirms its result.
//
// Wheel geometry: eight slots of 45 degrees; slot n (prize n) comes to rest under the
// pointer when the wheel's z angle is 45 × (n − 1), whatever angle the spin started from.
// The draw is uniform over prizes 1..7: prize 8 is on the wheel but never drawn.
#include <string>

#include "engine/time/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

class TurnPanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Menu; }
    static constexpr float kSpinSeconds = 4.0f;
    static constexpr int kVideoSpins = 5;

    lumo::Ref<lumo::Transform> turnTable;  // the wheel graphic that rotates
    lumo::Ref<lumo::Button> adDrawBtn;
    lumo::Ref<lumo::Button> coinDrawBtn;
    lumo::Ref<lumo::Button> probabilityBtn;
    lumo::Ref<lumo::Button> closeBtn;
    lumo::Selectable* CancelTarget() const override { return closeBtn.Get(); }
    lumo::Selectable* DefaultFocus() const override { return coinDrawBtn.Get(); }
    lumo::Ref<lumo::Text> price;
    int drawPrice = 500;
    lumo::Tween sequence;      // the running spin
    int dwId = 0;              // prize of the current spin
    bool Drawflag = false;     // the player has confirmed the current result
    bool isFiveDraw = false;   // the spins come from a video

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    // One spin for drawPrice coins; too few coins open the coin panel instead.
    void PlayTurn();
    // Five spins after a rewarded video "Draws".
    void AdPlayTurn();
    // Draws the prize and starts the spin.
    void PlayDraw();
    lumo::Routine PlayFiveDraw();
    void OnTurnUpdate();
    void OnTurnFinished();

    // The z rotation (degrees, negative = clockwise) a spin adds to a wheel standing at
    // startZ so it makes extraTurns + 1 full turns and rests at 45 × (prize − 1).
    static float SpinAngle(int extraTurns, int prize, float startZ);
    // The wheel's rest angle for a prize, in 0..360.
    static float RestAngle(int prize);

private:
    void SetDrawButtons(bool interactable);
    void OnConfirm();
};
