#pragma once
// engine/physics: CharacterController, the capsule mover.
#include <cstdint>

#include "engine/core/core.h"
#include "engine/physics/collider.h"

namespace lumo {

enum CollisionFlags : uint32_t {
    kCollisionNone = 0,
    kCollisionSides = 1,
    kCollisionAbove = 2,
    kCollisionBelow = 4,
};

// An upright capsule moved only by Move(): it slides along walls, climbs slopes up to
// SlopeLimit and steps over ledges up to StepOffset, and keeps SkinWidth of air between
// itself and everything it touches. It does not fall by itself: add gravity to the
// displacement. It is solid to dynamic bodies and it enters trigger volumes; it is not
// pushed by anything. Rotation of the object does not tilt the capsule.
class CharacterController : public Collider {
public:
    CharacterController() : Collider(Kind::Character) {}

    float Height() const { return height_; }  // total height, caps included
    void SetHeight(float h);
    float Radius() const { return radius_; }
    void SetRadius(float r);
    float SkinWidth() const { return skinWidth_; }
    void SetSkinWidth(float w);
    float SlopeLimit() const { return slopeLimit_; }  // degrees
    void SetSlopeLimit(float degrees);
    float StepOffset() const { return stepOffset_; }
    void SetStepOffset(float offset);
    // Moves shorter than this are ignored.
    float MinMoveDistance() const { return minMoveDistance_; }
    void SetMinMoveDistance(float d);

    // Moves by a world displacement now; returns what was touched on the way.
    uint32_t Move(Vec3 displacement);
    // Touched the ground during the last Move.
    bool IsGrounded() const { return (flags_ & kCollisionBelow) != 0; }
    uint32_t Flags() const { return flags_; }

private:
    friend struct physics_detail::World;
    float height_ = 2.0f;
    float radius_ = 0.5f;
    float skinWidth_ = 0.08f;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float minMoveDistance_ = 0.001f;
    uint32_t flags_ = kCollisionNone;
};

}  // namespace lumo
