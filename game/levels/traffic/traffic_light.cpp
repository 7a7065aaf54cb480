/*
 * Maps the shared clock to one of six phases; colours come from the phase Advance last stored,
 * while TimeToGreen works from the clock it is given.
 */
#include "game/levels/traffic/traffic_light.h"

#include <cmath>

namespace traffic {

int TrafficLight::PhaseAt(double clock, double* intoPhase) const {
    const double lengths[6] = {timing_.green, timing_.amber, timing_.allRed, timing_.green, timing_.amber, timing_.allRed};
    double cycle = timing_.Cycle();
    if (cycle <= 0) return 0;
    double t = std::fmod(clock + double(offset_), cycle);
    // fmod keeps the sign of a negative clock: with the default 33 s cycle, -1 becomes 32, in the
    // last all-red.
    if (t < 0) t += cycle;
    for (int p = 0; p < 6; ++p) {
        if (t < lengths[p]) {
            if (intoPhase) *intoPhase = t;
            return p;
        }
        t -= lengths[p];
    }
    if (intoPhase) *intoPhase = 0;
    return 5;
}

bool TrafficLight::Advance(double clock) {
    int p = PhaseAt(clock);
    if (p == phase_) return false;
    phase_ = p;
    return true;
}

// Before the first Advance the phase is -1, so both groups show red.
Signal TrafficLight::StateOf(int group) const {
    int base = group == 0 ? 0 : 3;
    if (phase_ == base) return Signal::Green;
    if (phase_ == base + 1) return Signal::Amber;
    return Signal::Red;
}

float TrafficLight::TimeToGreen(int group, double clock) const {
    double into = 0;
    int p = PhaseAt(clock, &into);
    int target = group == 0 ? 0 : 3;
    if (p == target) return 0;
    const double lengths[6] = {timing_.green, timing_.amber, timing_.allRed, timing_.green, timing_.amber, timing_.allRed};
    // With default timing, 5 s into group 0's green, group 1 waits 7 + 3 + 1.5 = 11.5 s.
    double wait = lengths[p] - into;
    for (int q = (p + 1) % 6; q != target; q = (q + 1) % 6) wait += lengths[q];
    return float(wait);
}

}  // namespace traffic
