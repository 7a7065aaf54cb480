#pragma once
// The road network as the traffic sees it: crossings (nodes) joined by two-way roads. The
// city builder fills it from the city's road data; tests build small ones by hand.
//
// Plan coordinates: x east, z north, metres. Traffic drives on the right.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace traffic {

struct RoadNode {
    std::string name;
    lumo::Vec2 pos;             // x, z
    bool signal = false;        // traffic lights at this crossing
    float signalOffset = 0;     // seconds added to the shared clock, for green waves
};

struct Road {
    std::string name;
    int from = 0, to = 0;       // node indices
    int lanes = 1;              // lanes in each direction
    float laneWidth = 3.5f;
    float speed = 11;           // metres per second, on the straight
};

struct RoadNetwork {
    std::vector<RoadNode> nodes;
    std::vector<Road> roads;
    // Clear space between a crossing's kerb line and its stop lines (crosswalks).
    float crossingMargin = 3.0f;
};

// Timing of every traffic light, in seconds; both directions get the same green.
struct SignalTiming {
    float green = 12;
    float amber = 3;
    float allRed = 1.5f;
    float Cycle() const { return 2 * (green + amber + allRed); }
};

}  // namespace traffic
