#pragma once
// The "add to desktop" entry: visible only while the game has no desktop shortcut yet.
#include "game/bridge/ad_show_switch.h"

class AdShowDesktop : public AdShowSwitch {
public:
    void Start() override;
};
