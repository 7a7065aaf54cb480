#include "content/models/models.h"

#include <cmath>

#include "content/models/parts.h"
#include "engine/render/render.h"

namespace content {

using namespace lumo;

GameObject* BuildCar(std::string name, const CarStyle& s, Transform* parent) {
    GameObject* root = GameObject::Create(std::move(name), parent);
    Transform* t = root->transform();
    auto paint = Material::Create(s.body);
    paint->name = "CarPaint";
    auto glass = Material::Create(s.cabin);
    auto tyre = Material::Create(s.wheel);
    auto lamp = Material::Create(Color::Hex(0xfff2b0), "Unlit/Color");

    float wheelR = std::min(0.38f, s.height * 0.28f);
    float bodyH = s.height * 0.45f;
    float bodyY = wheelR + bodyH * 0.5f;
    Box("Body", t, {0, bodyY, 0}, {s.width, bodyH, s.length}, paint);
    float cabinH = s.height - wheelR - bodyH;
    Box("Cabin", t, {0, bodyY + bodyH * 0.5f + cabinH * 0.5f, -s.length * 0.08f},
        {s.width * 0.86f, cabinH, s.length * 0.5f}, glass);
    const char* wheelNames[4] = {"Wheel0", "Wheel1", "Wheel2", "Wheel3"};
    for (int i = 0; i < 4; ++i) {
        float x = (i % 2 == 0 ? -1.0f : 1.0f) * (s.width * 0.5f - 0.12f);
        float z = (i < 2 ? 1.0f : -1.0f) * (s.length * 0.5f - wheelR * 1.6f);
        // The wheel object is a bare pivot (a vehicle may pose it: spin, steer, suspension);
        // the tyre under it turns the cylinder's axis to the car's x axis.
        GameObject* w = GameObject::Create(wheelNames[i], t);
        w->transform()->SetLocalPosition({x, wheelR, z});
        GameObject* rubber = CreatePrimitive(PrimitiveType::Cylinder, "Tyre", w->transform(), tyre);
        rubber->transform()->SetLocalRotation(Quat::AngleAxis(90, {0, 0, 1}));
        // Cylinder: diameter 1, height 2 along its axis.
        rubber->transform()->SetLocalScale({wheelR * 2, 0.14f, wheelR * 2});
    }
    GameObject* lights = GameObject::Create("Lights", t);
    auto tail = Material::Create(Color::Hex(0xb01818), "Unlit/Color");
    for (int side = -1; side <= 1; side += 2) {
        Vec3 lampSize{s.width * 0.18f, bodyH * 0.25f, 0.04f};
        Box(side < 0 ? "LampLeft" : "LampRight", lights->transform(),
            {side * s.width * 0.32f, bodyY + bodyH * 0.15f, s.length * 0.5f + 0.01f}, lampSize, lamp);
        Box(side < 0 ? "TailLeft" : "TailRight", lights->transform(),
            {side * s.width * 0.34f, bodyY + bodyH * 0.2f, -s.length * 0.5f - 0.01f}, lampSize, tail);
    }
    return root;
}

GameObject* BuildBuilding(std::string name, const BuildingStyle& s, Transform* parent) {
    GameObject* root = GameObject::Create(std::move(name), parent);
    Transform* t = root->transform();
    auto wall = Material::Create(s.wall);
    auto window = Material::Create(s.window);
    auto roof = Material::Create(s.roof);
    Box("Walls", t, {0, s.size.y * 0.5f, 0}, s.size, wall);
    int floors = std::max(1, int(std::floor(s.size.y / std::max(0.5f, s.floorHeight))));
    float fh = s.size.y / float(floors);
    for (int f = 0; f < floors; ++f) {
        // A band of glass around each floor, slightly proud of the walls.
        float y = fh * (float(f) + 0.55f);
        if (y + fh * 0.2f > s.size.y - 0.3f) break;
        Box("Windows", t, {0, y, 0}, {s.size.x + 0.06f, fh * 0.38f, s.size.z + 0.06f}, window);
    }
    Box("Roof", t, {0, s.size.y + 0.15f, 0}, {s.size.x + 0.3f, 0.3f, s.size.z + 0.3f}, roof);
    return root;
}

}  // namespace content
