#pragma once
// The sidebar card entry, for channels that have one (showSideCard).
#include "game/bridge/ad_show_switch.h"

class AdShowSideBar : public AdShowSwitch {
public:
    void Start() override;
};
