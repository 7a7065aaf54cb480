#pragma once
// A button that offers a rewarded video at a period the channel sets (SetAutoVideoAd): shown
// when the channel says so, hidden while its video plays, and offered again CycleTime
// seconds of game time after the video's answer, as long as the period is positive.
#include <string>

#include "engine/core/core.h"
#include "engine/time/time.h"
#include "game/bridge/bridge_views.h"

class KAutomaticPollingAd : public lumo::Component, public AutoVideoAdView {
public:
    lumo::Ref<lumo::GameObject> button;
    int CycleTime = 0;  // seconds; 0 or less offers the video once

    void Start() override;
    // Shows or hides the button; time is the new period in whole seconds (a text that is
    // no number is logged and keeps the period).
    void OnChengeShow(bool _s, const std::string& time) override;
    void ShowReward();

private:
    lumo::Routine Cycle();
};
