#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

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
    auto levels = LoadLevels(*city, error);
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
        const LevelData& l = levels->levels[k];
        // The HUD finds each slot's pick-up point by this name.
        int pickUps = 0;
        for (const StopData& s : l.stops)
            if (s.kind == StopData::Kind::PickUp) {
                ++pickUps;
                EXPECT_EQ(s.name, "parking " + std::to_string(k + 1) + " pick");
            }
        EXPECT_EQ(pickUps, 1) << "slot " << k;
        EXPECT_TRUE(onRoad(l.spawn.x, l.spawn.y) || onQuay(l.spawn.y)) << "spawn of slot " << k;
        // A destination stands on a road or at one of the city's destinations (car parks).
        for (const StopData& s : l.stops) {
            if (s.kind != StopData::Kind::Destination) continue;
            bool atPlace = false;
            for (const city::Place* p : city->PlacesOf(city::PlaceKind::Destination))
                atPlace = atPlace || (lumo::Vec2{p->x, p->z} == s.at && p->yaw == s.heading);
            EXPECT_TRUE(onRoad(s.at.x, s.at.y) || atPlace) << s.name;
        }
    }
    // The pick-up camera watches from over the road, not from inside the houses behind the
    // passenger.
    ASSERT_EQ(levels->pickUpLocations.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        const PickUpLocation& at = levels->pickUpLocations[i];
        float yaw = at.at.z * 3.14159265f / 180.0f;
        lumo::Vec2 right{std::cos(yaw), -std::sin(yaw)}, ahead{std::sin(yaw), std::cos(yaw)};
        lumo::Vec2 cam = lumo::Vec2{at.at.x, at.at.y} + right * at.camera.x + ahead * at.camera.z;
        EXPECT_TRUE(onRoad(cam.x, cam.y)) << "pickCameraPosition" << i << " at " << cam.x << ", " << cam.y;
    }
}

// A copy of a stop under a name of its own.
json Renamed(json stop) {
    stop["name"] = stop["name"].get<std::string>() + " again";
    return stop;
}

