#pragma once
// The garage's side of the menu scene and the free drive.
//
// DressMenuScene builds, around the menu scene's script, the garage's stage: the cars of
// content/shops/garage.json on a slowly turning platform (each a "bikeItems" + i model
// with its BikeItem, only the first out), the floor and back wall, the light and the
// camera that shows them in the middle of the garage panel. The main menu's picture covers
// them until the garage opens.
//
// "FreeDrive" is the city with its traffic, no stops and no clock, and the player in the
// garage's car in use ("CurrentBikeNum": the car of garage.json with that id, the starting
// car when the file has none); a refused city or garage file sends the player back to the
// menu with the reason in the log.
#include <functional>

class MenuScene;

namespace content::shops {

void DressMenuScene(MenuScene& script);
void RegisterFreeDriveScene(std::function<void()> ensureServices);

}  // namespace content::shops
