#pragma once
// A car on a large ground for the game's driving tests: the engine's vehicle with a box
// body, fed from `pedals` unless a test hands it another input source.
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace game_test {

class DriveTest : public lumo::test::PhysicsTest {
protected:
    lumo::VehicleInput pedals;
    lumo::Vehicle* car = nullptr;

    lumo::Vehicle* MakeCar(lumo::Vec3 at = {0, 0.6f, 0}) {
        auto* go = lumo::GameObject::Create("car");
        go->SetTag("Player");
        go->transform()->SetPosition(at);
        auto* body = go->AddComponent<lumo::BoxCollider>();
        body->SetSize({1.8f, 0.8f, 4.2f});
        body->SetCenter({0, 0.75f, 0});
        go->AddComponent<lumo::Rigidbody>();
        car = go->AddComponent<lumo::Vehicle>();
        car->SetInputSource([this] { return pedals; });
        return car;
    }
    lumo::Vec3 Pos() const { return car->transform()->Position(); }
    void Drive(float seconds) { Steps(int(std::lround(seconds * 50))); }
};

}  // namespace game_test
