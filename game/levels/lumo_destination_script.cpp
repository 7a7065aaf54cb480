/*
 * Handles a stop where the player's car must stand until a gauge is full. Start places the car and
 * stores the stop's index; while the car stays in the zone, OnTriggerStay advances the gauge, and
 * when Step reports true it hands over to SwapSpots. That hides the controls and starts
 * SwapPoints, which moves the level's sequence on.
 */
#include "game/levels/lumo_destination_script.h"

#include "engine/physics/physics.h"
#include "game/levels/lumo_gameplay.h"
#include "game/levels/lumo_stop_handler_script.h"
#include "game/levels/minimap.h"
#include "game/levels/parking_gauge.h"
#include "game/levels/stop_common.h"

using namespace stop_common;

void Lumo_DestinationScript::Awake() {
    resetParkingImage();
    isParkingFill = false;
}

void Lumo_DestinationScript::Start() {
    SetActive(currentVehicle, true);
    currentParking = CurrentIndexOf(ParentObject.Get());
    StoreInt("CurrentParkingNumber", currentParking);
    PlaceCar(currentVehicle.Get(), CurrentVehicleSpawnPosition.Get());
}

void Lumo_DestinationScript::resetParkingImage() { parking_gauge::Reset(parking.Get()); }

void Lumo_DestinationScript::SetMarker(lumo::GameObject* obj, bool on) {
    if (auto* marker = obj ? obj->GetComponent<MapMarker>() : nullptr) marker->isActive = on;
}

void Lumo_DestinationScript::OnTriggerStay(lumo::Collider* other) {
    // Only the player's car shows the gauge: the city's traffic drives through the zones.
    if (!other->gameObject()->CompareTag("Player")) return;
    parking_gauge::Show(parking.Get());
    SetMarker(mapmarker.Get(), false);
    // Step is given isParkingFill, and the lines below run only when it returns true; the flag is
    // set first, so later calls know this stop has been filled.
    if (!parking_gauge::Step(parking.Get(), parking_gauge::kDestinationRate, isParkingFill)) return;
    isParkingFill = true;
    resetParkingImage();
    SetMarker(gameObject(), false);
    SwapSpots();
}

void Lumo_DestinationScript::OnTriggerExit(lumo::Collider* other) {
    SetMarker(mapmarker.Get(), true);
    if (other->gameObject()->CompareTag("Player")) resetParkingImage();
}

void Lumo_DestinationScript::SwapSpots() {
    if (lumo::Image* gauge = parking.Get()) gauge->gameObject()->SetActive(false);
    HideControls(gamePlayScript.Get());
    StartRoutine(SwapPoints());
}

lumo::Routine Lumo_DestinationScript::SwapPoints() {
    // At the final point the controls stay hidden and the routine gives way once before it goes
    // on. At other points they come back at once, so the player can drive to the next spot.
    if (isFinalPoint) co_await lumo::WaitForSeconds{0};
    else ShowControls(gamePlayScript.Get());
    if (auto* stops = SequenceOf(ParentObject.Get())) stops->ActivateNewSpot();
}
