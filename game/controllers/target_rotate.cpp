#include "game/controllers/target_rotate.h"

#include "engine/time/time.h"

void TargetRotate::Update() {
    lumo::Transform* pivot = target.Get();
    if (!pivot) {
        lumo::Log::Warning("Target not assigned!");
        return;
    }
    lumo::Transform* t = transform();
    lumo::Vec3 centre = pivot->Position();
    float angle = (clockwise ? 1.0f : -1.0f) * orbitSpeed * lumo::Time::DeltaTime();
    lumo::Quat turn = lumo::Quat::AngleAxis(angle, axis);
    // Round the centre, turning with it as a rigid arm would.
    lumo::Vec3 offset = turn * (t->Position() - centre);
    t->SetRotation(turn * t->Rotation());
    // An orbiter sitting on its target has no direction to be pushed along; it keeps its place.
    if (offset.SqrLength() > 1e-12f) offset = offset.Normalized() * orbitDistance;
    t->SetPosition(centre + offset);
    if (faceTarget) t->LookAt(centre);
}
