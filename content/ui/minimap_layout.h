#pragma once
// The level's radar and the pictures of the places it shows.
//
// The radar sits at the top left, under the level badge: the HUD keeps the pause button
// and the countdown on the top row, steering at the bottom left and the pedals at the
// bottom right, so that corner is the one no thumb needs. Sizes are units of the level
// canvas (1080 tall): 300 across, about 200 pixels on a 1280 x 720 screen.
#include "engine/core/core.h"

class MapMarker;

namespace content::level {

enum class MapPlace { WashStation, PickUp, DropOff, Destination };

// The radar under canvas, as the object "mapCanvasControllerTranform" with the map's
// controller, its round area, marker group and player arrow. Needs the shell's pictures.
lumo::GameObject* BuildMiniMap(lumo::Transform* canvas);

// Shows obj on the radar with the picture of its kind of place.
MapMarker* AddMapMarker(lumo::GameObject* obj, MapPlace place);

}  // namespace content::level
