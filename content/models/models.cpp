/*
 * Builds cars and buildings as small object trees whose root sits at ground level, so a caller
 * only has to place the root. A car takes its meshes from GetCarLook and gets materials made
 * afresh on each call, so recolouring one car's paint leaves the others alone. CarBox only
 * computes the solid from the same CarStyle and leaves adding the collider to the caller.
 */
#include "content/models/models.h"

#include <cmath>

#include "content/models/parts.h"
#include "engine/render/render.h"

namespace content {

using namespace lumo;

void CarBox(const CarStyle& s, Vec3& centre, Vec3& size) {
    // The box is lifted clear of the road by wheelR. For the default height 1.4, 0.28 of it is
    // 0.392, capped to 0.38; bodyH is 0.63, so the box spans y 0.38 to 1.01 with its centre at
    // 0.695.
    float wheelR = std::min(0.38f, s.height * 0.28f);
    float bodyH = s.height * 0.45f;
    centre = {0, wheelR + bodyH * 0.5f, 0};
    size = {s.width, bodyH, s.length};
}

GameObject* BuildCar(std::string name, const CarStyle& s, Transform* parent) {
    GameObject* root = GameObject::Create(std::move(name), parent);
    Transform* t = root->transform();
    auto paint = Material::Create(s.body);
    paint->name = "CarPaint";
    auto glass = Material::Create(s.cabin);
    auto tyre = Material::Create(s.wheel);
    auto hub = Material::Create(Color::Hex(0xb8bcc4));
    auto lamp = Material::Create(Color::Hex(0xfff2b0), "Unlit/Color");
    auto tail = Material::Create(Color::Hex(0xd01818), "Unlit/Color");
    // The wheels where the engine's vehicle puts them (its default radius, 0.8 m in from the
    // ends of the body box), so the drawn tyres stand on the road.
    const CarLook& look = GetCarLook(s.shape, s.length, s.width, s.height, 0.34f, s.length * 0.5f - 0.8f);
    auto part = [](const char* partName, Transform* under, const std::shared_ptr<Mesh>& mesh, std::shared_ptr<Material> m) {
        GameObject* go = GameObject::Create(partName, under);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->SetSharedMaterial(std::move(m));
        return go;
    };
    part("Body", t, look.body, paint);
    part("Cabin", t, look.glass, glass);
    // The sign mesh is null for shapes without one, so the child must stay conditional.
    if (look.sign) part("Sign", t, look.sign, Material::Create(Color::Hex(0xfff4c0), "Unlit/Color"));
    const char* wheelNames[4] = {"Wheel0", "Wheel1", "Wheel2", "Wheel3"};
    for (int i = 0; i < 4; ++i) {
        // The wheel object is a bare pivot (a vehicle may pose it: spin, steer, suspension).
        GameObject* w = GameObject::Create(wheelNames[i], t);
        w->transform()->SetLocalPosition(look.wheels[i]);
        part("Tyre", w->transform(), look.tyre, tyre);
        part("Hub", w->transform(), look.hub, hub);
    }
    GameObject* lights = GameObject::Create("Lights", t);
    part("HeadLamps", lights->transform(), look.headLamps, lamp);
    part("TailLamps", lights->transform(), look.tailLamps, tail);
    return root;
}

GameObject* BuildBuilding(std::string name, const BuildingStyle& s, Transform* parent) {
    GameObject* root = GameObject::Create(std::move(name), parent);
    Transform* t = root->transform();
    auto wall = Material::Create(s.wall);
    auto window = Material::Create(s.window);
    auto roof = Material::Create(s.roof);
    Box("Walls", t, {0, s.size.y * 0.5f, 0}, s.size, wall);
    // The floor count is rounded down and the height shared out again, so the floors fill the wall
    // exactly: 14 high at 3 a floor gives 4 floors of 3.5. The two max calls keep a zero
    // floorHeight from dividing by zero and a low building from having no floor.
    int floors = std::max(1, int(std::floor(s.size.y / std::max(0.5f, s.floorHeight))));
    float fh = s.size.y / float(floors);
    for (int f = 0; f < floors; ++f) {
        // A band of glass around each floor, slightly proud of the walls.
        float y = fh * (float(f) + 0.55f);
        // Drops the top band when it would come within 0.3 of the roof, which happens when a floor
        // is lower than 1.2.
        if (y + fh * 0.2f > s.size.y - 0.3f) break;
        Box("Windows", t, {0, y, 0}, {s.size.x + 0.06f, fh * 0.38f, s.size.z + 0.06f}, window);
    }
    Box("Roof", t, {0, s.size.y + 0.15f, 0}, {s.size.x + 0.3f, 0.3f, s.size.z + 0.3f}, roof);
    return root;
}

}  // namespace content
