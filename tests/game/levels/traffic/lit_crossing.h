#pragma once
// The scene tests' street: a crossing with lights at the origin and four 100 m arms (one
// 3.5 m lane each way) ending in dead ends, on a ground the cars' bodies can rest on.
#include "engine/physics/physics.h"
#include "game/levels/traffic/traffic_system.h"

namespace traffic::test {

inline TrafficSystem* BuildLitCrossing(const TrafficSettings& settings, uint64_t seed = 5) {
    lumo::GameObject* ground = lumo::GameObject::Create("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<lumo::BoxCollider>()->SetSize({400, 1, 400});
    RoadNetwork net;
    net.nodes = {{"C", {0, 0}, true, 0}, {"N", {0, 100}}, {"S", {0, -100}}, {"E", {100, 0}}, {"W", {-100, 0}}};
    for (int arm = 1; arm <= 4; ++arm) net.roads.push_back({"arm", 0, arm, 1, 3.5f, 11});
    TrafficSystem* system = lumo::GameObject::Create("Traffic")->AddComponent<TrafficSystem>();
    system->Setup(net, settings, seed, nullptr);
    return system;
}

}  // namespace traffic::test
