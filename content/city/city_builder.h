#pragma once
// Builds the city from its data (content/city/*.json, see city_data.h): streets with
// lanes, markings, sidewalks, crossings with traffic lights; blocks of buildings, parks,
// plazas, car parks, building sites and dirt tracks; the harbour; the named places the
// levels point at; and the road traffic. Static pieces are merged into few meshes per
// material; colliders sit on the "City" (8) layer, the traffic's cars on "Traffic" (9),
// the water's trigger on "Water" (4).
//
// Scene objects, by name (for the level systems):
//   City                    the root, under the given parent
//   City/Places/<place>     one object per place at its spot, facing its yaw:
//     wash stations         a trigger over the bay; children Entrance (trigger),
//                           ExitSpawn, DummySpot, WashCamera, BillCamera, moveablePart
//                           (the gantry, with brushesRotation0 and brushesRotation1),
//                           showers0
//     fuel, tyre, dirt, dust, water   a trigger over the zone
//     pick-ups              children civilianSpawnPoints<i>, targetTransform<i>,
//                           pickCameraPosition<i> (facing the passenger's walk target)
//     drop-offs, destinations, PlayerStart   the spot itself
//   City/Traffic            the TrafficSystem and its cars TrafficCar<i>
//   CityColliders           a scene root carrying the static solids
#include <string>

#include "content/city/city_data.h"
#include "engine/core/object.h"
#include "game/levels/traffic/road_network.h"

namespace content::city {

constexpr int kCityLayer = 8;
constexpr int kTrafficLayer = 9;
constexpr int kWaterLayer = 4;

struct CityOptions {
    // The wash, fuel and tyre stations' buildings, triggers and spots. A level brings
    // working stations of its own to these places and leaves them out; the places' objects
    // stay, so they can still be found by name.
    bool stationBuildings = true;
};

// Loads the shipped city and builds it; null (and one error line naming the file and the
// field) when the data is refused: then nothing is built.
lumo::GameObject* BuildCity(lumo::Transform* parent, const CityOptions& options = {});
lumo::GameObject* BuildCity(lumo::Transform* parent, const CityData& data, const CityOptions& options = {});

// The road network the traffic drives on.
traffic::RoadNetwork ToRoadNetwork(const CityData& data);

// The "City" scene: the city alone with a car to drive and a camera that can show it from
// above, from the driver's seat or at a crossing.
void RegisterCityScene();

}  // namespace content::city
