#pragma once
// engine/physics: Collider and its shapes (box, sphere, capsule, mesh).
#include <cstdint>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/collision.h"

namespace lumo {

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger takes part in no contact; it reports enter, stay and exit instead.
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape from the object's origin, in the object's local space.
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    // Contact material. Bullet multiplies the two frictions of a contact.
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The enabled Rigidbody this collider moves with, or null for static geometry.
    Rigidbody* AttachedRigidbody() const;
    // Axis-aligned world bounds of the shape; zero size while the collider is disabled.
    void GetBounds(Vec3* min, Vec3* max) const;

    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

protected:
    enum class Kind { Box, Sphere, Capsule, Mesh, Character };
    explicit Collider(Kind kind) : kind_(kind) {}
    // Rebuilds the Bullet shape after a size change.
    void ShapeChanged();
    physics_detail::ColliderState* state_ = nullptr;  // owned by the world while enabled

private:
    friend struct physics_detail::World;
    Kind kind_;
    bool isTrigger_ = false;
    Vec3 center_{};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    uint64_t physicsId_ = physics_detail::NextId();
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    Vec3 Size() const { return size_; }  // full edge lengths, local units
    void SetSize(Vec3 size);

private:
    Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    float Radius() const { return radius_; }
    void SetRadius(float radius);

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(Kind::Capsule) {}
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    // Total height, caps included; never less than twice the radius.
    float Height() const { return height_; }
    void SetHeight(float height);
    // Axis of the capsule: 0 x, 1 y, 2 z.
    int Direction() const { return direction_; }
    void SetDirection(int axis);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// Triangle geometry, for static level pieces (ramps, kerbs, terrain). A non-convex mesh
// cannot move with a Rigidbody: under one it is left out with a warning. A convex mesh
// uses the hull of its vertices and may move with a body. Center() does not apply.
class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(Kind::Mesh) {}
    // Three indices per triangle into vertices (local space).
    void SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);
    const std::vector<Vec3>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);

private:
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
    bool convex_ = false;
};

}  // namespace lumo
