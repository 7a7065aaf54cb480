#pragma once
// A level's pick-up stop. When it starts it picks one of ten pick-up locations at random,
// moves there with its pick-up camera, puts the car at its start and places a random
// passenger on the location's spot. While the player's car stands in the zone the parking
// gauge fills (10/3 s); when it is full the view switches to the pick-up camera and the
// passenger walks to the car. The passenger entering the zone boards (hidden), and the
// stop hands over to the next one.
//
// The HUD finds it under the name "parking N pick" (N = level slot + 1) and changes the
// linear drag of currentVehicle's body. The drop-off point reads the chosen location from
// "RandomIntforPickandDrop".
#include <vector>

#include "engine/core/core.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/levels/lumo_animation_controller.h"
#include "game/levels/lumo_arrow_direction.h"
#include "game/levels/lumo_move_towards_target.h"

class Lumo_Gameplay;

class Lumo_Pick_Civilian_Point : public lumo::Component {
public:
    static constexpr int kLocations = 10;

    lumo::Ref<lumo::GameObject> PickCamera;
    lumo::Ref<lumo::GameObject> moveCamera;
    lumo::Ref<lumo::GameObject> parentObject;
    lumo::Ref<Lumo_Gameplay> gamePlayScript;
    lumo::Ref<lumo::GameObject> fadeinout_image;
    std::vector<lumo::Ref<lumo::GameObject>> mapmarker;          // per location
    std::vector<lumo::Ref<lumo::Transform>> pickUpLocations;     // per location
    std::vector<lumo::Ref<lumo::Transform>> civilianSpawnPoints;  // per location
    std::vector<lumo::Ref<lumo::Transform>> targetTransform;     // per location
    std::vector<lumo::Ref<lumo::Transform>> pickCameraPosition;  // per location
    std::vector<lumo::Ref<Lumo_ArrowDirection>> arrowDirection;   // per level slot
    lumo::Ref<lumo::GameObject> currentVehicle;  // the player's car at this stop
    lumo::Ref<lumo::GameObject> CurrentVehicleSpawnPositionToPickPassenger;  // none: the car stays
    int currentParking = 0;
    int randomInt = 0;
    int rand = 0;
    int currentLevel = 0;
    std::vector<lumo::Ref<lumo::GameObject>> civillian;
    std::vector<lumo::Ref<Lumo_AnimationController>> ac;  // per passenger
    std::vector<lumo::Ref<Lumo_MoveTowardsTarget>> mt;    // per passenger
    lumo::Ref<lumo::GameObject> Controls;
    lumo::Ref<lumo::Image> parkingImage;
    bool isParkingFill = false;
    bool isFinalPoint = false;

    // Chooses the passenger and puts it on the chosen location's spot; the others hidden.
    void TurnOnCivilion();
    void resetParkingImage();
    void SwapSpots();

    void Start() override;
    // The stop is on the map while it is shown and not yet handed over: shown again (the
    // sequence starting over) it is live again; hidden (a wash sending the car back to an
    // earlier stop) it is off the map.
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerStay(lumo::Collider* other) override;
    void OnTriggerExit(lumo::Collider* other) override;
    void OnTriggerEnter(lumo::Collider* other) override;

private:
    lumo::Routine SwapPoints();
    void SetMarker(bool on);
    bool started = false;
    // Handed over to the next stop: the map no longer shows this one, whatever leaves its
    // zone afterwards (the boarded passenger, the hidden car).
    bool handedOver = false;
};
