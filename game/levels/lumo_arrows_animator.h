#pragma once
// Chevrons that light up one after another: chevron 0, then 0 and 1, ... up to all of
// them, 0.3 game seconds apart; then all go dark and it starts again from chevron 0.
// Each time its object is shown again it starts over (a hidden object's routines end).
#include <vector>

#include "engine/core/core.h"
#include "engine/time/time.h"

class Lumo_ArrowsAnimator : public lumo::Component {
public:
    static constexpr float kStep = 0.3f;  // game seconds per chevron

    std::vector<lumo::Ref<lumo::GameObject>> arrowList;  // in order

    // Starts the lighting again from chevron 0.
    void AnimateArrows();
    void Start() override;
    void OnEnable() override;

private:
    lumo::Routine Animate();
    void HideAll();
    bool started_ = false;
};
