#pragma once
// A passenger's walk to the car: once the car has parked (Isparked) the passenger walks
// towards its first target at speed (world units per game second), facing its target at
// the pick-up location's index. isMoving holds the walk while set.
#include <vector>

#include "engine/core/core.h"

class Lumo_MoveTowardsTarget : public lumo::Component {
public:
    std::vector<lumo::Ref<lumo::Transform>> target;
    float speed = 3;
    bool Isparked = false;
    bool isMoving = false;
    int currentLevel = 0;
    int rand = 0;  // the pick-up location, read when the walker starts

    void Start() override;
    void Update() override;
};
