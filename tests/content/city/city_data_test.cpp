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

// Checks the shipped city files in two ways. Unchanged, they must load with the places the levels
// need, a connected road network and traffic that keeps moving. With one spot broken per case,
// ParseCity must refuse them and say where: the shipped text is parsed to JSON, edited, dumped and
// handed over with the other three files. Many edits pick an entry by its index, so reordering the
// lists in the data files can move a case onto a different entry.
std::string Read(const std::string& name) {
    // A file that does not open gives an empty text rather than an error here; the failure shows
    // when that text is parsed.
    std::ifstream in(std::string(LUMO_SOURCE_DIR) + "/content/city/" + name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The order must be that of CityFiles: all four are strings, so the compiler would not notice two
// of them swapped.
CityFiles Shipped() { return {Read("roads.json"), Read("blocks.json"), Read("places.json"), Read("traffic.json")}; }

TEST(CityDataTest, ShippedCityReadsWithEveryPlaceTheLevelsNeed) {
    std::string error;
    std::optional<CityData> city = LoadCity(std::string(LUMO_SOURCE_DIR) + "/content/city", &error);
    ASSERT_TRUE(city) << error;
    // Pick-ups and drop-offs are counted exactly, the other kinds only from below, so an eleventh
    // pick-up fails here while a sixth destination does not.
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
    // An avenue here is a road whose lanes value is 2 or more, out of the 1 to 3 the parser
    // accepts.
    EXPECT_TRUE(std::any_of(city->roads.begin(), city->roads.end(), [](const Road& r) { return r.lanes >= 2; }));
    // Every lane of the city is reachable from every other.
    traffic::RoadGraph g;
    // Strong connection asks for a way in both directions between any two lanes, so a lane that
    // can be entered but not left fails.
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
    // Without this check a city that found room for just a few cars would pass the standing test
    // too easily.
    ASSERT_EQ(int(sim.Cars().size()), city->traffic.cars);
    float longestStand = 0;
    // Steps of 0.02 s make 50 a second, so 50 * 300 = 15000 steps are 300 s.
    for (int i = 0; i < 50 * 300; ++i) {
        sim.Step(0.02f, {});
        // The maximum is taken after every step, so a long stand counts even if the car is moving
        // again at the end.
        for (const traffic::TrafficCar& c : sim.Cars()) longestStand = std::max(longestStand, c.stoppedFor);
    }
    // Nobody waits longer than a red and a queue, so no car ever needs rescuing.
    EXPECT_LT(longestStand, s.stuckSeconds);
}

// One way to spoil a file. The edit changes the parsed JSON in place; expected is searched for
// anywhere in the message, so it may leave out the file name or the end of a range.
struct Breakage {
    const char* file;
    std::function<void(json&)> edit;
    const char* expected;  // fragment of the refusal
};

TEST(CityDataTest, ABrokenFileIsRefusedNamingFileAndField) {
    // Wrong types and wrong ranges are separate cases: 1e30 for cars or seed is a floating-point
    // number in JSON and is refused as not whole, while 1e30 for a width is refused by its range.
    // The huge lanes value goes through json::parse, which keeps it as an unsigned 64-bit integer.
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
             // Renaming keeps the number of pick-ups at ten, so the refusal has to come from
             // looking for the name and not from a count.
             for (json& p : j["places"])
                 if (p["name"] == "PickUp7") p["name"] = "PickUp77";
         },
         "places.json: places: needs a pick-up location named \"PickUp7\""},
        {"places.json",
         [](json& j) {
             // The entry is found by name, so its index is not known here and the expected text
             // starts at ".spawn".
             for (json& p : j["places"])
                 if (p["name"] == "PickUp0") p["spawn"] = json::array({1});
         },
         ".spawn: must be a list of 2 numbers"},
        {"traffic.json", [](json& j) { j["traffic"]["cars"] = "many"; }, "traffic.json: traffic.cars: must be a whole number"},
        {"traffic.json", [](json& j) { j["traffic"]["green"] = -1; }, "traffic.json: traffic.green: must be a number from 3 to 120"},
        // Numbers past what a city can hold: the builder would lay out props, markings and
        // buildings without end, or index past its tables.
        {"roads.json", [](json& j) { j["layout"]["laneWidth"] = 1e4; }, "roads.json: layout.laneWidth: must be a number from"},
        {"roads.json", [](json& j) { j["layout"]["laneWidth"] = 1e30; }, "roads.json: layout.laneWidth: must be a number from"},
        {"roads.json", [](json& j) { j["layout"]["sidewalk"] = 1e9; }, "roads.json: layout.sidewalk: must be a number from"},
        {"roads.json", [](json& j) { j["layout"]["kerbHeight"] = 1e300; }, "roads.json: layout.kerbHeight: must be a number from"},
        {"roads.json", [](json& j) { j["nodes"][3]["x"] = 1e6; }, "roads.json: nodes[3].x: must be a number from -1000 to 1000"},
        {"roads.json", [](json& j) { j["nodes"][3]["z"] = -1e38; }, "roads.json: nodes[3].z: must be a number from"},
        {"roads.json", [](json& j) { j["nodes"][3]["offset"] = 1e30; }, "roads.json: nodes[3].offset: must be a number from"},
        {"roads.json", [](json& j) { j["roads"][4]["speed"] = 1e30; }, "roads.json: roads[4].speed: must be a number from"},
        {"roads.json", [](json& j) { j["roads"][4]["lanes"] = json::parse("18446744073709551615"); }, "roads.json: roads[4].lanes: must be from 1 to 3"},
        // Within the city's extent but off its land, which blocks.json draws.
        {"roads.json", [](json& j) { j["nodes"][6]["x"] = 900; }, "roads.json: nodes[6]: lies off the ground of blocks.json"},
        {"blocks.json", [](json& j) { j["ground"]["x1"] = 1e30; }, "blocks.json: ground.x1: must be a number from"},
        {"blocks.json", [](json& j) { j["blocks"][2]["floors"] = json::array({3, 1e30}); }, "blocks.json: blocks[2].floors: must be a list of 2 numbers from 1 to 40"},
        {"blocks.json", [](json& j) { j["blocks"][2]["seed"] = 1e30; }, "blocks.json: blocks[2].seed: must be a whole number"},
        {"blocks.json", [](json& j) { j["blocks"][0]["to"] = "G7"; }, "blocks.json: blocks[0].to: from and to must be opposite corners 20 to 300 m apart"},
        {"blocks.json", [](json& j) { j["props"][0]["x"] = 1e9; }, "blocks.json: props[0].x: must be a number from -380 to 380"},
        {"blocks.json", [](json& j) { j["props"][0]["yaw"] = 1e30; }, "blocks.json: props[0].yaw: must be a number from"},
        {"places.json", [](json& j) { j["places"][34]["x"] = 1e6; }, "places.json: places[34].x: must be a number from -380 to 380"},
        // On the ground, but a car could not get there.
        {"places.json", [](json& j) { j["places"][34]["x"] = 370; }, "places.json: places[34].x: lies more than 40 m from any road"},
        {"places.json", [](json& j) { j["places"][34]["w"] = 1e30; }, "places.json: places[34].w: must be a number from"},
        {"places.json", [](json& j) { j["places"][14]["camera"][1] = 1e30; }, "places.json: places[14].camera: must be a list of 3 numbers from"},
        {"places.json", [](json& j) { j["places"][13]["d"] = 1e30; }, "places.json: places[13].d: must be a number from"},
        {"places.json", [](json& j) { j["places"][13]["depth"] = 1e30; }, "places.json: places[13].depth: must be a number from"},
        {"traffic.json", [](json& j) { j["traffic"]["amber"] = 1e30; }, "traffic.json: traffic.amber: must be a number from"},
        {"traffic.json", [](json& j) { j["traffic"]["cars"] = 1e30; }, "traffic.json: traffic.cars: must be a whole number"},
    };
    for (const Breakage& b : cases) {
        CityFiles files = Shipped();
        // text points into files, so writing through it changes what ParseCity gets. A name that
        // matches none of the first three falls through to traffic. The other texts stay as
        // shipped, which the checks across files need, such as a node against the ground in
        // blocks.json.
        std::string* text = std::string(b.file) == "roads.json"    ? &files.roads
                            : std::string(b.file) == "blocks.json" ? &files.blocks
                            : std::string(b.file) == "places.json" ? &files.places
                                                                   : &files.traffic;
        json j = json::parse(*text);
        // The non-const operator[] of json adds a missing key and pads a short array with nulls,
        // so an edit that misses its entry does not stop here; it shows as a different message
        // below.
        b.edit(j);
        *text = j.dump();
        std::string error;
        EXPECT_FALSE(ParseCity(files, &error)) << b.expected;
        EXPECT_NE(error.find(b.expected), std::string::npos) << "got: " << error;
    }
    CityFiles files = Shipped();
    // The text is 12 characters long and ends where a value should follow, so the parser reports
    // column 13, one past the end.
    files.roads = "{ \"layout\": ";
    std::string error;
    // The third argument is the folder put before the file name in the message; the cases above
    // leave it out.
    EXPECT_FALSE(ParseCity(files, &error, "content/city"));
    // rfind from position 0 can match only at the very start, so the message must begin with this
    // text, while the JSON library's own wording after it stays open.
    EXPECT_EQ(error.rfind("content/city/roads.json: not valid JSON: line 1, column 13: ", 0), 0u) << error;
}

}  // namespace
}  // namespace content::city
