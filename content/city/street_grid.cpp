/*
 * Reads a street grid's numbers from JSON, checks their ranges, and turns the accepted grid into
 * ground, roads, blocks and outer walls under one root object. LoadStreetGrid reads the file and
 * passes it to ParseStreetGrid; the StreetGrid that comes back is the input of BuildStreetGrid,
 * which makes no checks of its own. Visible boxes come from Slab and colliders from Solid, so a
 * piece that is both seen and hit has to be changed in both.
 */
#include "content/city/street_grid.h"

#include "content/data_file.h"
#include "content/models/models.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"

namespace content {

using lumo::GameObject;
using lumo::Vec3;
using nlohmann::json;

std::optional<StreetGrid> ParseStreetGrid(const json& j, const std::string& file, std::string& error) {
    // Fail keeps the first message and does not overwrite one, so text left over from an earlier
    // call would hide the new error.
    error.clear();
    FieldReader r(file, error);
    StreetGrid g;
    r.Int(j, "", "blocksX", 1, 12, g.blocksX);
    r.Int(j, "", "blocksZ", 1, 12, g.blocksZ);
    r.Number(j, "", "blockSize", 10, 200, g.blockSize);
    r.Number(j, "", "roadWidth", 6, 40, g.roadWidth);
    r.Number(j, "", "sidewalk", 0, 10, g.sidewalk);
    // Both values must have been read before they are compared. With blockSize 10, a sidewalk of 3
    // gives 6 >= 6 and is refused, while 2.9 passes and leaves a house 4.2 wide.
    if (r.Ok() && g.sidewalk * 2 >= g.blockSize - 4) r.Fail("sidewalk", "leaves no room for a house on a block");
    // At least one entry is required because the builder takes the remainder by the list's size,
    // which must not be zero.
    if (const json* heights = r.Array(j, "", "heights", 1, 256)) {
        for (size_t i = 0; i < heights->size(); ++i) {
            const json& h = (*heights)[i];
            if (!h.is_number() || h.get<double>() < 0 || h.get<double>() > 200) {
                r.Fail("heights[" + std::to_string(i) + "]", "must be a number from 0 to 200");
                break;
            }
            g.heights.push_back(h.get<float>());
        }
    }
    if (const json* walls = r.Array(j, "", "walls", 1, 64)) {
        for (size_t i = 0; i < walls->size() && r.Ok(); ++i) {
            lumo::Color c;
            if (r.Colour((*walls)[i], "walls[" + std::to_string(i) + "]", c)) g.walls.push_back(c);
        }
    }
    if (!r.Ok()) return std::nullopt;
    return g;
}

std::optional<StreetGrid> LoadStreetGrid(std::string& error) {
    auto j = ReadJsonFile(kStreetGridFile, error);
    if (!j) return std::nullopt;
    return ParseStreetGrid(*j, kStreetGridFile, error);
}

namespace {

GameObject* Slab(const std::string& name, lumo::Transform* parent, Vec3 pos, Vec3 size,
                 const std::shared_ptr<lumo::Material>& m) {
    GameObject* go = lumo::CreatePrimitive(lumo::PrimitiveType::Cube, name, parent, m);
    go->transform()->SetLocalPosition(pos);
    // The size goes in as scale, which children would inherit, so pieces are grouped under
    // unscaled objects instead of under a slab.
    go->transform()->SetLocalScale(size);
    return go;
}

// Static collision: a box on its own object, in world units.
void Solid(const std::string& name, lumo::Transform* parent, Vec3 center, Vec3 size) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(center);
    go->AddComponent<lumo::BoxCollider>()->SetSize(size);
}

}  // namespace

