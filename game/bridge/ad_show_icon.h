#pragma once
// An advertising icon that the channel may not want (showAdIcon).
#include "game/bridge/ad_show_switch.h"

class AdShowIcon : public AdShowSwitch {
public:
    void Start() override;
};
