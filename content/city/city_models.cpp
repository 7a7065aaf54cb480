/*
 * Makes the look and the solids of the city's pieces out of simple boxes, cylinders, balls, roofs
 * and car meshes. One shared palette of materials is built on first use, and the drawing code
 * takes its colours from it or from the caller. The Kit methods place scaled or freshly built
 * meshes into a batcher, while solids go separately as box colliders on one object, so a shape
 * drawn without a matching Solid call has no collision. AddCarLook is the exception: it hangs
 * separate renderer objects under an existing car instead of batching, so that car can move.
 */
#include "content/city/city_models.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/render/render.h"

namespace content::city {

using lumo::Color;
using lumo::Mat4;
using lumo::Quat;
using lumo::Vec2;
using lumo::Vec3;

namespace {

MaterialPtr Lit(unsigned rgb, const char* name) {
    auto m = lumo::Material::Create(Color::Hex(rgb));
    m->name = name;
    return m;
}
// Uses an unlit shader, so lamps and signals show their full colour whatever the scene's lighting
// does.
MaterialPtr Glow(unsigned rgb, const char* name) {
    auto m = lumo::Material::Create(Color::Hex(rgb), "Unlit/Color");
    m->name = name;
    return m;
}

// One window per tile: white wall around a pane (tinted by the material's colour along
// with the wall, so a pane always reads darker and bluer than its wall).
std::shared_ptr<lumo::Texture> FacadeTexture(float paneWidth, float paneTop, float paneBottom, Color pane, Color frame) {
    // Pane limits are fractions of the tile and are tested at pixel centres. With paneWidth 0.52,
    // paneTop 0.22 and paneBottom 0.72, the pane fills columns 8 to 23 and rows 7 to 22.
    const int n = 32;
    auto t = std::make_shared<lumo::Texture>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float u = (float(x) + 0.5f) / n, v = (float(y) + 0.5f) / n;  // v from the top row
            float half = paneWidth * 0.5f;
            bool inPane = std::fabs(u - 0.5f) < half && v > paneTop && v < paneBottom;
            // The frame reaches 0.05 of a tile past the pane, about 1.6 pixels at this size. Panes
            // near the tile's edge must leave room for it, or the wall between neighbouring
            // windows disappears.
            bool inFrame = std::fabs(u - 0.5f) < half + 0.05f && v > paneTop - 0.05f && v < paneBottom + 0.05f;
            Color c = inPane ? pane : inFrame ? frame : Color::White();
            // Lightens the upper 35 percent of the pane. For a pane from 0.22 to 0.72 this ends at
            // 0.395, which gives rows 7 to 12.
            if (inPane && v < paneTop + (paneBottom - paneTop) * 0.35f) c = Color::Lerp(c, Color::White(), 0.18f);  // sky glint
            t->SetPixel(x, y, c);
        }
    return t;
}

MaterialPtr Facade(unsigned rgb, const std::shared_ptr<lumo::Texture>& tex, const char* name) {
    auto m = Lit(rgb, name);
    m->mainTexture = tex;
    return m;
}

// Appends to whatever the mesh already holds, so a caller that wants only this box has to clear
// all four arrays first. The box is centred on the origin at its real size, because the number of
// texture tiles depends on metres.
void AppendBox(lumo::Mesh& m, Vec3 size, Vec2 tile, bool withTop, bool withBottom) {
    Vec3 h = size * 0.5f;
    struct Face { Vec3 n, u, v; float w, hgt; };
    // u across the face, v up it (for facades: v is world up on the sides).
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, size.z, size.y}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, size.z, size.y},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, size.x, size.y},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, size.x, size.y},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, size.x, size.z},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, size.x, size.z},
    };
    for (int f = 0; f < 6; ++f) {
        if ((f == 4 && !withTop) || (f == 5 && !withBottom)) continue;
        const Face& fc = faces[f];
        Vec3 c = Vec3::Scale(fc.n, h);
        Vec3 hu = fc.u * (fc.w * 0.5f), hv = fc.v * (fc.hgt * 0.5f);
        // Rounds to whole tiles so that no window is cut at a corner, and keeps at least one. A
        // wall 10 m wide with 3 m tiles gets 3 tiles of about 3.33 m; a tile size of 0 stretches
        // one tile over the face.
        float tu = tile.x > 0 ? std::max(1.0f, std::round(fc.w / tile.x)) : 1.0f;
        float tv = tile.y > 0 ? std::max(1.0f, std::round(fc.hgt / tile.y)) : 1.0f;
        uint32_t base = uint32_t(m.vertices.size());
        const Vec3 corners[4] = {c - hu - hv, c + hu - hv, c + hu + hv, c - hu + hv};
        const Vec2 uvs[4] = {{0, 0}, {tu, 0}, {tu, tv}, {0, tv}};
        // Faces share no vertices, since each corner needs a different normal and texture
        // coordinate on every face it touches.
        for (int i = 0; i < 4; ++i) {
            m.vertices.push_back(corners[i]);
            m.normals.push_back(fc.n);
            m.uv.push_back(uvs[i]);
        }
        for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) m.indices.push_back(base + i);
    }
}

