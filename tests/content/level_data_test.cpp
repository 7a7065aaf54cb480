#include <gtest/gtest.h>

#include "content/city/street_grid.h"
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
    auto grid = LoadStreetGrid(error);
    ASSERT_TRUE(grid) << error;
    EXPECT_GT(grid->HalfX(), 100);
    auto levels = LoadLevels(error);
    ASSERT_TRUE(levels) << error;
    ASSERT_EQ(levels->levels.size(), 10u);
    EXPECT_GE(levels->tutorialEn.size(), 5u);
    EXPECT_EQ(levels->tutorialEn.size(), levels->tutorialZh.size());
    for (size_t k = 0; k < levels->levels.size(); ++k) {
        // The HUD finds each slot's pick-up point by this name.
        EXPECT_EQ(levels->levels[k].stops.at(0).name, "parking " + std::to_string(k + 1) + " pick");
        // Every start and stop lies on a road of the grid (on one of its lines).
        auto onRoad = [&](float x, float z) {
            for (int i = 0; i <= grid->blocksX; ++i)
                if (std::abs(x - grid->RoadLineX(i)) < grid->roadWidth * 0.5f && std::abs(z) < grid->HalfZ()) return true;
            for (int j = 0; j <= grid->blocksZ; ++j)
                if (std::abs(z - grid->RoadLineZ(j)) < grid->roadWidth * 0.5f && std::abs(x) < grid->HalfX()) return true;
            return false;
        };
        const LevelData& l = levels->levels[k];
        EXPECT_TRUE(onRoad(l.spawn.x, l.spawn.y)) << "spawn of slot " << k;
        for (const StopData& s : l.stops) EXPECT_TRUE(onRoad(s.at.x, s.at.y)) << s.name;
    }
}

// A bad value anywhere refuses the whole file, naming the file and the field.
TEST_F(LevelDataTest, ABadFileIsRefusedWithItsNameAndField) {
    std::string error;
    auto levels = ReadJsonFile(kLevelsFile, error);
    auto grid = ReadJsonFile(kStreetGridFile, error);
    ASSERT_TRUE(levels && grid) << error;
    struct Case {
        bool isGrid;
        std::function<void(json&)> spoil;
        std::string field;
    };
    const Case cases[] = {
        {true, [](json& j) { j["blockSize"] = "wide"; }, "blockSize"},
        {true, [](json& j) { j["blocksX"] = 0; }, "blocksX"},
        {true, [](json& j) { j["heights"][2] = -4; }, "heights[2]"},
        {true, [](json& j) { j["walls"][1] = "#12345"; }, "walls[1]"},
        {true, [](json& j) { j.erase("roadWidth"); }, "roadWidth"},
        {false, [](json& j) { j["levels"].erase(9); }, "levels"},
        {false, [](json& j) { j["levels"][3]["timeLeft"] = -1; }, "levels[3].timeLeft"},
        {false, [](json& j) { j["levels"][4]["spawn"] = json::array({1, 2}); }, "levels[4].spawn"},
        {false, [](json& j) { j["levels"][5]["stops"][0]["at"][0] = 1e6; }, "levels[5].stops[0].at"},
        {false, [](json& j) { j["levels"][6]["stops"][0]["objective"].erase("zh"); }, "levels[6].stops[0].objective.zh"},
        {false, [](json& j) { j["tutorial"]["zh"].erase(0); }, "tutorial"},
        {false, [](json& j) { j["levels"][0]["paint"] = 12; }, "levels[0].paint"},
    };
    for (const Case& c : cases) {
        json j = c.isGrid ? *grid : *levels;
        c.spoil(j);
        std::string why;
        bool read = c.isGrid ? bool(ParseStreetGrid(j, kStreetGridFile, why)) : bool(ParseLevels(j, kLevelsFile, why));
        EXPECT_FALSE(read) << c.field;
        std::string file = c.isGrid ? kStreetGridFile : kLevelsFile;
        EXPECT_EQ(why.rfind(file + ": " + c.field + ":", 0), 0u) << why;
    }
}

// The service places: read whole, on the grid's roads, and refused whole for a bad value.
TEST_F(LevelDataTest, TheServicePlacesStandOnRoadsAndABadOneRefusesTheFile) {
    std::string error;
    auto grid = LoadStreetGrid(error);
    auto services = LoadServices(error);
    ASSERT_TRUE(grid && services) << error;
    auto onRoad = [&](lumo::Vec2 p) {
        for (int i = 0; i <= grid->blocksX; ++i)
            if (std::abs(p.x - grid->RoadLineX(i)) < grid->roadWidth * 0.5f && std::abs(p.y) < grid->HalfZ()) return true;
        for (int j = 0; j <= grid->blocksZ; ++j)
            if (std::abs(p.y - grid->RoadLineZ(j)) < grid->roadWidth * 0.5f && std::abs(p.x) < grid->HalfX()) return true;
        return false;
    };
    ASSERT_GE(services->washStations.size(), 1u);
    for (const auto& w : services->washStations) {
        EXPECT_TRUE(onRoad(w.at));
        EXPECT_TRUE(onRoad({w.exit.x, w.exit.y}));
    }
    for (const auto& t : services->tyreStops) EXPECT_TRUE(onRoad(t.at) && onRoad(t.parkingLot));
    for (const auto* zones : {&services->dirtZones, &services->dustZones, &services->water})
        for (const auto& z : *zones) EXPECT_TRUE(onRoad(z.at));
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
