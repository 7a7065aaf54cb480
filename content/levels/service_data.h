#pragma once
// The service places of the city as designers tune them (content/levels/services.json):
// wash stations with their exits, fuel stations linked to a wash station, tyre stops with
// their parking lots, dirt zones, dust zones and water. Refused whole, naming the file and
// the field, like the other city files.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
    lumo::Vec2 size;  // along x, along z
};

struct ServicesData {
    std::vector<WashStationData> washStations;  // at least one: a dirty car must be able to wash
    std::vector<FuelStationData> fuelStations;
    std::vector<TyreStopData> tyreStops;
    std::vector<ZoneData> dirtZones, dustZones, water;
};

constexpr const char* kServicesFile = "content/levels/services.json";

std::optional<ServicesData> ParseServices(const nlohmann::json& j, const std::string& file, std::string& error);
std::optional<ServicesData> LoadServices(std::string& error);

}  // namespace content
