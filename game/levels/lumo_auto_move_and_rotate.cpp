#include "game/levels/lumo_auto_move_and_rotate.h"

#include "engine/time/time.h"

void Lumo_AutoMoveAndRotate::Start() { m_LastRealTime = float(lumo::Time::RealtimeSinceStartup()); }

void Lumo_AutoMoveAndRotate::Update() {
    float dt = lumo::Time::DeltaTime();
    if (ignoreTimescale) {
        float now = float(lumo::Time::RealtimeSinceStartup());
        dt = now - m_LastRealTime;
        m_LastRealTime = now;
    }
    transform()->Translate(moveUnitsPerSecond.value * dt, moveUnitsPerSecond.space == Space::World);
    transform()->Rotate(rotateDegreesPerSecond.value * dt, rotateDegreesPerSecond.space == Space::World);
}
