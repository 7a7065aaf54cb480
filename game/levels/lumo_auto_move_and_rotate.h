#pragma once
// Moves and turns its object at a constant rate (units and degrees per second, on the
// object's own axes or the world's), on game time unless ignoreTimescale asks for real
// time.
#include "engine/core/core.h"

class Lumo_AutoMoveAndRotate : public lumo::Component {
public:
    enum class Space { Self, World };
    struct Vector3andSpace {
        lumo::Vec3 value;
        Space space = Space::Self;
    };

    Vector3andSpace moveUnitsPerSecond;
    Vector3andSpace rotateDegreesPerSecond;
    bool ignoreTimescale = false;
    float m_LastRealTime = 0;

    void Start() override;
    void Update() override;
};