// Box passes its size in metres as the scale, so this mesh has to measure 1 along each edge.
const lumo::Mesh& UnitCube() {
    static std::shared_ptr<lumo::Mesh> m = lumo::Mesh::Cube();
    return *m;
}
// Radius 0.5 and height 1 make the scale equal to diameter and height, which is why Cylinder
// doubles its radius. Eight sides keep the many small posts cheap.
const lumo::Mesh& LowCylinder() {
    static std::shared_ptr<lumo::Mesh> m = lumo::Mesh::Cylinder(0.5f, 1.0f, 8);
    return *m;
}
const lumo::Mesh& LowBall() {
    static std::shared_ptr<lumo::Mesh> m = lumo::Mesh::Sphere(0.5f, 4, 7);
    return *m;
}

}  // namespace

// Built once, on the first call, and handed out by reference afterwards. The materials are shared:
// const protects the palette's pointers but not what they point to, so recolouring one changes
// everything drawn with it.
const Palette& GetPalette() {
    static const Palette p = [] {
        Palette q;
        q.asphalt = Lit(0x4b4f56, "Asphalt");
        q.lotAsphalt = Lit(0x5a5e64, "LotAsphalt");
        q.paint = Lit(0xeeeeea, "RoadPaint");
        q.yellowPaint = Lit(0xf0c23a, "YellowPaint");
        q.sidewalk = Lit(0xc9c5bd, "Sidewalk");
        q.kerb = Lit(0xa8a49c, "Kerb");
        q.grass = Lit(0x73b153, "Grass");
        q.lawn = Lit(0x82c060, "Lawn");
        q.paving = Lit(0xd8cdb6, "Paving");
        q.dirt = Lit(0x9a7b55, "Dirt");
        q.mud = Lit(0x5b4331, "Mud");
        q.sand = Lit(0xcfb07a, "Sand");
        q.field = Lit(0xa7b35c, "Field");
        q.water = Lit(0x3f8fc4, "Water");
        q.quay = Lit(0x9c9a94, "Quay");
        q.roof = Lit(0x6d6f73, "Roof");
        q.parapet = Lit(0x8b8d90, "Parapet");
        q.roofTile[0] = Lit(0xb5523b, "RoofTile");
        q.roofTile[1] = Lit(0x5d6570, "RoofSlate");
        q.roofTile[2] = Lit(0x8a4f3a, "RoofBrown");
        q.glass = Lit(0x6f9fc8, "Glass");
        q.shopGlass = Lit(0x9fd0e8, "ShopGlass");
        q.trunk = Lit(0x7a5433, "Trunk");
        q.leaves[0] = Lit(0x3f8d3c, "Leaves");
        q.leaves[1] = Lit(0x5aa043, "LeavesLight");
        q.leaves[2] = Lit(0x2f7346, "LeavesDark");
        q.metal = Lit(0x8e969e, "Metal");
        q.darkMetal = Lit(0x3a3f45, "DarkMetal");
        q.lampGlow = Glow(0xfff1c4, "LampGlow");
        q.wood = Lit(0x9b6a3f, "Wood");
        q.fence = Lit(0xd9a441, "Fence");
        q.concrete = Lit(0xb9b7b1, "Concrete");
        q.crane = Lit(0xf2b705, "Crane");
        q.washBlue = Lit(0x2d7fd3, "WashBlue");
        q.fuelRed = Lit(0xd8412f, "FuelRed");
        q.fuelWhite = Lit(0xf2f2f0, "FuelWhite");
        q.tyre = Lit(0x202225, "Tyre");
        q.signalBody = Lit(0x2b2f33, "SignalBody");
        q.signalOff = Lit(0x45494d, "SignalOff");
        q.signal[0] = Glow(0xff3b2f, "SignalRed");
        q.signal[1] = Glow(0xffb31a, "SignalAmber");
        q.signal[2] = Glow(0x3dff6e, "SignalGreen");
        q.carGlass = Lit(0x2a3a4c, "CarGlass");
        q.headLamp = Glow(0xfff6d5, "HeadLamp");
        q.tailLamp = Glow(0xc0161a, "TailLamp");
        q.stopSignBlue = Lit(0x1f6fd1, "SignBlue");
        q.stopSignGreen = Lit(0x2f9e4f, "SignGreen");
        auto plaster = FacadeTexture(0.52f, 0.22f, 0.72f, Color(0.36f, 0.46f, 0.6f), Color(0.85f, 0.85f, 0.85f));
        auto curtain = FacadeTexture(0.86f, 0.1f, 0.86f, Color(0.42f, 0.58f, 0.74f), Color(0.55f, 0.58f, 0.62f));
        // The frame colour here equals the white wall, so these windows show no visible frame.
        auto cottage = FacadeTexture(0.42f, 0.3f, 0.7f, Color(0.4f, 0.48f, 0.58f), Color(1, 1, 1));
        const unsigned walls[] = {0xe3cfa8, 0xd9b79a, 0xc9d4dc, 0xe8dfc9, 0xd59f84, 0xbfc8a8, 0xe6c27a, 0xcfb8d6};
        const char* wallNames[] = {"WallSand", "WallClay", "WallGrey", "WallCream", "WallBrick", "WallSage", "WallOchre", "WallLilac"};
        // The colour array, the name array and the loop's count must change together, here and in
        // the lists below. Order matters as well: Kiosk takes walls[3] and awnings[0], and
        // ParkedCar picks its paint by index.
        for (int i = 0; i < 8; ++i) q.walls.push_back(Facade(walls[i], plaster, wallNames[i]));
        const unsigned towers[] = {0xb8cfe0, 0xa9c7c4, 0xd8d4cc, 0x9fb2c9, 0xc6cdd4};
        const char* towerNames[] = {"TowerSky", "TowerTeal", "TowerStone", "TowerSteel", "TowerSilver"};
        for (int i = 0; i < 5; ++i) q.towers.push_back(Facade(towers[i], curtain, towerNames[i]));
        const unsigned houses[] = {0xf2e6c8, 0xf0d2c2, 0xd6e6ee, 0xe0ecd0, 0xf4dca0, 0xe9e4f2};
        const char* houseNames[] = {"HouseCream", "HousePink", "HouseBlue", "HouseMint", "HouseYellow", "HouseLilac"};
        for (int i = 0; i < 6; ++i) q.houseWalls.push_back(Facade(houses[i], cottage, houseNames[i]));
        const unsigned awnings[] = {0xd6453d, 0x2e8b57, 0x2f6fb0, 0xe39b2f, 0x8e44ad};
        const char* awningNames[] = {"AwningRed", "AwningGreen", "AwningBlue", "AwningOrange", "AwningPurple"};
        for (int i = 0; i < 5; ++i) q.awnings.push_back(Lit(awnings[i], awningNames[i]));
        const unsigned paints[] = {0xd83a2e, 0x2f6fd0, 0xf2f2f2, 0x2b2b2e, 0xf5c43a, 0x3d9a5b, 0x9aa4ad, 0xe07b2a, 0x7b4bb0};
        const char* paintNames[] = {"PaintRed", "PaintBlue", "PaintWhite", "PaintBlack", "PaintTaxi", "PaintGreen", "PaintSilver", "PaintOrange", "PaintPurple"};
        for (int i = 0; i < 9; ++i) q.carPaints.push_back(Lit(paints[i], paintNames[i]));
        const unsigned shirts[] = {0xe0533d, 0x3b7dd8, 0xf2c94c, 0x4caf7a, 0xf5f5f5, 0x8e5bc4};
        const char* shirtNames[] = {"ShirtRed", "ShirtBlue", "ShirtYellow", "ShirtGreen", "ShirtWhite", "ShirtPurple"};
        for (int i = 0; i < 6; ++i) q.shirts.push_back(Lit(shirts[i], shirtNames[i]));
        q.trousers[0] = Lit(0x34495e, "TrousersNavy");
        q.trousers[1] = Lit(0x6d5a48, "TrousersBrown");
        q.skin = Lit(0xe8b996, "Skin");
        q.hair[0] = Lit(0x3b2a1a, "HairDark");
        q.hair[1] = Lit(0xc9a45c, "HairFair");
        return q;
    }();
    return p;
}

