#pragma once
// The lights of one crossing: a small state machine driven by the traffic's shared clock.
//
// Two signal groups take turns: north-south (0) and east-west (1). The plan is
//   group 0 green, group 0 amber, all red, group 1 green, group 1 amber, all red
// and repeats; each crossing runs it shifted by its own offset, so neighbours can form a
// green wave. The clock is the only input, so every crossing's state follows from one
// number and a replay gives the same lights.
#include "game/levels/traffic/road_network.h"

namespace traffic {

enum class Signal { Green, Amber, Red };

class TrafficLight {
public:
    TrafficLight(int node, float offset, SignalTiming timing) : node_(node), offset_(offset), timing_(timing) {}

    // Moves to the phase the clock (seconds) asks for; true when the phase changed.
    bool Advance(double clock);
    Signal StateOf(int group) const;
    int Phase() const { return phase_; }
    int Node() const { return node_; }
    // Seconds until the given group next turns green (0 while it is green).
    float TimeToGreen(int group, double clock) const;

private:
    int PhaseAt(double clock, double* intoPhase = nullptr) const;
    int node_;
    float offset_;
    SignalTiming timing_;
    int phase_ = -1;
};

}  // namespace traffic
