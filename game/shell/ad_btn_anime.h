#pragma once
// Idle wobble of an ad button: an endless rotation to 20 degrees about z and back, on
// real time.
#include "engine/core/core.h"
#include "engine/tween/tween.h"

class AdBtnAnime : public lumo::Component {
public:
    float fadeTime = 1.0f;  // seconds of one wobble half-cycle

    void Start() override;
    void OnDestroy() override;

private:
    lumo::Tween sequence_;
};
