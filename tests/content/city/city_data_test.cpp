// The city's data files: the shipped ones read, broken ones are refused with file and field.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/city/city_builder.h"
#include "content/city/city_data.h"
#include "game/levels/traffic/traffic_sim.h"

namespace content::city {
namespace {

using nlohmann::json;

std::string Read(const std::string& name) {
    std::ifstream in(std::string(LUMO_SOURCE_DIR) + "/content/city/" + name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

CityFiles Shipped() { return {Read("roads.json"), Read("blocks.json"), Read("places.json"), Read("traffic.json")}; }

TEST(CityDataTest, ShippedCityReadsWithEveryPlaceTheLevelsNeed) {
    std::string error;
    std::optional<CityData> city = LoadCity(std::string(LUMO_SOURCE_DIR) + "/content/city", &error);
    ASSERT_TRUE(city) << error;
    EXPECT_EQ(city->PlacesOf(PlaceKind::PickUp).size(), 10u);
    EXPECT_EQ(city->PlacesOf(PlaceKind::DropOff).size(), 10u);
    EXPECT_GE(city->PlacesOf(PlaceKind::Destination).size(), 5u);
    EXPECT_GE(city->PlacesOf(PlaceKind::Dirt).size(), 2u);
    EXPECT_GE(city->PlacesOf(PlaceKind::Dust).size(), 1u);
    ASSERT_NE(city->FindPlace("FuelStation"), nullptr);
    EXPECT_EQ(city->FindPlace("FuelStation")->wash, "WashStation0");
    EXPECT_NE(city->FindPlace("TyreStop"), nullptr);
    EXPECT_GE(city->traffic.cars, 30);
    // At least 6 x 6 blocks on a street grid, and an avenue.
    EXPECT_GE(city->blocks.size(), 36u);
    EXPECT_TRUE(std::any_of(city->roads.begin(), city->roads.end(), [](const Road& r) { return r.lanes >= 2; }));
    // Every lane of the city is reachable from every other.
    traffic::RoadGraph g;
    g.Build(ToRoadNetwork(*city));
    EXPECT_TRUE(g.IsStronglyConnected());
}

TEST(CityDataTest, ShippedTrafficKeepsMovingForFiveMinutes) {
    std::string error;
    std::optional<CityData> city = LoadCity(std::string(LUMO_SOURCE_DIR) + "/content/city", &error);
    ASSERT_TRUE(city) << error;
    traffic::TrafficSettings s;
    s.cars = city->traffic.cars;
    s.timing = {city->traffic.green, city->traffic.amber, city->traffic.allRed};
    traffic::TrafficSim sim;
    sim.Setup(ToRoadNetwork(*city), s, 1);
    sim.SpawnAll();
    ASSERT_EQ(int(sim.Cars().size()), city->traffic.cars);
    float longestStand = 0;
    for (int i = 0; i < 50 * 300; ++i) {
        sim.Step(0.02f, {});
        for (const traffic::TrafficCar& c : sim.Cars()) longestStand = std::max(longestStand, c.stoppedFor);
    }
    // Nobody waits longer than a red and a queue, so no car ever needs rescuing.
    EXPECT_LT(longestStand, s.stuckSeconds);
}

struct Breakage {
    const char* file;
    std::function<void(json&)> edit;
    const char* expected;  // fragment of the refusal
};

TEST(CityDataTest, ABrokenFileIsRefusedNamingFileAndField) {
    const Breakage cases[] = {
        {"roads.json", [](json& j) { j["roads"][3].erase("from"); }, "roads.json: roads[3].from: missing field"},
        {"roads.json", [](json& j) { j["roads"][0]["lanes"] = 0; }, "roads.json: roads[0].lanes: must be from 1 to 3"},
        {"roads.json", [](json& j) { j["roads"][2]["to"] = "Z9"; }, "roads.json: roads[2].to: unknown node \"Z9\""},
        {"roads.json", [](json& j) { j["nodes"][1]["x"] = "far"; }, "roads.json: nodes[1].x: must be a number"},
        {"roads.json", [](json& j) { j["nodes"][1]["name"] = j["nodes"][0]["name"]; }, "nodes[1].name: \"A1\" is named twice"},
        {"blocks.json", [](json& j) { j["blocks"][5]["kind"] = "pond"; }, "blocks.json: blocks[5].kind: unknown kind \"pond\""},
        {"blocks.json", [](json& j) { j["blocks"][2]["floors"] = json::array({5, 2}); }, "blocks.json: blocks[2].floors: must be"},
        {"blocks.json", [](json& j) { j.erase("ground"); }, "blocks.json: ground: missing field"},
        {"places.json", [](json& j) { j["places"][3]["kind"] = "teleporter"; }, "places.json: places[3].kind: unknown kind \"teleporter\""},
        {"places.json", [](json& j) { j["places"][2]["wash"] = "Nowhere"; }, "places.json: places[2].wash: \"Nowhere\" is not a wash station"},
        {"places.json",
         [](json& j) {
             for (json& p : j["places"])
                 if (p["name"] == "PickUp7") p["name"] = "PickUp77";
         },
         "places.json: places: needs a pick-up location named \"PickUp7\""},
        {"places.json",
         [](json& j) {
             for (json& p : j["places"])
                 if (p["name"] == "PickUp0") p["spawn"] = json::array({1});
         },
         ".spawn: must be a list of 2 numbers"},
        {"traffic.json", [](json& j) { j["traffic"]["cars"] = "many"; }, "traffic.json: traffic.cars: must be a whole number"},
        {"traffic.json", [](json& j) { j["traffic"]["green"] = -1; }, "traffic.json: traffic.green: must be greater than 0"},
    };
    for (const Breakage& b : cases) {
        CityFiles files = Shipped();
        std::string* text = std::string(b.file) == "roads.json"    ? &files.roads
                            : std::string(b.file) == "blocks.json" ? &files.blocks
                            : std::string(b.file) == "places.json" ? &files.places
                                                                   : &files.traffic;
        json j = json::parse(*text);
        b.edit(j);
        *text = j.dump();
        std::string error;
        EXPECT_FALSE(ParseCity(files, &error)) << b.expected;
        EXPECT_NE(error.find(b.expected), std::string::npos) << "got: " << error;
    }
    CityFiles files = Shipped();
    files.roads = "{ \"layout\": ";
    std::string error;
    EXPECT_FALSE(ParseCity(files, &error, "content/city"));
    EXPECT_EQ(error.rfind("content/city/roads.json: not valid JSON", 0), 0u) << error;
}

}  // namespace
}  // namespace content::city
