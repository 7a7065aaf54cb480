#pragma once
// The channel-dependent row of a settings-like screen: privacy policy, more games, logout
// and the customer-service mail line, each shown only when the channel wants it.
#include "engine/ui/ui.h"

namespace lumo {
class Camera;
}

class AdShowView : public lumo::Component {
public:
    lumo::Ref<lumo::Camera> iconCamera;    // kept for the layouts; not read
    lumo::Ref<lumo::Button> policyButton;  // shown when ysclBtn
    lumo::Ref<lumo::Button> moreButton;    // shown when moreGames
    lumo::Ref<lumo::Button> resButton;     // shown when showLogout
    lumo::Ref<lumo::Text> emailText;       // shown when showMail

    void Start() override;

    void OnClickPolicyButton();
    void OnClickMoreButton();
};
