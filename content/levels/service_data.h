#pragma once
// The service places of the game scene. Where they stand is the city's (its named places in
// content/city/places.json); content/levels/services.json adds what a place does not say:
// which wash stations work and in what order (entry 0 is the one a dirty car is sent to),
// how far ahead of its bay a washed car comes out, and the tyre stop's parking lot. Fuel
// stations, dirt and dust zones and water are every such place of the city. Refused whole,
// naming the file and the field, like the other city files.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/city/city_data.h"
#include "engine/core/core.h"

namespace content {

struct WashStationData {
    lumo::Vec2 at;        // x, z: the centre of the bay
    float heading = 0;    // degrees; the car drives in along it
    lumo::Vec3 exit;      // x, z and heading where the washed car comes out
};

struct FuelStationData {
    lumo::Vec2 at;
    float heading = 0;    // the side the pumps face
    int washStation = 0;  // index into washStations
};

struct TyreStopData {
    lumo::Vec2 at;
    lumo::Vec2 parkingLot;  // where the car goes after the tyre change
};

struct ZoneData {
    lumo::Vec2 at;
    lumo::Vec2 size;   // across (the zone's x) and along (its z), before turning by yaw
    float yaw = 0;     // degrees clockwise from north
};

struct ServicesData {
    std::vector<WashStationData> washStations;  // at least one: a dirty car must be able to wash
    std::vector<FuelStationData> fuelStations;
    std::vector<TyreStopData> tyreStops;
    std::vector<ZoneData> dirtZones, dustZones, water;
};

constexpr const char* kServicesFile = "content/levels/services.json";

std::optional<ServicesData> ParseServices(const nlohmann::json& j, const std::string& file, const city::CityData& city,
                                          std::string& error);
std::optional<ServicesData> LoadServices(const city::CityData& city, std::string& error);

}  // namespace content
