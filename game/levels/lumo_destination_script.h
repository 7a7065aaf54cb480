#pragma once
// A plain parking stop at a fixed place: the car is put at its start when the stop
// starts, and standing in the zone fills the gauge in 4 s, which hands over to the next
// stop.
#include "engine/core/core.h"
#include "engine/ui/ui.h"

class Lumo_Gameplay;

class Lumo_DestinationScript : public lumo::Component {
public:
    lumo::Ref<lumo::Image> parking;
    lumo::Ref<lumo::GameObject> mapmarker;  // an object with a map marker
    lumo::Ref<lumo::GameObject> ParentObject;
    lumo::Ref<lumo::GameObject> currentVehicle;
    lumo::Ref<lumo::GameObject> CurrentVehicleSpawnPosition;  // none: the car stays where it is
    lumo::Ref<Lumo_Gameplay> gamePlayScript;
    bool isParkingFill = false;
    bool isFinalPoint = false;
    int currentParking = 0;

    void resetParkingImage();
    void SwapSpots();

    void Awake() override;
    void Start() override;
    void OnTriggerStay(lumo::Collider* other) override;
    void OnTriggerExit(lumo::Collider* other) override;

private:
    lumo::Routine SwapPoints();
    void SetMarker(lumo::GameObject* obj, bool on);
};
