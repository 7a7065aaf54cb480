#pragma once
// The city's box-built models: shared materials, little meshes and the kit that puts
// static pieces into the batches and their colliders into the physics.
#include <memory>
#include <vector>

#include "content/models/car_shapes.h"
#include "engine/core/object.h"
#include "engine/render/render.h"

namespace lumo {
class MeshRenderer;
}

namespace content::city {

using MaterialPtr = std::shared_ptr<lumo::Material>;

// Every material the city uses, made once and shared, so batches merge by material.
struct Palette {
    MaterialPtr asphalt, lotAsphalt, paint, yellowPaint, sidewalk, kerb, grass, lawn, paving, dirt, mud, sand, field;
    MaterialPtr water, quay, roof, parapet, roofTile[3], glass, shopGlass, trunk, leaves[3], metal, darkMetal, lampGlow;
    MaterialPtr wood, fence, concrete, crane, washBlue, fuelRed, fuelWhite, tyre, signalBody, signalOff;
    MaterialPtr signal[3];  // lit red, amber, green
    MaterialPtr carGlass, headLamp, tailLamp, stopSignBlue, stopSignGreen;
    std::vector<MaterialPtr> walls;       // plaster facades with windows
    std::vector<MaterialPtr> towers;      // glass facades
    std::vector<MaterialPtr> houseWalls;  // pastel facades
    std::vector<MaterialPtr> awnings;
    std::vector<MaterialPtr> carPaints;
    std::vector<MaterialPtr> shirts;  // the people on the sidewalks
    MaterialPtr trousers[2], skin, hair[2];
};
const Palette& GetPalette();

constexpr float kCarLength = 4.4f, kCarWidth = 1.8f;

// Adds a traffic car's look in one of the shapes under car: "Body" (the paint, the one to
// swap for dirt), "Glass" (windows and trim), "HeadLamps", "TailLamps", a taxi's "Sign", and
// "Wheel0".."Wheel3" (pivots at the wheel centres, front left, front right, rear left, rear
// right; the traffic turns and steers them) with their "Tyre" and "Hub". Every shape is
// built to fit the traffic's solid (kCarLength by kCarWidth).
void AddCarLook(lumo::GameObject* car, const MaterialPtr& paint, CarShape shape = CarShape::Sedan);

// Static pieces in world space, straight into the batches; colliders on one object.
class Kit {
public:
    Kit(lumo::StaticBatcher& batcher, lumo::GameObject* colliders) : batcher_(batcher), colliders_(colliders) {}

    // A box by its centre and full size, turned by yaw (degrees) about y.
    void Box(lumo::Vec3 centre, lumo::Vec3 size, const MaterialPtr& m, float yaw = 0);
    // A box whose sides tile the material's texture every tile.x metres across and
    // tile.y metres up (facades), with its top left out.
    void Facade(lumo::Vec3 centre, lumo::Vec3 size, const MaterialPtr& m, lumo::Vec2 tile, float yaw = 0);
    // A flat piece facing up (paint, paths, lawns): its top face only.
    void Flat(lumo::Vec3 centre, lumo::Vec2 size, const MaterialPtr& m, float yaw = 0);
    void Cylinder(lumo::Vec3 centre, float radius, float height, const MaterialPtr& m);
    void Ball(lumo::Vec3 centre, lumo::Vec3 size, const MaterialPtr& m);
    // A gable roof over a footprint: ridge along the longer side, height above base.
    void GableRoof(lumo::Vec3 base, lumo::Vec2 footprint, float height, const MaterialPtr& m);
    void Mesh(const lumo::Mesh& mesh, const lumo::Mat4& toWorld, const MaterialPtr& m) { batcher_.Add(mesh, toWorld, m); }

    // An axis-aligned solid on the city's collider object (world centre and size).
    void Solid(lumo::Vec3 centre, lumo::Vec3 size);

    // Props, standing on the ground at (x, z) with their solids.
    void Tree(float x, float z, float y = 0, float scale = 1);
    void Lamp(float x, float z, lumo::Vec2 towardRoad, float y);
    void Bench(float x, float z, float yaw, float y);
    void Bollard(float x, float z, float y);
    void Kiosk(float x, float z, float yaw, float y);
    void ParkedCar(float x, float z, float yaw, int paint);

private:
    lumo::StaticBatcher& batcher_;
    lumo::GameObject* colliders_;
    lumo::Mesh scratch_;
};

}  // namespace content::city
