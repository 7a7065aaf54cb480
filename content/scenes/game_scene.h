#pragma once
// "GameScene": the level. The city with its traffic (content/city), the ten level slots and the
// passenger-mode level (content/levels), the driving camera, the level's own canvas with
// the stand-alone dialogs, and the object "GamePlay" with the level controller.
//
// Scene objects are named after the controller's fields; list entries are the field name
// plus the index (CurrentLevelVehicle3, Levels10 is the passenger-mode level object), and
// controls bound to an operation are named after it (okButtonClicked, HitRightButton).
// Each level object carries its stop sequence and its stops (content/scenes/stop_scene.h);
// the pick-up point of slot k is "parking k+1 pick", which the HUD binds to.
//
// For tools and play-testing scripts: the message "ShowPanel" to "GamePlay" with a panel
// name ("WinPanel", "LostPanel", "PausePanel", "MsgPanel") shows that panel; Escape opens
// the pause panel while the game runs, and a gamepad's Start opens it or resumes from it.
#include <functional>
#include <string>

#include "content/levels/level_data.h"

namespace content::level {

// A car of that model on the engine's vehicle, driven by the HUD (GamePanel::DriverInput),
// put back on a lane when it strays and shaken by hard hits, tagged "Player", at `at`
// facing yaw degrees: a level's car, and the free drive's.
lumo::GameObject* BuildDrivenCar(const std::string& name, const CarModel& model, lumo::Vec3 at, float yaw);

// "GameScene", and "Lumo_Gamepaly": the same level entered on the stored
// "CurrentLevelNumber", whose pause (HUD button, Escape) opens the level's own pause
// dialog with home and next. ensureServices runs first in the latter (see
// standalone_scenes.h).
void RegisterGameScene(std::function<void()> ensureServices = nullptr);

}  // namespace content::level
