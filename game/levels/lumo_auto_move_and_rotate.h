#pragma once
// A constant mover and rotator: each frame the object moves by moveUnitsPerSecond and
// turns by rotateDegreesPerSecond (per axis), in its own axes or the world's. On game time
// unless ignoreTimescale, when it runs on real time and keeps turning while the game is
// paused. The wash brushes spin with it, and it is disabled while the wash stands idle.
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
