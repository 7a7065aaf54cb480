#pragma once
// The parking gauge every parking stop shares: a radial fill image shown while the car
// stands in the stop's zone. It grows once per physics step by its rate times the step's
// game time, so a gauge stands still while a dialog holds the time scale at 0 (no steps
// run) and fills in the same game time at any frame rate.
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/levels/level_result.h"

namespace parking_gauge {

constexpr float kParkingRate = 0.3f;      // fill per second: pick-up and drop-off, 10/3 s
constexpr float kDestinationRate = 0.25f;  // destination, 4 s

inline void Show(lumo::Image* gauge) {
    if (gauge) gauge->gameObject()->SetActive(true);
}

// Fill 0 and hidden.
inline void Reset(lumo::Image* gauge) {
    if (!gauge) return;
    gauge->SetFillAmount(0);
    gauge->gameObject()->SetActive(false);
}

// One physics step of filling, unless fired; true once the gauge is full and not fired.
// A decided level's gauges stand still: no stop hands over (or pays a fare) after it.
inline bool Step(lumo::Image* gauge, float rate, bool fired) {
    if (!gauge || fired || LevelResult::IsDecided()) return false;
    if (gauge->fillAmount < 1) gauge->SetFillAmount(gauge->fillAmount + rate * lumo::Time::FixedDeltaTime());
    return gauge->fillAmount >= 1;
}

// On the gauge: shows its track (the dark ring under the fill, a sibling drawn before it)
// while the gauge is shown.
class Track : public lumo::Component {
public:
    lumo::Ref<lumo::GameObject> track;
    void OnEnable() override {
        if (lumo::GameObject* t = track.Get()) t->SetActive(true);
    }
    void OnDisable() override {
        if (lumo::GameObject* t = track.Get()) t->SetActive(false);
    }
    bool WantsUpdate() const override { return false; }
};

}  // namespace parking_gauge
