#pragma once
// The pick-up camera's fade from black, on a full-screen image: shown, it starts opaque and
// clears in kFadeSeconds of real time, so it also clears under a stopped clock.
#include "engine/core/core.h"

class FadeOverlay : public lumo::Component {
public:
    static constexpr float kFadeSeconds = 0.6f;
    void OnEnable() override { SetAlpha(1); }
    void Update() override;

private:
    void SetAlpha(float a);
};