// The destination at x, z on the plan instead of at its place.
json AtStop(json stop, double x, double z) {
    stop.erase("place");
    stop["at"] = json::array({x, z});
    return stop;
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
        {[](json& j) { j["passengerMode"]["stops"][0] = AtStop(j["passengerMode"]["stops"][0], 1e6, 0); },
         "passengerMode.stops[0].at"},
        {[](json& j) { j["levels"][6]["stops"][0]["objective"].erase("zh"); }, "levels[6].stops[0].objective.zh"},
        {[](json& j) { j["tutorial"]["zh"].erase(0); }, "tutorial"},
        {[](json& j) { j["levels"][0]["paint"] = 12; }, "levels[0].paint"},
        // Stop kinds: a drop-off needs its pick-up before it and ends the level; one pick-up
        // per level; passenger mode has no car for passengers.
        {[](json& j) { j["levels"][2]["stops"][0]["kind"] = "taxi"; }, "levels[2].stops[0].kind"},
        {[](json& j) { j["levels"][2]["stops"][2]["pickUp"] = 0; }, "levels[2].stops[2].pickUp"},
        {[](json& j) { j["levels"][2]["stops"][2]["pickUp"] = 2; }, "levels[2].stops[2].pickUp"},
        {[](json& j) { j["levels"][2]["stops"][2].erase("pickUp"); }, "levels[2].stops[2].pickUp"},
        {[](json& j) { j["levels"][2]["stops"].push_back(Renamed(j["levels"][2]["stops"][0])); }, "levels[2].stops[2].kind"},
        {[](json& j) { j["levels"][2]["stops"][0] = Renamed(j["levels"][2]["stops"][1]); }, "levels[2].stops[1].kind"},
        {[](json& j) { j["levels"][2]["stops"][0].erase("place"); }, "levels[2].stops[0].at"},
        {[](json& j) { j["levels"][2]["stops"][1]["carAt"] = json::array({1, 2}); }, "levels[2].stops[1].carAt"},
        {[](json& j) { j["passengerMode"]["stops"][0]["kind"] = "pickUp"; }, "passengerMode.stops[0].kind"},
        // Cars and destinations given by name.
        {[](json& j) { j["levels"][1]["car"] = "tram"; }, "levels[1].car"},
        {[](json& j) { j["levels"][1].erase("car"); }, "levels[1].car"},
        {[](json& j) { j["cars"][0]["mass"] = 10; }, "cars[0].mass"},
        {[](json& j) { j["cars"][1]["name"] = j["cars"][0]["name"]; }, "cars[1].name"},
        {[](json& j) { j["levels"][1]["stops"][0]["place"] = "PickUp3"; }, "levels[1].stops[0].place"},
        {[](json& j) { j["levels"][1]["stops"][0]["place"] = "Nowhere"; }, "levels[1].stops[0].place"},
        {[](json& j) { j["levels"][5]["stops"][0]["place"] = "Destination7"; }, "levels[5].stops[0].place"},
        {[](json& j) { j["levels"][5]["stops"][0]["parkingLot"] = "TyreStop"; }, "levels[5].stops[0].parkingLot"},
        {[](json& j) { j["levels"][5]["stops"][0].erase("parkingLot"); }, "levels[5].stops[0].parkingLot"},
        {[](json& j) { j["passengerMode"]["stops"][0]["kind"] = "tyre"; }, "passengerMode.stops[0].kind"},
        // The game finds a stop by its name, in whichever level.
        {[](json& j) { j["levels"][4]["stops"][1]["name"] = "parking 2 pick"; }, "levels[4].stops[1].name"},
        {[](json& j) { j["passengerMode"]["stops"][0]["name"] = "parking 10 drop"; }, "passengerMode.stops[0].name"},
        // Numbers no level can use.
        {[](json& j) { j["levels"][3]["timeLeft"] = 1e30; }, "levels[3].timeLeft"},
        {[](json& j) { j["levels"][4]["spawn"][2] = 1e30; }, "levels[4].spawn"},
        {[](json& j) { j["levels"][4]["spawn"][0] = 1e300; }, "levels[4].spawn"},
        {[](json& j) { j["levels"][2]["stops"][1]["carAt"] = json::array({61.75, -92.3, 1e9}); }, "levels[2].stops[1].carAt"},
        {[](json& j) { j["levels"][2]["stops"][2]["pickUp"] = json::parse("18446744073709551615"); }, "levels[2].stops[2].pickUp"},
        {[](json& j) { j["cars"][2]["topSpeed"] = 1e30; }, "cars[2].topSpeed"},
        {[](json& j) {
             json& stop = j["passengerMode"]["stops"][0];
             stop = AtStop(stop, 0, -30);
             stop["heading"] = 1e30;
         },
         "passengerMode.stops[0].heading"},
        // A destination the car cannot reach: 1 km away, off the ground, or on the ground far
        // from any road.
        {[](json& j) { j["levels"][2]["stops"][0] = AtStop(j["levels"][2]["stops"][0], 1000, 0); }, "levels[2].stops[0].at"},
        {[](json& j) { j["levels"][2]["stops"][0] = AtStop(j["levels"][2]["stops"][0], 370, 0); }, "levels[2].stops[0].at"},
        {[](json& j) { j["levels"][7]["spawn"] = json::array({0, -300, 0}); }, "levels[7].spawn"},
    };
    auto city = city::LoadCity(city::CityFolder(), &error);
    ASSERT_TRUE(city) << error;
    for (const Case& c : cases) {
        json j = *levels;
        c.spoil(j);
        std::string why;
        bool read = bool(ParseLevels(j, kLevelsFile, *city, why));
        EXPECT_FALSE(read) << c.field;
        std::string file = kLevelsFile;
        EXPECT_EQ(why.rfind(file + ": " + c.field + ":", 0), 0u) << why;
    }
}

// The pick-up and drop places are the city's: a place the stops cannot use refuses the
// levels, naming the city's file and the place's field.
TEST_F(LevelDataTest, APickUpPlaceTheStopsCannotUseIsRefusedInTheCitysFile) {
    std::string error;
    auto levels = ReadJsonFile(kLevelsFile, error);
    auto city = city::LoadCity(city::CityFolder(), &error);
    ASSERT_TRUE(levels && city) << error;
    auto index = [&](const char* name) {
        return "places[" + std::to_string(city->FindPlace(name) - city->places.data()) + "]";
    };
    struct Case {
        const char* place;
        std::function<void(city::Place&)> spoil;
        const char* field;
    };
    const Case cases[] = {
        // A passenger standing in the zone would board at once; one walking to a point
        // outside it would never board.
        {"PickUp3", [](city::Place& p) { p.spawn = {1, 0}; }, "spawn"},
        {"PickUp3", [](city::Place& p) { p.walk = {9, 0}; }, "walk"},
        {"PickUp5", [](city::Place& p) { p.camera.y = 0; }, "camera"},
        {"DropOff7", [](city::Place& p) { p.x = -5000; }, "x"},
    };
    for (const Case& c : cases) {
        city::CityData spoilt = *city;
        for (city::Place& p : spoilt.places)
            if (p.name == c.place) c.spoil(p);
        std::string why;
        EXPECT_FALSE(ParseLevels(*levels, kLevelsFile, spoilt, why)) << c.place;
        EXPECT_EQ(why.rfind(std::string(kCityPlacesFile) + ": " + index(c.place) + "." + c.field + ":", 0), 0u) << why;
    }
}

