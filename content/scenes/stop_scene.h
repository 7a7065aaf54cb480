#pragma once
// The game scene's parking stops and passengers, from content/levels/levels.json: each
// level object with its stop sequence and its stops (zones on the road with their gauge,
// pointer, chevrons and map marker), the ten pick-up and drop locations with their map
// markers, the passengers with their walk, the pick-up camera, the fade overlay and the
// fare counter.
//
// Object names: a stop is named as in the file ("parking 2 pick"); the gauge of stop i of
// level object Levels2 is "gauge_Levels2_i/parkingImage" (destinations: ".../parking") on
// the level canvas;
// under a level object the locations are pickUpLocations0..9 and dropLocations0..9, each
// pick-up location's passenger spot, walk target and camera spot civilianSpawnPoints0..9,
// targetTransform0..9 and pickCameraPosition0..9, the markers mapmarker0..9 and dropMarker0..9,
// the passengers civillian0 (tagged "Civilian Male") and civillian1 ("Civilian Female").
// A tyre stop ("parking 6 tyres") holds its pad "currentObject" and parking lot
// "nextObject"; its gauges are "gauge_Levels5_i/parking" and "gauge_Levels5_i_lot/parking",
// its objective line "gauge_Levels5_i_objective".
#include <string>

#include "content/levels/level_data.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"

class Lumo_Gameplay;
class Lumo_ArrowDirection;
class ControlsHold;

namespace content::level {

// What the stops of every level share: the pick-up camera, the driving camera, the fade
// overlay, the fare counter, the level canvas the gauges go on and the object "Controls"
// the stops hide to take the car's controls away (while a passenger walks to it).
struct StopSceneParts {
    lumo::GameObject* controls = nullptr;
    ControlsHold* controlsHold = nullptr;
    lumo::GameObject* pickCamera = nullptr;
    lumo::GameObject* moveCamera = nullptr;
    lumo::GameObject* fade = nullptr;
    lumo::Text* cash = nullptr;
    lumo::Transform* canvas = nullptr;
    Lumo_Gameplay* gameplay = nullptr;
};

// The pick-up camera, the fade overlay and the fare counter.
StopSceneParts BuildStopSceneParts(Lumo_Gameplay* gameplay, lumo::Transform* levelCanvas, lumo::GameObject* moveCamera);

// A level object (inactive) with its stop sequence and stops; car is the level's car (none
// for the passenger-mode level object), spawn its start (x, z, heading).
lumo::GameObject* BuildLevelStops(const std::string& name, const std::vector<StopData>& stops, const LevelsData& data,
                                  lumo::GameObject* car, lumo::Vec3 spawn, const StopSceneParts& parts);

// While the level object is shown, other is hidden (the city's tyre stop, where the level
// plays a tyre stop of its own).
void HideWhileLevelShown(lumo::GameObject* level, lumo::GameObject* other);

// After every level object is built: the per-slot lists each stop sequence, pick-up and
// drop-off point holds (route arrows, pick-up and drop-off points of every slot).
void LinkLevelStops(const std::vector<lumo::GameObject*>& levels, const std::vector<Lumo_ArrowDirection*>& arrows);

}  // namespace content::level
