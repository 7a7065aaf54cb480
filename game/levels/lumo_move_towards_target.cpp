/*
 * Moves the object in a straight line to its first target, one frame-sized step at a time, once
 * another component sets Isparked. The index read at start only selects which target it faces on
 * the way.
 */
#include "game/levels/lumo_move_towards_target.h"

#include "engine/prefs/prefs.h"
#include "engine/time/time.h"

void Lumo_MoveTowardsTarget::Start() { rand = lumo::Prefs::GetInt("RandomIntforPickandDrop", 0); }

void Lumo_MoveTowardsTarget::Update() {
    if (!Isparked || isMoving) return;
    if (target.empty() || rand < 0 || rand >= int(target.size())) {
        lumo::Log::Error(gameObject()->name() + ": no walk target " + std::to_string(rand) + " of " +
                         std::to_string(target.size()));
        Isparked = false;  // one error line, not one per frame
        return;
    }
    lumo::Transform* to = target.front().Get();
    lumo::Transform* face = target[size_t(rand)].Get();
    if (!to || !face) return;
    lumo::Transform* t = transform();
    lumo::Vec3 here = t->Position(), there = to->Position();
    lumo::Vec3 step = there - here;
    float left = step.Length(), most = speed * lumo::Time::DeltaTime();
    // The last step lands exactly on the target: at speed 3 and a 0.02 s frame, most is 0.06, so
    // anything nearer snaps.
    t->SetPosition(left <= most || left <= 1e-6f ? there : here + step * (most / left));
    if (lumo::Vec3::Distance(face->Position(), t->Position()) > 1e-4f) t->LookAt(face->Position());
}
