#pragma once
// The in-game HUD: six touch buttons (pause, steer left and right, accelerate, brake,
// handbrake), the countdown text, and the four driving values the player's car copies each
// frame through DriverInput(). The pedals also change the linear drag of the car's body
// (the pick-up point's currentVehicle): 0.05 while accelerating, 3 after accelerate or
// brake is let go, 10 under the handbrake. Keys W, S, J, A and D give the same inputs (R is
// the brake button itself, so a keyboard reverses as the button does), and
// so does a gamepad (game/input/gamepad_driving.h): its pedals and handbrake as the HUD's
// buttons, its steering analogue.
//
// Steering has no count of held buttons: the last press or release wins, so releasing
// right while left is held straightens the wheels. The brake button keeps the low drag
// while braking and sets 3 on release; the S key sets 10 while braking and 0.05 on release.
// R acts as the brake button.
//
// Shown at once, without the fade-in; hidden at once, the fade-out then destroys it.
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/input/gamepad_driving.h"
#include "game/input/touch_button.h"
#include "game/levels/lumo_pick_civilian_point.h"
#include "game/shell/base_panel.h"

class GamePanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Level; }
    // The driving controls answer their own keys and pad controls; the HUD never takes the
    // menus' focus, so a dialog of the level under it still gets the arrows and Return.
    bool AcceptsFocus() const override { return false; }

    static constexpr float kDriveDrag = 0.05f;
    static constexpr float kCoastDrag = 3.0f;
    static constexpr float kHandbrakeDrag = 10.0f;

    lumo::Ref<TouchButton> pauseBtn;
    lumo::Ref<TouchButton> leftBtn;
    lumo::Ref<TouchButton> rightBtn;
    lumo::Ref<TouchButton> accelBtn;
    lumo::Ref<TouchButton> barkeBtn;
    lumo::Ref<TouchButton> handBarkeBtn;
    lumo::Ref<lumo::Text> timeText;
    float gasInput = 0;
    float brakeInput = 0;
    float steerInput = 0;      // -1 left, 0, +1 right
    float handbrakeInput = 0;
    lumo::Ref<Lumo_Pick_Civilian_Point> controllerV3;  // found in Init

    // The name of the pick-up point the HUD binds to for a selected level.
    static std::string PickPointName(int tempLevelId);
    // The car's driver-input hook: the four values of the panel manager's GamePanel,
    // copied unchanged (the panel is created hidden when absent, so they read 0).
    static lumo::VehicleInput DriverInput();

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    void Update() override;  // the keyboard step, then the gamepad's

private:
    void SetDrag(float drag);
    void Press(float& input, float value, float drag);
    void GamepadStep();
    // Only changes of the pad's state act, so a key or a button pressed since keeps its
    // value until the pad moves again (the last event wins, as between keys and buttons).
    GamepadDriving pad_;
};