// The service places stand at the city's places and services.json only says which work and
// how; a bad entry refuses the file, naming it and the field.
TEST_F(LevelDataTest, TheServicePlacesAreTheCitysAndABadEntryRefusesTheFile) {
    std::string error;
    auto city = city::LoadCity(city::CityFolder(), &error);
    ASSERT_TRUE(city) << error;
    auto services = LoadServices(*city, error);
    ASSERT_TRUE(services) << error;
    ASSERT_GE(services->washStations.size(), 1u);
    // The first station is the one a dirty car is sent to.
    const city::Place* first = city->FindPlace("WashStation0");
    EXPECT_EQ(services->washStations[0].at, lumo::Vec2(first->x, first->z));
    // The washed car comes out ahead of the bay, facing on.
    EXPECT_NEAR(services->washStations[0].exit.y - first->z, 14.0f, 0.01f);
    ASSERT_EQ(services->fuelStations.size(), 1u);
    EXPECT_EQ(services->fuelStations[0].washStation, 0);
    EXPECT_FALSE(services->tyreStops.empty() || services->dirtZones.empty() || services->dustZones.empty() ||
                 services->water.empty());

    auto file = ReadJsonFile(kServicesFile, error);
    ASSERT_TRUE(file) << error;
    struct Case {
        std::function<void(json&)> spoil;
        std::string field;
    };
    const Case cases[] = {
        {[](json& j) { j["washStations"] = json::array(); }, "washStations"},
        {[](json& j) { j["washStations"][1]["place"] = "WashStation7"; }, "washStations[1].place"},
        {[](json& j) { j["washStations"][1]["place"] = "TyreStop"; }, "washStations[1].place"},
        {[](json& j) { j["washStations"][1]["place"] = "WashStation0"; }, "washStations[1].place"},
        {[](json& j) { j["washStations"][0]["exitAhead"] = 2; }, "washStations[0].exitAhead"},
        {[](json& j) { j["washStations"][0]["exitAhead"] = 1e30; }, "washStations[0].exitAhead"},
        // The fuel station belongs to a wash station that must work.
        {[](json& j) { j["washStations"].erase(0); }, "washStations"},
        {[](json& j) { j["tyreStops"][0]["parkingLot"] = "PickUp0"; }, "tyreStops[0].parkingLot"},
        {[](json& j) { j["tyreStops"][0].erase("place"); }, "tyreStops[0].place"},
        {[](json& j) { j["tyreStops"] = 3; }, "tyreStops"},
    };
    for (const Case& c : cases) {
        json j = *file;
        c.spoil(j);
        std::string why;
        EXPECT_FALSE(ParseServices(j, kServicesFile, *city, why)) << c.field;
        EXPECT_EQ(why.rfind(std::string(kServicesFile) + ": " + c.field + ":", 0), 0u) << why;
    }
}

// The levels are read with their services: a refused services file refuses them (a level
// without its wash stations could never wash a dirty car), and a file that is no JSON says
// where it breaks, or which number it cannot hold.
TEST_F(LevelDataTest, ARefusedServicesFileOrABrokenTextRefusesTheLevels) {
    std::string error;
    auto city = city::LoadCity(city::CityFolder(), &error);
    ASSERT_TRUE(city) << error;
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("lumo_levels_refusal_" + std::to_string(getpid()));
    fs::create_directories(root / "content/levels");
    fs::copy_file(fs::path(LUMO_TEST_SOURCE_DIR) / kLevelsFile, root / kLevelsFile, fs::copy_options::overwrite_existing);
    auto write = [&](const char* file, const std::string& text) { std::ofstream(root / file) << text; };
    lumo::SetResourceRoot(root.string());
    write(kServicesFile, R"({"washStations": [{"place": "WashStation0", "exitAhead": "far"}]})");
    EXPECT_FALSE(LoadLevels(*city, error));
    EXPECT_EQ(error.rfind(std::string(kServicesFile) + ": washStations[0].exitAhead: ", 0), 0u) << error;
    write(kServicesFile, "{\n  \"washStations\": [\n    {\"place\": \"WashStation0\" \"exitAhead\": 14}\n  ]\n}\n");
    EXPECT_FALSE(LoadLevels(*city, error));
    EXPECT_EQ(error.rfind(std::string(kServicesFile) + ": not valid JSON: line 3, column 40: ", 0), 0u) << error;
    // A number beyond what a double holds is no JSON the game can read either.
    write(kServicesFile, R"({"washStations": [{"place": "WashStation0", "exitAhead": 4e342}]})");
    EXPECT_FALSE(LoadLevels(*city, error));
    EXPECT_EQ(error.rfind(std::string(kServicesFile) + ": not valid JSON: ", 0), 0u) << error;
    EXPECT_NE(error.find("4e342"), std::string::npos) << error;
    fs::remove_all(root);
}

}  // namespace
}  // namespace content
