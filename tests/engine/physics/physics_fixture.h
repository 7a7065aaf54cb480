#pragma once
// Scene helpers for the physics tests: boxes, ramps and bodies in one line each.
#include "engine/physics/physics.h"
#include "engine/physics/vehicle.h"
#include "engine/time/time.h"
#include "tests/support/engine_fixture.h"

namespace lumo::test {

class PhysicsTest : public EngineTest {
protected:
    // One physics step per frame keeps step counts easy to reason about.
    static constexpr double kStep = 1.0 / 50.0;
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(kStep);
    }

    static BoxCollider* Box(std::string name, Vec3 pos, Vec3 size, Transform* parent = nullptr) {
        auto* go = GameObject::Create(std::move(name), parent);
        go->transform()->SetPosition(pos);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    static BoxCollider* Ground(float size = 200) { return Box("ground", {0, -0.5f, 0}, {size, 1, size}); }
    // A solid ramp rising along +z at the given angle, its top surface through the origin
    // line at z = 0.
    static BoxCollider* Ramp(std::string name, float degrees, Vec3 at, float length = 20) {
        auto* box = Box(std::move(name), at, {4, 1, length});
        box->transform()->SetRotation(Quat::Euler(-degrees, 0, 0));
        return box;
    }
    static Rigidbody* Body(std::string name, Vec3 pos, Vec3 size = {1, 1, 1}) {
        auto* box = Box(std::move(name), pos, size);
        return box->gameObject()->AddComponent<Rigidbody>();
    }
    static BoxCollider* Trigger(std::string name, Vec3 pos, Vec3 size) {
        auto* box = Box(std::move(name), pos, size);
        box->SetIsTrigger(true);
        return box;
    }
};

}  // namespace lumo::test
