#pragma once
// An objective message with an OK button, shown by the level's stop sequence (and the gun
// shop) while game time stands still. OK hides the message and tells the level controller
// to go on.
//
// The controller is the scene object named "GamePlay", found when the panel starts; the
// panel reaches it through the named message "okButtonClicked", which the controller
// registers, so the shell needs nothing of the level code. Over a scene without such an
// object (the gun shop) OK only hides the message.
#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

class MsgPanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Level; }
    static constexpr const char* kGameplayObject = "GamePlay";
    static constexpr const char* kOkMessage = "okButtonClicked";

    lumo::Ref<lumo::Text> message;   // set by the caller
    lumo::Ref<lumo::Button> okBtm;
    lumo::Selectable* DefaultFocus() const override { return okBtm.Get(); }
    lumo::Ref<lumo::GameObject> gameplay;  // the level controller's object, when there is one

    void Init() override;
    void ShowPanel() override;
    void OnOk();
};