// Adds only visible parts, no collider. Every part copies the car's layer at the time of the call,
// so the layer has to be set on the car beforehand; a later change does not reach the parts.
void AddCarLook(lumo::GameObject* car, const MaterialPtr& paint, CarShape shape) {
    const Palette& p = GetPalette();
    // Each shape at a size of its own within the traffic's solid.
    float length = kCarLength, height = 1.45f, width = kCarWidth;
    // A case sets only what differs from the defaults above: Sports keeps the full width, Estate
    // also keeps the 1.45 m height, and shapes not listed keep all three values.
    switch (shape) {
        case CarShape::Hatchback: length = 3.9f, height = 1.5f, width = 1.72f; break;
        case CarShape::Sports: length = 4.3f, height = 1.2f; break;
        case CarShape::Estate: length = 4.5f; break;
        case CarShape::Suv: length = 4.5f, height = 1.75f; break;
        case CarShape::Pickup: length = 4.6f, height = 1.75f; break;
        case CarShape::Van: length = 4.6f, height = 2.0f; break;
        default: break;
    }
    const CarLook& look = GetCarLook(shape, length, width, height);
    auto part = [&](const char* name, lumo::Transform* under, const std::shared_ptr<lumo::Mesh>& mesh, const MaterialPtr& mat) {
        lumo::GameObject* go = lumo::GameObject::Create(name, under);
        go->SetLayer(car->layer());
        auto* r = go->AddComponent<lumo::MeshRenderer>();
        r->mesh = mesh;
        r->SetSharedMaterial(mat);
    };
    lumo::Transform* t = car->transform();
    part("Body", t, look.body, paint);
    part("Glass", t, look.glass, p.carGlass);
    part("HeadLamps", t, look.headLamps, p.headLamp);
    part("TailLamps", t, look.tailLamps, p.tailLamp);
    // Not every shape has a sign; an empty mesh pointer means no object is made for it.
    if (look.sign) part("Sign", t, look.sign, p.headLamp);
    for (int i = 0; i < 4; ++i) {
        // Tyre and hub hang under a wheel object placed at the wheel's centre, so rotating that
        // one object turns both about the axle.
        lumo::GameObject* wheel = lumo::GameObject::Create("Wheel" + std::to_string(i), t);
        wheel->SetLayer(car->layer());
        wheel->transform()->SetLocalPosition(look.wheels[i]);
        part("Tyre", wheel->transform(), look.tyre, p.tyre);
        part("Hub", wheel->transform(), look.hub, p.metal);
    }
}

