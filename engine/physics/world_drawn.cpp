// Drawn poses: between the physics steps (1/50 s) and the drawn frames (any rate) a moving
// body is drawn where it stood the share of a step past its last state but one, so motion
// is smooth at any frame rate. It is drawn a step behind the simulation, which no player
// sees; drawing ahead would guess.
#include <algorithm>

#include "engine/physics/world.h"

namespace lumo {

void Rigidbody::AddDrawnFollower(Transform* follower) {
    if (!follower) return;
    for (const Ref<Transform>& f : drawnFollowers_)
        if (f.Get() == follower) return;
    drawnFollowers_.emplace_back(follower);
}

void Rigidbody::RemoveDrawnFollower(Transform* follower) {
    drawnFollowers_.erase(std::remove_if(drawnFollowers_.begin(), drawnFollowers_.end(),
                                         [follower](const Ref<Transform>& f) { return !f || f.Get() == follower; }),
                          drawnFollowers_.end());
}

namespace physics_detail {

void World::BeginDrawnPoses(float share) {
    drawn.clear();
    for (BodyState* b : bodies) {
        if (!b->inWorld || b->before == b->written) continue;
        Rigidbody* rb = b->owner;
        Transform* tr = rb->transform();
        // Moved by the game since the step (a teleport): drawn where it is.
        if (tr->ChangedSince(b->syncedAt)) continue;
        Vec3 at = Vec3::Lerp(b->before.p, b->written.p, share);
        Quat turn = Quat::Slerp(b->before.r, b->written.r, share);
        drawn.push_back({tr, b, tr->LocalPosition(), tr->LocalRotation()});
        tr->SetPosition(at);
        tr->SetRotation(turn);
        Vec3 shift = at - b->written.p;
        for (const Ref<Transform>& f : rb->drawnFollowers_)
            if (Transform* ft = f.Get()) {
                drawn.push_back({ft, nullptr, ft->LocalPosition(), ft->LocalRotation()});
                ft->SetPosition(ft->Position() + shift);
            }
    }
}

void World::EndDrawnPoses() {
    for (size_t i = drawn.size(); i-- > 0;) {
        const DrawnPose& d = drawn[i];
        d.transform->RestoreLocalPose(d.localPosition, d.localRotation);
    }
    // Back exactly where the last step left them: the next step has nothing to read back.
    for (const DrawnPose& d : drawn)
        if (d.body) d.body->syncedAt = Transform::LatestChangeStamp();
    drawn.clear();
}

}  // namespace physics_detail
}  // namespace lumo
