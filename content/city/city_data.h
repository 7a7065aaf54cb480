#pragma once
// The city as data: read from content/city/*.json, checked whole before anything is built.
//
// Files (all in one folder):
//   roads.json    "layout" (lane width, sidewalk, kerb height, crossing margin), "nodes"
//                 (crossings: name, x, z, signal, offset) and "roads" (name, from, to,
//                 lanes per direction, speed in m/s, trees along it)
//   blocks.json   "ground" (the land's rectangle), "blocks" (the land between four
//                 crossings: name, kind, from and to at opposite corners, and for kind
//                 "buildings" a style, a floor range and a seed) and loose "props"
//   places.json   "places": every named spot the levels point at (stations, zones, water,
//                 pick-up and drop-off locations, destinations, the player's start)
//   traffic.json  "traffic": number of cars and of people on the sidewalks (optional), and
//                 the lights' timing
// Plan coordinates are metres, x east, z north; yaw is degrees clockwise from north.
//
// A file that cannot be read, a missing field, a value of the wrong type or out of range,
// an unknown kind or a name that points nowhere refuses the whole city, with the file
// name and the field in the message ("places.json: places[4].kind: unknown kind \"pond\"").
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace content::city {

// How far from the centre any plan coordinate of the city may lie, in metres; the ground,
// and with it every crossing, prop and place but the water, lies inside it.
constexpr float kCityExtent = 1000;
// How far from a road's centre line a place the car has to reach may lie: a car park's
// bays stand up to 30 m in.
constexpr float kRoadReach = 40;

struct Layout {
    float laneWidth = 3.5f;
    float sidewalk = 3.0f;
    float kerbHeight = 0.15f;
    float crossingMargin = 3.0f;
};

struct Node {
    std::string name;
    float x = 0, z = 0;
    bool signal = false;
    float offset = 0;  // seconds added to the lights' shared clock
};

struct Road {
    std::string name;
    int from = 0, to = 0;  // node indices
    int lanes = 1;         // per direction
    float speed = 11;      // m/s
    bool trees = false;
};

enum class BlockKind { Buildings, Park, Plaza, Parking, Construction, Dirt, Service };
enum class BuildingStyle { Downtown, Shops, Houses };

struct Block {
    std::string name;
    BlockKind kind = BlockKind::Buildings;
    int from = 0, to = 0;  // nodes at opposite corners
    BuildingStyle style = BuildingStyle::Shops;
    int floorsMin = 2, floorsMax = 4;
    uint32_t seed = 1;
};

enum class PropKind { Tree, Bench, Bollard, Kiosk, ParkedCar };

struct Prop {
    PropKind kind = PropKind::Tree;
    float x = 0, z = 0, yaw = 0;
};

enum class PlaceKind { Spawn, Wash, Fuel, Tyre, Dirt, Dust, Water, PickUp, DropOff, Destination };

struct Place {
    std::string name;
    PlaceKind kind = PlaceKind::Destination;
    float x = 0, z = 0, yaw = 0;
    float w = 4, d = 6;         // zone width (local x) and length (local z)
    std::string wash;           // fuel: the wash station it belongs to
    std::string style;          // dirt: "mud" or "construction"
    std::string label;          // destination: what the objective calls it
    float depth = 5;            // water: down to the bottom
    lumo::Vec2 spawn, walk;     // pick-up: where the passenger stands and walks to (local x, z)
    lumo::Vec3 camera;          // pick-up: where the pick-up camera stands (local x, y, z)
};

struct Traffic {
    int cars = 34;
    int pedestrians = 0;  // people walking round the blocks
    float green = 12, amber = 3, allRed = 1.5f;
};

struct CityData {
    Layout layout;
    std::vector<Node> nodes;
    std::vector<Road> roads;
    float groundX0 = 0, groundZ0 = 0, groundX1 = 0, groundZ1 = 0;
    std::vector<Block> blocks;
    std::vector<Prop> props;
    std::vector<Place> places;
    Traffic traffic;

    const Place* FindPlace(const std::string& name) const;
    bool OnGround(float x, float z) const;
    // Metres from (x, z) to the nearest road's centre line.
    float DistanceToRoad(float x, float z) const;
    int FindNode(const std::string& name) const;  // -1 when unknown
    // The places of one kind, in file order.
    std::vector<const Place*> PlacesOf(PlaceKind kind) const;
};

// The files' text by file name ("roads.json", ...); what the loader reads from disk, so
// tests can hand over broken texts directly.
struct CityFiles {
    std::string roads, blocks, places, traffic;
};

// Reads the four files from a folder; on failure returns nothing and sets error.
std::optional<CityData> LoadCity(const std::string& folder, std::string* error);
std::optional<CityData> ParseCity(const CityFiles& files, std::string* error, const std::string& folder = "");
// The shipped city's folder: <resource root>/content/city.
std::string CityFolder();

}  // namespace content::city