// The scale is applied before the turn, so size is measured along the box's own axes and yaw then
// rotates it about its centre.
void Kit::Box(Vec3 centre, Vec3 size, const MaterialPtr& m, float yaw) {
    batcher_.Add(UnitCube(), Mat4::TRS(centre, Quat::AngleAxis(yaw, {0, 1, 0}), size), m);
}

// Draws the four side walls only; the top and bottom stay open and need a roof or ground from the
// caller. The size goes into the vertices rather than the matrix, so AppendBox can count whole
// windows.
void Kit::Facade(Vec3 centre, Vec3 size, const MaterialPtr& m, Vec2 tile, float yaw) {
    scratch_.vertices.clear();
    scratch_.normals.clear();
    scratch_.uv.clear();
    scratch_.indices.clear();
    AppendBox(scratch_, size, tile, false, false);
    // The next Facade or GableRoof call overwrites scratch_, so the batcher must be finished with
    // the mesh when Add returns.
    batcher_.Add(scratch_, Mat4::TRS(centre, Quat::AngleAxis(yaw, {0, 1, 0}), {1, 1, 1}), m);
}

// A level rectangle with no thickness, facing up: size.x runs along local x and size.y along local
// z.
void Kit::Flat(Vec3 centre, Vec2 size, const MaterialPtr& m, float yaw) {
    static std::shared_ptr<lumo::Mesh> quad = [] {
        auto q = std::make_shared<lumo::Mesh>();
        q->vertices = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
        q->normals.assign(4, {0, 1, 0});
        q->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        q->indices = {0, 2, 1, 0, 3, 2};
        return q;
    }();
    batcher_.Add(*quad, Mat4::TRS(centre, Quat::AngleAxis(yaw, {0, 1, 0}), {size.x, 1, size.y}), m);
}