// Needs heights to be non-empty, and walls too once a height is above zero. With the default sizes
// the pitch is 52, the road lines run from -104 to 104 and HalfX is 110.
GameObject* BuildStreetGrid(const StreetGrid& g) {
    GameObject* root = GameObject::Create("StreetGrid");
    lumo::Transform* t = root->transform();
    float hx = g.HalfX(), hz = g.HalfZ();
    const float margin = 30;

    // The box is 1 thick and centred at -0.5, so its top lies at y 0. For HalfX 110 it is 280
    // wide, the same as the plane at scale 28.
    Solid("GroundCollider", t, {0, -0.5f, 0}, {2 * (hx + margin), 1, 2 * (hz + margin)});
    GameObject* ground = lumo::CreatePrimitive(lumo::PrimitiveType::Plane, "Ground", t,
                                               lumo::Material::Create(lumo::Color::Hex(0x6aa84f)));
    ground->transform()->SetLocalScale({(hx + margin) / 5, 1, (hz + margin) / 5});  // the plane is 10 x 10

    auto asphalt = lumo::Material::Create(lumo::Color::Hex(0x4a4f57));
    auto paint = lumo::Material::Create(lumo::Color::Hex(0xf2f2f2));
    auto kerb = lumo::Material::Create(lumo::Color::Hex(0xb9b4aa));
    auto park = lumo::Material::Create(lumo::Color::Hex(0x5d9b47));
    const float dash = 3, gap = 6;
    for (int i = 0; i <= g.blocksX; ++i) {
        float x = g.RoadLineX(i);
        Slab("RoadZ" + std::to_string(i), t, {x, 0.02f, 0}, {g.roadWidth, 0.04f, 2 * hz}, asphalt);
    }
    for (int j = 0; j <= g.blocksZ; ++j) {
        float z = g.RoadLineZ(j);
        // Tops at 0.045 against 0.04 for the strips along z: the two overlap at the crossings,
        // where equal heights would flicker.
        Slab("RoadX" + std::to_string(j), t, {0, 0.025f, z}, {2 * hx, 0.04f, g.roadWidth}, asphalt);
    }
    // Centre-line dashes between the crossings.
    GameObject* lines = GameObject::Create("Lines", t);
    for (int i = 0; i <= g.blocksX; ++i)
        for (int j = 0; j < g.blocksZ; ++j) {
            // The dashes stay 2 clear of the crossings. Between road lines at -104 and -52 with a
            // road 12 wide, z runs from -96 to -60 and dashes start at -96, -87, -78 and -69; one
            // at -60 would end past the limit.
            float z0 = g.RoadLineZ(j) + g.roadWidth * 0.5f + 2, z1 = g.RoadLineZ(j + 1) - g.roadWidth * 0.5f - 2;
            for (float z = z0; z + dash <= z1; z += dash + gap)
                Slab("Dash", lines->transform(), {g.RoadLineX(i), 0.06f, z + dash * 0.5f}, {0.3f, 0.02f, dash}, paint);
        }
    for (int j = 0; j <= g.blocksZ; ++j)
        for (int i = 0; i < g.blocksX; ++i) {
            float x0 = g.RoadLineX(i) + g.roadWidth * 0.5f + 2, x1 = g.RoadLineX(i + 1) - g.roadWidth * 0.5f - 2;
            for (float x = x0; x + dash <= x1; x += dash + gap)
                Slab("Dash", lines->transform(), {x + dash * 0.5f, 0.06f, g.RoadLineZ(j)}, {dash, 0.02f, 0.3f}, paint);
        }

    // Counts blocks with j running fastest and picks both height and wall colour, so the loop
    // order decides which block gets which entry. With blocksZ 4, block 1_2 has n = 6 and takes
    // entry 2 of a list of 4.
    int n = 0;
    for (int i = 0; i < g.blocksX; ++i)
        for (int j = 0; j < g.blocksZ; ++j, ++n) {
            std::string name = "Block" + std::to_string(i) + "_" + std::to_string(j);
            Vec3 c{(g.RoadLineX(i) + g.RoadLineX(i + 1)) * 0.5f, 0, (g.RoadLineZ(j) + g.RoadLineZ(j + 1)) * 0.5f};
            GameObject* block = GameObject::Create(name, t);
            block->transform()->SetLocalPosition(c);
            // The kerbed pavement a car can bump against but not climb.
            Slab("Pavement", block->transform(), {0, 0.08f, 0}, {g.blockSize, 0.16f, g.blockSize}, kerb);
            float height = g.heights[size_t(n) % g.heights.size()];
            float size = g.blockSize - 2 * g.sidewalk;
            if (height <= 0) {
                Slab("Park", block->transform(), {0, 0.17f, 0}, {size, 0.02f, size}, park);
            } else {
                BuildingStyle style;
                style.size = {size, height, size};
                style.wall = g.walls[size_t(n) % g.walls.size()];
                BuildBuilding("Building", style, block->transform());
                Solid("BuildingCollider", block->transform(), {0, height * 0.5f, 0}, {size, height, size});
            }
            Solid("PavementCollider", block->transform(), {0, 0.08f, 0}, {g.blockSize, 0.16f, g.blockSize});
        }

    // A low wall round the outer roads keeps the car in the city.
    const float wallH = 2, thick = 1;
    // The inner faces sit on the outer edge of the roads. North and south are longer by one
    // thickness at each end, which closes the corners.
    Solid("WallNorth", t, {0, wallH * 0.5f, hz + thick * 0.5f}, {2 * hx + 2 * thick, wallH, thick});
    Solid("WallSouth", t, {0, wallH * 0.5f, -hz - thick * 0.5f}, {2 * hx + 2 * thick, wallH, thick});
    Solid("WallEast", t, {hx + thick * 0.5f, wallH * 0.5f, 0}, {thick, wallH, 2 * hz});
    Solid("WallWest", t, {-hx - thick * 0.5f, wallH * 0.5f, 0}, {thick, wallH, 2 * hz});
    auto stone = lumo::Material::Create(lumo::Color::Hex(0x9e9a90));
    Slab("WallNorthModel", t, {0, 0.5f, hz + thick * 0.5f}, {2 * hx + 2 * thick, 1, thick}, stone);
    Slab("WallSouthModel", t, {0, 0.5f, -hz - thick * 0.5f}, {2 * hx + 2 * thick, 1, thick}, stone);
    Slab("WallEastModel", t, {hx + thick * 0.5f, 0.5f, 0}, {thick, 1, 2 * hz}, stone);
    Slab("WallWestModel", t, {-hx - thick * 0.5f, 0.5f, 0}, {thick, 1, 2 * hz}, stone);
    return root;
}

}  // namespace content
