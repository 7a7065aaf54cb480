#pragma once
// The ten level slots as designers tune them (content/levels/levels.json): each slot's
// time limit, its car (a model of the file's "cars" in the slot's paint) and start, and its
// stops in the order of play with their objective in both languages; the passenger-mode
// level's stops; the tutorial lines. The pick-up and drop locations, and destinations given
// by name, are the city's places (content/city/places.json), so each spot lives in one file.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/city/city_data.h"
#include "content/levels/service_data.h"
#include "content/models/models.h"
#include "engine/core/core.h"

namespace content {

// A parking stop. A destination stands where it says; a pick-up moves, when it starts, to
// one of the ten pick-up locations chosen at random, and its drop-off to the drop location
// with the same index. A drop-off names the pick-up stop it belongs to, which comes before
// it in the same level; it is the level's last stop (it takes the car off the street).
//
// A tyre stop is two zones played as one stop: the city's tyre place, where standing 4 s
// changes the tyres, then the parking lot it sends the car on to (a destination place),
// whose gauge hands over to the next stop.
struct StopData {
    enum class Kind { Destination, PickUp, DropOff, Tyre };
    Kind kind = Kind::Destination;
    std::string name;  // the stop's object name ("parking 2 pick" for the pick-up of slot 1)
    std::string place;  // destination: the city place it stands at, if it names one
    lumo::Vec2 at;     // destination: x, z on a road; tyre: the tyre place
    float heading = 0;  // destination: degrees, 0 faces +z
    std::string parkingLot;  // tyre: the destination place it sends the car on to
    lumo::Vec2 lotAt;
    float lotHeading = 0;
    bool hasCarAt = false;  // the car is put here (x, z, heading) when the stop starts
    lumo::Vec3 carAt;
    int pickUp = -1;  // drop-off: the index of its pick-up stop in the level
    std::string objectiveEn, objectiveZh;
};

// Where a pick-up stop can stand: its zone on the road (x, z, heading), and, in the zone's
// own frame (x to its right, z ahead, metres), where the passenger waits, where the
// passenger walks to (inside the zone) and where the pick-up camera watches from (x, y, z).
struct PickUpLocation {
    lumo::Vec3 at;
    lumo::Vec2 passenger, walkTo;
    lumo::Vec3 camera;
};

// The zone every parking stop marks on the road, half its width and half its length.
constexpr lumo::Vec2 kStopZoneHalf{1.8f, 3.25f};  // a kerbside bay of the city, a car and a half wide
constexpr int kStopLocations = 10;

// A car model of the file's "cars": its size and windows (the paint is the level's) and
// how it drives.
struct CarModel {
    std::string name;
    CarStyle style;
    float mass = 1200;         // kg
    float topSpeedKmh = 130;
    float steerAngle = 35;     // degrees of lock at a standstill
};

struct LevelData {
    float timeLeft = 300;
    lumo::Color paint;
    CarModel car;  // style.body is the paint
    lumo::Vec3 spawn;  // x, z and the heading in degrees (0 faces +z)
    std::vector<StopData> stops;
};

struct LevelsData {
    static constexpr int kSlots = 10;
    std::vector<LevelData> levels;       // exactly kSlots
    std::vector<StopData> passengerStops;  // destinations only (no car of its own)
    std::vector<PickUpLocation> pickUpLocations;  // exactly kStopLocations: the city's PickUp0..9
    std::vector<lumo::Vec3> dropLocations;        // x, z, heading; the city's DropOff0..9
    std::vector<std::string> tutorialEn, tutorialZh;  // the same number of lines
    ServicesData services;  // content/levels/services.json, read by LoadLevels
};

constexpr const char* kLevelsFile = "content/levels/levels.json";

// The city's places file, named in refusals of a pick-up or drop place.
constexpr const char* kCityPlacesFile = "content/city/places.json";

std::optional<LevelsData> ParseLevels(const nlohmann::json& j, const std::string& file, const city::CityData& city,
                                      std::string& error);
// Reads levels.json and services.json; either refused refuses both, naming its file.
std::optional<LevelsData> LoadLevels(const city::CityData& city, std::string& error);

}  // namespace content