void Kit::Cylinder(Vec3 centre, float radius, float height, const MaterialPtr& m) {
    batcher_.Add(LowCylinder(), Mat4::TRS(centre, Quat::Identity(), {radius * 2, height, radius * 2}), m);
}

void Kit::Ball(Vec3 centre, Vec3 size, const MaterialPtr& m) {
    batcher_.Add(LowBall(), Mat4::TRS(centre, Quat::Identity(), size), m);
}

// The base is the middle of the footprint at eaves height, and the ridge lies height above it. The
// roof is modelled with its ridge along z and turned by 90 degrees when the footprint is longer in
// x; a square one is not turned.
void Kit::GableRoof(Vec3 base, Vec2 fp, float height, const MaterialPtr& m) {
    // A prism: ridge along z (the longer side after turning), gables at both ends.
    bool alongX = fp.x > fp.y;
    float len = alongX ? fp.x : fp.y, span = alongX ? fp.y : fp.x;
    // Half sizes with the overhang: 0.3 m past each gable and 0.35 m past each eave. A 12 by 8 m
    // footprint gives hl 6.3 and hs 4.35.
    float hl = len * 0.5f + 0.3f, hs = span * 0.5f + 0.35f;
    lumo::Mesh& r = scratch_;
    r.vertices.clear();
    r.normals.clear();
    r.uv.clear();
    r.indices.clear();
    auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        Vec3 n = Vec3::Cross(d - a, b - a).Normalized();  // out of the roof, towards the sky
        uint32_t k = uint32_t(r.vertices.size());
        for (Vec3 v : {a, b, c, d}) {
            r.vertices.push_back(v);
            r.normals.push_back(n);
            // All texture coordinates are zero, so a textured material would show a single point
            // of its texture; plain colours suit this mesh.
            r.uv.push_back({0, 0});
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) r.indices.push_back(k + i);
    };
    Vec3 ridgeA{0, height, -hl}, ridgeB{0, height, hl};
    quad({-hs, 0, -hl}, ridgeA, ridgeB, {-hs, 0, hl});
    quad({hs, 0, hl}, ridgeB, ridgeA, {hs, 0, -hl});
    // Takes the overhang off again, so the gable triangles stand flush with the walls, at z = -6
    // and 6 for the 12 by 8 m roof. Their tips stop 0.2 m under the ridge to stay below the
    // slopes.
    for (float z : {-hl + 0.3f, hl - 0.3f}) {
        Vec3 n{0, 0, z < 0 ? -1.0f : 1.0f};
        uint32_t k = uint32_t(r.vertices.size());
        for (Vec3 v : {Vec3{-hs + 0.35f, 0, z}, Vec3{hs - 0.35f, 0, z}, Vec3{0, height - 0.2f, z}}) {
            r.vertices.push_back(v);
            r.normals.push_back(n);
            r.uv.push_back({0, 0});
        }
        for (uint32_t i : {0u, 1u, 2u}) r.indices.push_back(k + i);
    }
    batcher_.Add(r, Mat4::TRS(base, Quat::AngleAxis(alongX ? 90.0f : 0.0f, {0, 1, 0}), {1, 1, 1}), m);
}

