/*
 * Applies one frame's move and turn to the transform, scaled by the game or real time that has
 * passed.
 */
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
    lumo::Transform* t = transform();
    lumo::Vec3 move = moveUnitsPerSecond.value * dt;
    if (moveUnitsPerSecond.space == Space::Self) move = t->Rotation() * move;
    t->SetPosition(t->Position() + move);
    lumo::Quat turn = lumo::Quat::Euler(rotateDegreesPerSecond.value * dt);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    // At 90 degrees per second, a frame of 0.02 s turns it 1.8 degrees.
    if (rotateDegreesPerSecond.space == Space::Self) t->SetRotation(t->Rotation() * turn);
    else t->SetRotation(turn * t->Rotation());
}
