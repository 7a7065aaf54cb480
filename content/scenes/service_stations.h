#pragma once
// The city's service places in the game scene, at the city's places, as
// content/levels/services.json lists them: wash
// stations (bay, entrance, exit, brushes, showers, gantry, dummy cars, the bill and wash
// cameras, the bill dialog), fuel stations, tyre stops with their parking lots, dirt
// zones, dust zones, water, and the floating dirt text; plus each level car's dirty paint
// and the four dust effects at its wheels.
//
// Objects are named after the fields that point at them: a wash station is
// "allServiceStations0" (the level controller's list), its dialog
// "ServiceStation0/billConfirmationPanel" with the buttons "CarServiceAnimation" (pay) and
// "NoReactionMethod" (decline); "dirtZones0", "dustZones0", "water0", "tyreStops0".
#include "content/levels/level_data.h"
#include "engine/core/core.h"

class Lumo_Gameplay;

namespace content::level {

// Builds the places for the controller's cars (CurrentLevelVehicle, Levels already
// filled) and adds the stations, their exits and dialogs to the controller's lists; the
// places are the levels' services (a refused services file refuses the levels).
void BuildServicePlaces(Lumo_Gameplay* gameplay, lumo::GameObject* driveCamera, const LevelsData& levels);

}  // namespace content::level
