#pragma once
// The driving controls a stop takes away while the passenger walks to the car (and the
// sequence when the level is done): on the controls' object, hidden, the level's cars take
// no driver input and hold themselves on the brakes; shown again, the driver has them back.
#include <vector>

#include "engine/core/core.h"

class ControlsHold : public lumo::Component {
public:
    std::vector<lumo::Ref<lumo::GameObject>> cars;
    void OnEnable() override { SetControl(true); }
    void OnDisable() override { SetControl(false); }
    bool WantsUpdate() const override { return false; }

private:
    void SetControl(bool on);
};
