#pragma once
// Scene objects built from the primitives: single primitives, and simple models made of
// boxes and cylinders (a car, a building) for scenes that have no modelled art.
#include <string>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace lumo {

// An object with a MeshRenderer drawing the primitive; material null: white "Standard".
GameObject* CreatePrimitive(PrimitiveType type, std::string name, Transform* parent = nullptr,
                            std::shared_ptr<Material> material = nullptr);

struct CarStyle {
    Color body = Color::Hex(0xd83a2e);
    Color cabin = Color::Hex(0x2b3a4a);   // windows
    Color wheel = Color::Hex(0x1c1c1c);
    float length = 4.0f, width = 1.8f, height = 1.4f;
};
// A car facing +z with its wheels on y = 0: children "Body" (its renderer carries the paint
// material, the one to swap for dirt), "Cabin", "Wheel0".."Wheel3" (front left, front
// right, rear left, rear right: bare pivots at the wheel centres, each drawn by its child
// "Tyre"), "Lights".
GameObject* BuildCar(std::string name, const CarStyle& style = {}, Transform* parent = nullptr);

struct BuildingStyle {
    Vec3 size{8, 12, 8};
    Color wall = Color::Hex(0xd9cbb0);
    Color window = Color::Hex(0x3d5a78);
    Color roof = Color::Hex(0x6b6b6b);
    float floorHeight = 3.0f;
};
// A building standing on y = 0, centred on its origin: "Walls", "Roof" and window bands.
GameObject* BuildBuilding(std::string name, const BuildingStyle& style = {}, Transform* parent = nullptr);

}  // namespace lumo
