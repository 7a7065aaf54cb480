#pragma once
// A wash station. The player's car driving into its trigger stops time and shows the bill
// (500 coins) over the bill camera. Accepting pays and washes: the player's car is hidden,
// the slot's dummy car stands dirty in the wash with spinning brushes, showers and the
// moving gantry seen from the wash camera; the player's car is clean from the next frame
// on, and 10 s of game time later it stands at the station's exit and the level's stop
// sequence starts over at stop 0. With fewer than 500 coins an accept gives the player 500
// coins instead and the bill stays up, so the next accept pays. Declining completes the
// level.
//
// Per-level arrays are indexed by the level slot ("CurrentLevelNumber", which is also the
// vehicle index); the spawn arrays by the station index the entrance stored in
// "ServiceStationIndex". An index outside an array ends the operation that met it with an
// error line.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"

// The player's car is the body tagged "Player" (the collider's object or its body's).
bool IsPlayerCar(lumo::Collider* other);

class Lumo_CleanTextures : public lumo::Component {
public:
    static constexpr int kWashPrice = 500;       // coins
    static constexpr float kWashSeconds = 10;    // game time from payment to the exit
    static constexpr int kDummyCars = 10;        // the scene holds one per level slot

    lumo::Ref<lumo::GameObject> parkingMarker;
    std::vector<lumo::Ref<lumo::GameObject>> stopHandlerScripts;  // per slot, with a Lumo_StopHandlerScript
    lumo::Ref<lumo::GameObject> mapmarker;
    std::vector<lumo::Ref<lumo::GameObject>> dummyVehicles;
    std::vector<lumo::Ref<lumo::GameObject>> driveVehicles;
    std::vector<lumo::Ref<lumo::Transform>> driveVehicleSpawnPositions;
    std::vector<lumo::Ref<lumo::Transform>> dummyVehicleSpawnPositions;
    std::vector<lumo::Ref<lumo::GameObject>> brushesRotation;  // each with a Lumo_AutoMoveAndRotate
    std::vector<lumo::Ref<lumo::GameObject>> brusherAnimation;  // each with an Animator
    std::vector<lumo::Ref<lumo::GameObject>> showers;
    lumo::Ref<lumo::GameObject> moveablePart;  // with an Animator
    lumo::Ref<lumo::GameObject> DriveCamera;
    lumo::Ref<lumo::GameObject> serviceShopCam;
    lumo::Ref<lumo::Transform> serviceShopCamPosition;
    lumo::Ref<lumo::GameObject> billPaymetCam;
    lumo::Ref<lumo::GameObject> billConfirmationPanel;
    std::vector<std::shared_ptr<lumo::Material>> cleanMaterials;  // per vehicle index
    std::vector<std::shared_ptr<lumo::Texture>> dustyTextures;    // per vehicle index
    std::vector<std::shared_ptr<lumo::Shader>> vehicleShaders;    // per vehicle index
    std::vector<lumo::Ref<lumo::GameObject>> vehiclesRenderers;       // the drivable cars' bodies
    std::vector<lumo::Ref<lumo::GameObject>> dummyVehiclesRenderers;  // the dummy cars' bodies
    int currentParking = 0;
    lumo::Ref<lumo::Text> currentCash;
    int vehicleIndex = 0;
    int currentLevel = 0;

    void StopServiceAnimation();
    void ShowBillConfirmationPanel();
    void CarServiceAnimation();
    void PlayServiceShopAnimation();
    void YesReactionMethod();
    void NoReactionMethod();
    void EndServiceAnimation();

    void Start() override;
    void OnTriggerEnter(lumo::Collider* other) override;
    void OnTriggerExit(lumo::Collider* other) override;

private:
    lumo::Routine CleanTheCar();
    lumo::Routine BackToTheRoute();
    void SetMarker(bool on);
};
