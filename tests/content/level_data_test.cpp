#include <gtest/gtest.h>

#include "content/city/city_data.h"
#include "content/data_file.h"
#include "content/levels/level_data.h"
#include "content/levels/service_data.h"
#include "engine/assets/assets.h"

namespace content {
namespace {

using nlohmann::json;

class LevelDataTest : public ::testing::Test {
protected:
    void SetUp() override { lumo::SetResourceRoot(LUMO_TEST_SOURCE_DIR); }
};

TEST_F(LevelDataTest, TheShippedFilesReadWhole) {
    std::string error;
    auto city = city::LoadCity(city::CityFolder(), &error);
    ASSERT_TRUE(city) << error;
    auto levels = LoadLevels(error);
    ASSERT_TRUE(levels) << error;
    ASSERT_EQ(levels->levels.size(), 10u);
    EXPECT_GE(levels->tutorialEn.size(), 5u);
    EXPECT_EQ(levels->tutorialEn.size(), levels->tutorialZh.size());
    // On a road of the city: within a road's half width of the line between its crossings.
    auto onRoad = [&](float x, float z) {
        for (const city::Road& r : city->roads) {
            const city::Node& a = city->nodes[size_t(r.from)];
            const city::Node& b = city->nodes[size_t(r.to)];
            lumo::Vec2 ab{b.x - a.x, b.z - a.z}, ap{x - a.x, z - a.z};
            float t = std::clamp(lumo::Vec2::Dot(ap, ab) / lumo::Vec2::Dot(ab, ab), 0.0f, 1.0f);
            if (lumo::Vec2::Distance(ap, ab * t) < float(r.lanes) * city->layout.laneWidth) return true;
        }
        return false;
    };
    // Or on the quay, between the harbour road and the water.
    float south = city->nodes[0].z;
    for (const city::Node& n : city->nodes) south = std::min(south, n.z);
    const city::Place* water = city->FindPlace("Water");
    ASSERT_NE(water, nullptr);
    auto onQuay = [&](float z) { return z < south - city->layout.laneWidth && z > water->z + water->d * 0.5f; };
    for (size_t k = 0; k < levels->levels.size(); ++k) {
        // The HUD finds each slot's pick-up point by this name.
        EXPECT_EQ(levels->levels[k].stops.at(0).name, "parking " + std::to_string(k + 1) + " pick");
        const LevelData& l = levels->levels[k];
        EXPECT_TRUE(onRoad(l.spawn.x, l.spawn.y) || onQuay(l.spawn.y)) << "spawn of slot " << k;
        for (const StopData& s : l.stops) EXPECT_TRUE(onRoad(s.at.x, s.at.y)) << s.name;
    }
}

// A bad value anywhere refuses the whole file, naming the file and the field.
TEST_F(LevelDataTest, ABadFileIsRefusedWithItsNameAndField) {
    std::string error;
    auto levels = ReadJsonFile(kLevelsFile, error);
    ASSERT_TRUE(levels) << error;
    struct Case {
        std::function<void(json&)> spoil;
        std::string field;
    };
    const Case cases[] = {
        {[](json& j) { j["levels"].erase(9); }, "levels"},
        {[](json& j) { j["levels"][3]["timeLeft"] = -1; }, "levels[3].timeLeft"},
        {[](json& j) { j["levels"][4]["spawn"] = json::array({1, 2}); }, "levels[4].spawn"},
        {[](json& j) { j["levels"][5]["stops"][0]["at"][0] = 1e6; }, "levels[5].stops[0].at"},
        {[](json& j) { j["levels"][6]["stops"][0]["objective"].erase("zh"); }, "levels[6].stops[0].objective.zh"},
        {[](json& j) { j["tutorial"]["zh"].erase(0); }, "tutorial"},
        {[](json& j) { j["levels"][0]["paint"] = 12; }, "levels[0].paint"},
    };
    for (const Case& c : cases) {
        json j = *levels;
        c.spoil(j);
        std::string why;
        bool read = bool(ParseLevels(j, kLevelsFile, why));
        EXPECT_FALSE(read) << c.field;
        std::string file = kLevelsFile;
        EXPECT_EQ(why.rfind(file + ": " + c.field + ":", 0), 0u) << why;
    }
}

// The service places: read whole, at the city's places of the same role, and refused
// whole for a bad value.
TEST_F(LevelDataTest, TheServicePlacesStandAtTheCitysPlacesAndABadOneRefusesTheFile) {
    std::string error;
    auto city = city::LoadCity(city::CityFolder(), &error);
    auto services = LoadServices(error);
    ASSERT_TRUE(city && services) << error;
    auto at = [&](const std::string& place, lumo::Vec2 p) {
        const city::Place* c = city->FindPlace(place);
        return c && lumo::Vec2::Distance({c->x, c->z}, p) < 3.0f;
    };
    ASSERT_GE(services->washStations.size(), 1u);
    for (size_t i = 0; i < services->washStations.size(); ++i)
        EXPECT_TRUE(at("WashStation" + std::to_string(i), services->washStations[i].at)) << "washStations[" << i << "]";
    ASSERT_EQ(services->fuelStations.size(), 1u);
    EXPECT_TRUE(at("FuelStation", services->fuelStations[0].at));
    ASSERT_EQ(services->tyreStops.size(), 1u);
    EXPECT_TRUE(at("TyreStop", services->tyreStops[0].at));
    for (size_t i = 0; i < services->dirtZones.size(); ++i)
        EXPECT_TRUE(at("DirtZone" + std::to_string(i), services->dirtZones[i].at)) << "dirtZones[" << i << "]";
    for (size_t i = 0; i < services->dustZones.size(); ++i)
        EXPECT_TRUE(at("DustZone" + std::to_string(i), services->dustZones[i].at)) << "dustZones[" << i << "]";
    // The water zones line the harbour's edge, where the quay drops into the water.
    const city::Place* water = city->FindPlace("Water");
    ASSERT_NE(water, nullptr);
    for (const auto& w : services->water) EXPECT_NEAR(w.at.y + w.size.y * 0.5f, water->z + water->d * 0.5f, 0.5f);
    EXPECT_FALSE(services->dirtZones.empty() || services->dustZones.empty() || services->water.empty());

    auto file = ReadJsonFile(kServicesFile, error);
    ASSERT_TRUE(file) << error;
    struct Case {
        std::function<void(json&)> spoil;
        std::string field;
    };
    const Case cases[] = {
        {[](json& j) { j["washStations"] = json::array(); }, "washStations"},
        {[](json& j) { j["washStations"][0]["exit"] = json::array({1, 2}); }, "washStations[0].exit"},
        {[](json& j) { j["washStations"][1]["heading"] = "north"; }, "washStations[1].heading"},
        {[](json& j) { j["fuelStations"][0]["washStation"] = 7; }, "fuelStations[0].washStation"},
        {[](json& j) { j["tyreStops"][0].erase("parkingLot"); }, "tyreStops[0].parkingLot"},
        {[](json& j) { j["dirtZones"][0]["size"] = json::array({0, 5}); }, "dirtZones[0].size"},
        {[](json& j) { j["water"][0]["at"][1] = 5000; }, "water[0].at"},
        {[](json& j) { j["dustZones"] = 3; }, "dustZones"},
    };
    for (const Case& c : cases) {
        json j = *file;
        c.spoil(j);
        std::string why;
        EXPECT_FALSE(ParseServices(j, kServicesFile, why)) << c.field;
        EXPECT_EQ(why.rfind(std::string(kServicesFile) + ": " + c.field + ":", 0), 0u) << why;
    }
}

}  // namespace
}  // namespace content
