#pragma once
// Ready-made models from boxes and cylinders (a car, a building) for scenes that have no
// modelled art.
#include <string>

#include "content/models/car_shapes.h"
#include "engine/core/object.h"
#include "engine/render/render.h"

namespace content {

struct CarStyle {
    lumo::Color body = lumo::Color::Hex(0xd83a2e);
    lumo::Color cabin = lumo::Color::Hex(0x2b3a4a);   // windows
    lumo::Color wheel = lumo::Color::Hex(0x1c1c1c);
    float length = 4.0f, width = 1.8f, height = 1.4f;
    CarShape shape = CarShape::Sedan;
};
// A car facing +z with its wheels on y = 0, in its shape's silhouette: children "Body" (its
// renderer carries the paint material, the one to swap for dirt), "Cabin" (the windows),
// "Wheel0".."Wheel3" (front left, front right, rear left, rear right: bare pivots at the
// wheel centres, each drawn by its child "Tyre" with its "Hub"), "Lights" ("HeadLamps",
// "TailLamps") and, on a taxi, "Sign".
lumo::GameObject* BuildCar(std::string name, const CarStyle& style = {}, lumo::Transform* parent = nullptr);
// The car's solid: the box of its lower body, where the wheels of the engine's vehicle are
// placed from (the same for every shape of a size, so the handling is the size's).
void CarBox(const CarStyle& style, lumo::Vec3& centre, lumo::Vec3& size);

struct BuildingStyle {
    lumo::Vec3 size{8, 12, 8};
    lumo::Color wall = lumo::Color::Hex(0xd9cbb0);
    lumo::Color window = lumo::Color::Hex(0x3d5a78);
    lumo::Color roof = lumo::Color::Hex(0x6b6b6b);
    float floorHeight = 3.0f;
};
// A building standing on y = 0, centred on its origin: "Walls", "Roof" and window bands.
lumo::GameObject* BuildBuilding(std::string name, const BuildingStyle& style = {}, lumo::Transform* parent = nullptr);

}  // namespace content
