// The city built from its data: refused whole on bad data, solid where a car can hit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/city/city_builder.h"
#include "engine/assets/assets.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/levels/traffic/traffic_system.h"
#include "tests/support/engine_fixture.h"

namespace content::city {
namespace {

namespace fs = std::filesystem;
using lumo::GameObject;
using lumo::Vec3;

class CityBuilderTest : public lumo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        lumo::SetResourceRoot(LUMO_SOURCE_DIR);
    }
    void TearDown() override {
        lumo::SetResourceRoot(".");
        EngineTest::TearDown();
    }
};

TEST_F(CityBuilderTest, ABadFileBuildsNothingAndSaysWhichFile) {
    fs::path root = fs::temp_directory_path() / "lumo_city_refusal";
    fs::create_directories(root / "content/city");
    for (const char* f : {"roads.json", "blocks.json", "places.json", "traffic.json"})
        fs::copy_file(fs::path(LUMO_SOURCE_DIR) / "content/city" / f, root / "content/city" / f, fs::copy_options::overwrite_existing);
    {
        std::ofstream broken(root / "content/city/traffic.json");
        broken << R"({"traffic": {"cars": 34, "green": 12, "amber": "long", "allRed": 1}})";
    }
    lumo::SetResourceRoot(root.string());
    lumo::LogCapture log;
    GameObject* parent = GameObject::Create("LevelArea");
    EXPECT_EQ(BuildCity(parent->transform()), nullptr);
    EXPECT_TRUE(log.Contains("content/city/traffic.json: traffic.amber: must be a number")) << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_EQ(parent->transform()->ChildCount(), 0);
    EXPECT_EQ(GameObject::Find("CityColliders"), nullptr);
    EXPECT_TRUE(lumo::MeshRenderer::All().empty());
    fs::remove_all(root);
}

TEST_F(CityBuilderTest, ShippedCityStandsWithItsPlacesTrafficAndSolids) {
    GameObject* city = BuildCity(nullptr);
    ASSERT_NE(city, nullptr);
    Frames(2);
    // The named places the levels point at.
    for (const char* path : {"Places/WashStation0/Entrance", "Places/WashStation0/ExitSpawn", "Places/FuelStation",
                             "Places/TyreStop", "Places/PickUp4/civilianSpawnPoints4", "Places/PickUp4/pickCameraPosition4",
                             "Places/DropOff9", "Places/Destination0", "Places/DirtZone0", "Places/DustZone0", "Places/Water"})
        EXPECT_NE(city->transform()->Find(path), nullptr) << path;
    auto* entrance = city->transform()->Find("Places/WashStation0/Entrance")->gameObject()->GetComponent<lumo::BoxCollider>();
    ASSERT_NE(entrance, nullptr);
    EXPECT_TRUE(entrance->IsTrigger());
    GameObject* water = city->transform()->Find("Places/Water")->gameObject();
    EXPECT_EQ(water->layer(), kWaterLayer);
    // At least 30 traffic cars.
    auto* traffic = city->GetComponentInChildren<traffic::TrafficSystem>();
    ASSERT_NE(traffic, nullptr);
    EXPECT_GE(int(traffic->Sim().Cars().size()), 30);
    // Few draws for thousands of pieces: one mesh per material and cell.
    int batches = city->transform()->Find("Batches")->ChildCount();
    EXPECT_GT(batches, 10);
    EXPECT_LT(batches, 500);
    // Solid where a car can hit: a ray along a downtown street at bonnet height stops at
    // a lamp, tree or building before it crosses the block; the kerb holds a car up.
    lumo::RaycastHit hit;
    uint32_t cityMask = 1u << kCityLayer;
    ASSERT_TRUE(lumo::Physics::Raycast(Vec3{-90, 0.8f, -45}, Vec3{1, 0, 0}, &hit, 60, cityMask));
    EXPECT_LT(hit.distance, 50);
    ASSERT_TRUE(lumo::Physics::Raycast(Vec3{-90, 5, -100}, Vec3{0, -1, 0}, &hit, 10, cityMask));
    EXPECT_NEAR(hit.point.y, 0.15f, 0.01f);
}

// Every number at the far end of its range still builds a city of the same order as the
// shipped one: the ranges are what keeps a designer's typo from filling memory (props
// every few metres of a road kilometres wide) or indexing past the builder's tables.
TEST_F(CityBuilderTest, ACityAtTheEndsOfEveryRangeBuildsWithinBounds) {
    auto read = [](const char* name) {
        std::ifstream in(fs::path(LUMO_SOURCE_DIR) / "content/city" / name);
        return nlohmann::json::parse(in);
    };
    nlohmann::json roads = read("roads.json"), blocks = read("blocks.json"), places = read("places.json"),
                   traffic = read("traffic.json");
    auto size = [this](const CityFiles& files) {
        std::string error;
        std::optional<CityData> data = ParseCity(files, &error);
        EXPECT_TRUE(data) << error;
        if (!data) return size_t(0);
        GameObject* city = BuildCity(nullptr, *data);
        size_t vertices = 0;
        for (const lumo::MeshRenderer* m : lumo::MeshRenderer::All())
            if (m->mesh) vertices += size_t(m->mesh->VertexCount());
        GameObject::Destroy(city);
        Frames(1);
        return vertices;
    };
    size_t shipped = size({roads.dump(), blocks.dump(), places.dump(), traffic.dump()});
    roads["layout"] = {{"laneWidth", 5}, {"sidewalk", 8}, {"kerbHeight", 0.4}, {"crossingMargin", 10}};
    for (auto& r : roads["roads"]) r["lanes"] = 3;
    blocks["ground"] = {{"x0", -1000}, {"z0", -1000}, {"x1", 1000}, {"z1", 1000}};
    for (auto& b : blocks["blocks"])
        if (b.contains("floors")) b["floors"] = nlohmann::json::array({40, 40});
    traffic["traffic"] = {{"cars", 200}, {"pedestrians", 300}, {"green", 120}, {"amber", 10}, {"allRed", 10}};
    size_t widest = size({roads.dump(), blocks.dump(), places.dump(), traffic.dump()});
    ASSERT_GT(shipped, 0u);
    EXPECT_LT(widest, shipped * 4) << "shipped " << shipped << " vertices, at the ranges' ends " << widest;
}

}  // namespace
}  // namespace content::city
