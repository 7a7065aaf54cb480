#pragma once
// An entry the oppo channels do not allow (oppo, oppo_rpk, oppo_o_rpk); every other
// channel shows it.
#include "game/bridge/ad_show_switch.h"
#include "game/bridge/client_ide.h"

class AdShowTurn : public AdShowSwitch {
public:
    void Start() override;

    static bool HiddenUnder(Channel channel);
};