// Takes no yaw, so the box stays aligned with the axes. Pieces that can be turned either pass a
// square footprint or swap their sides, as ParkedCar does.
void Kit::Solid(Vec3 centre, Vec3 size) {
    auto* box = colliders_->AddComponent<lumo::BoxCollider>();
    box->SetCenter(centre);
    box->SetSize(size);
}

void Kit::Tree(float x, float z, float y, float scale) {
    const Palette& p = GetPalette();
    // Shade and trunk height come from the position, so a tree looks the same on every build
    // without a stored seed. At x 10, z 5 the sum is 88.95, cut to 88, and 88 % 3 picks leaves[1].
    // The fabs keeps the remainder, and so the index, from going negative.
    int shade = int(std::fabs(x * 7.31f + z * 3.17f)) % 3;
    float h = (2.2f + float(int(std::fabs(x + z)) % 3) * 0.35f) * scale;
    Box({x, y + h * 0.5f, z}, {0.32f * scale, h, 0.32f * scale}, p.trunk);
    // The crown's centre is one scaled metre above the trunk's top and its half height is 1.5, so
    // it sinks half a scaled metre over the trunk and leaves no gap.
    Ball({x, y + h + 1.0f * scale, z}, Vec3{3.2f, 3.0f, 3.2f} * scale, p.leaves[shade]);
    // Only the trunk blocks, with a fixed size that ignores scale; the crown can be passed
    // through.
    Solid({x, y + 1.5f, z}, {0.5f, 3.0f, 0.5f});
}

// toward must have length 1, as the arm and lamp offsets are multiples of it in metres. Its y
// component is the plan's z.
void Kit::Lamp(float x, float z, Vec2 toward, float y) {
    const Palette& p = GetPalette();
    Box({x, y + 3.0f, z}, {0.16f, 6.0f, 0.16f}, p.darkMetal);
    Vec3 arm{x + toward.x * 0.8f, y + 5.9f, z + toward.y * 0.8f};
    // With x as the first argument the angle counts clockwise from north: toward (1, 0) gives 90
    // degrees, east.
    float yaw = std::atan2(toward.x, toward.y) * lumo::kRad2Deg;
    Box(arm, {0.1f, 0.1f, 1.6f}, p.darkMetal, yaw);
    Box({x + toward.x * 1.5f, y + 5.8f, z + toward.y * 1.5f}, {0.5f, 0.18f, 0.7f}, p.lampGlow, yaw);
    Solid({x, y + 1.5f, z}, {0.3f, 3.0f, 0.3f});
}

void Kit::Bench(float x, float z, float yaw, float y) {
    const Palette& p = GetPalette();
    Quat q = Quat::AngleAxis(yaw, {0, 1, 0});
    Vec3 o{x, y, z};
    // The offset is turned by q and the box by yaw; both are needed, or the parts would turn in
    // place without moving round the bench's centre. The backrest lies at local -z, so the seat
    // faces local +z.
    Box(o + q * Vec3{0, 0.45f, 0}, {1.8f, 0.08f, 0.5f}, p.wood, yaw);
    Box(o + q * Vec3{0, 0.75f, -0.22f}, {1.8f, 0.4f, 0.06f}, p.wood, yaw);
    for (float s : {-0.75f, 0.75f}) Box(o + q * Vec3{s, 0.22f, 0}, {0.08f, 0.44f, 0.45f}, p.darkMetal, yaw);
    Solid({x, y + 0.5f, z}, {1.3f, 1.0f, 1.3f});
}

void Kit::Bollard(float x, float z, float y) {
    const Palette& p = GetPalette();
    Cylinder({x, y + 0.45f, z}, 0.22f, 0.9f, p.darkMetal);
    Cylinder({x, y + 0.93f, z}, 0.26f, 0.08f, p.yellowPaint);
    Solid({x, y + 0.5f, z}, {0.45f, 1.0f, 0.45f});
}

void Kit::Kiosk(float x, float z, float yaw, float y) {
    const Palette& p = GetPalette();
    Box({x, y + 1.3f, z}, {2.6f, 2.6f, 2.0f}, p.walls[3], yaw);
    Box({x, y + 2.75f, z}, {3.2f, 0.25f, 2.6f}, p.awnings[0], yaw);
    Box({x, y + 1.4f, z + 1.01f}, {1.8f, 0.9f, 0.04f}, p.shopGlass, yaw);
    // The square footprint covers the 2.6 by 2.0 m body at every quarter turn.
    Solid({x, y + 1.3f, z}, {2.8f, 2.6f, 2.8f});
}

// Paint chooses both shape and colour: 6 gives an Estate (6 % 4 = 2) in carPaints[6]. All shapes
// are built at the same length, width and height here, unlike in AddCarLook, so one solid size
// fits them. There is no height parameter; the car stands at y = 0.
void Kit::ParkedCar(float x, float z, float yaw, int paint) {
    const Palette& p = GetPalette();
    // Parked cars come in the everyday shapes, by their paint.
    const CarShape shapes[] = {CarShape::Sedan, CarShape::Hatchback, CarShape::Estate, CarShape::Suv};
    const CarLook& look = GetCarLook(shapes[size_t(paint) % 4], kCarLength, kCarWidth, 1.45f);
    Mat4 t = Mat4::TRS({x, 0, z}, Quat::AngleAxis(yaw, {0, 1, 0}), {1, 1, 1});
    batcher_.Add(*look.body, t, p.carPaints[size_t(paint) % p.carPaints.size()]);
    batcher_.Add(*look.glass, t, p.carGlass);
    // The wheel's offset applies first and the car's placement after it, so the tyres follow the
    // car's yaw.
    for (const Vec3& w : look.wheels) batcher_.Add(*look.tyre, t * Mat4::TRS(w, Quat::Identity(), {1, 1, 1}), p.tyre);
    // Chooses the axis nearer to the car's length, since the solid cannot turn. At yaw 90 the sine
    // is 1 and the length runs along x; at yaw 30 it is 0.5 and the length stays along z.
    bool across = std::fabs(std::sin(yaw * lumo::kDeg2Rad)) > 0.7f;
    Solid({x, 0.8f, z}, across ? Vec3{kCarLength, 1.4f, kCarWidth} : Vec3{kCarWidth, 1.4f, kCarLength});
}

}  // namespace content::city
