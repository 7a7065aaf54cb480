/*
 * Runs a pick-up stop from the random choice of location to the hand-over. Start draws rand, which
 * lines up the per-location lists, and TurnOnCivilion draws randomInt, which lines up the
 * per-passenger ones. The player's car fills the gauge in OnTriggerStay, and a full gauge releases
 * the chosen walker. The passenger's own entry into the zone then leads through SwapSpots to the
 * level's sequence, which announces the next stop.
 */
#include "game/levels/lumo_pick_civilian_point.h"

#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "game/levels/lumo_gameplay.h"
#include "game/levels/lumo_stop_handler_script.h"
#include "game/levels/minimap.h"
#include "game/levels/parking_gauge.h"
#include "game/levels/stop_common.h"

using namespace stop_common;

void Lumo_Pick_Civilian_Point::Start() {
    // Until this is set, OnEnable and OnDisable leave the marker alone, because rand does not yet
    // hold a drawn location.
    started = true;
    resetParkingImage();
    currentLevel = lumo::Prefs::GetInt("CurrentLevelNumber", 0);
    rand = lumo::Random::Range(0, kLocations);
    // Stored before TurnOnCivilion shows a passenger: a walker that starts from then on reads this
    // value once to choose what it faces.
    StoreInt("RandomIntforPickandDrop", rand);
    if (lumo::GameObject* marker = Entry(mapmarker, rand, "Lumo_Pick_Civilian_Point.mapmarker")) marker->SetActive(true);
    lumo::Transform* location = Entry(pickUpLocations, rand, "Lumo_Pick_Civilian_Point.pickUpLocations");
    if (Lumo_ArrowDirection* arrow = Entry(arrowDirection, currentLevel, "Lumo_Pick_Civilian_Point.arrowDirection"))
        arrow->lookAtTarget = location;
    if (location) PlaceAt(transform(), location);
    lumo::Transform* cameraAt = Entry(pickCameraPosition, rand, "Lumo_Pick_Civilian_Point.pickCameraPosition");
    if (lumo::GameObject* cam = PickCamera.Get(); cam && cameraAt) PlaceAt(cam->transform(), cameraAt);
    SetActive(PickCamera, false);
    SetActive(moveCamera, true);
    SetActive(currentVehicle, true);
    lumo::GameObject* parent = parentObject.Get();
    lumo::Log::Info("___ScriptsName:" + (parent ? parent->name() : std::string()));
    currentParking = CurrentIndexOf(parent);
    StoreInt("CurrentParkingNumber", currentParking);
    PlaceCar(currentVehicle.Get(), CurrentVehicleSpawnPositionToPickPassenger.Get());
    TurnOnCivilion();
}

void Lumo_Pick_Civilian_Point::TurnOnCivilion() {
    randomInt = lumo::Random::Range(0, int(civillian.size()));
    for (size_t i = 0; i < civillian.size(); ++i) {
        lumo::GameObject* who = civillian[i].Get();
        if (!who) continue;
        if (int(i) != randomInt) {
            who->SetActive(false);
            continue;
        }
        who->SetActive(true);
        if (lumo::Transform* spot = Entry(civilianSpawnPoints, rand, "Lumo_Pick_Civilian_Point.civilianSpawnPoints"))
            PlaceAt(who->transform(), spot);
        Lumo_MoveTowardsTarget* walker = Entry(mt, int(i), "Lumo_Pick_Civilian_Point.mt");
        lumo::Transform* to = Entry(targetTransform, rand, "Lumo_Pick_Civilian_Point.targetTransform");
        if (walker && to) {
            if (walker->target.empty() || !walker->target.front()) {
                lumo::Log::Error(who->name() + ": its walker has no first target");
                continue;
            }
            // The walker heads for its own first target, so moving that transform is what directs
            // the walk to this location.
            PlaceAt(walker->target.front().Get(), to);
        }
    }
}

void Lumo_Pick_Civilian_Point::resetParkingImage() { parking_gauge::Reset(parkingImage.Get()); }

// Changes only the marker's map flag; the marker object itself keeps the active state that Start
// gave it.
void Lumo_Pick_Civilian_Point::SetMarker(bool on) {
    if (lumo::GameObject* obj = Entry(mapmarker, rand, "Lumo_Pick_Civilian_Point.mapmarker"))
        if (auto* marker = obj->GetComponent<MapMarker>()) marker->isActive = on;
}

void Lumo_Pick_Civilian_Point::OnTriggerStay(lumo::Collider* other) {
    // Runs ahead of the tag check, so whatever stays in the zone takes the marker off, not only
    // the car.
    SetMarker(false);
    if (!other->gameObject()->CompareTag("Player")) return;
    parking_gauge::Show(parkingImage.Get());
    if (!parking_gauge::Step(parkingImage.Get(), parking_gauge::kParkingRate, isParkingFill)) return;
    SetActive(Controls, false);
    // The sequence's Reopen looks at this flag: a stop that has fired gets a new passenger and
    // halted walkers when it is announced again.
    isParkingFill = true;
    SetActive(PickCamera, true);
    SetActive(moveCamera, false);
    // Indexed by randomInt, not rand, since walkers and animators are listed per passenger. The
    // walker's Update does nothing until this flag is set.
    if (Lumo_MoveTowardsTarget* walker = Entry(mt, randomInt, "Lumo_Pick_Civilian_Point.mt")) walker->Isparked = true;
    if (Lumo_AnimationController* anim = Entry(ac, randomInt, "Lumo_Pick_Civilian_Point.ac")) anim->Walk();
    SetActive(fadeinout_image, true);
}

void Lumo_Pick_Civilian_Point::OnEnable() {
    if (!started) return;  // Start shows the chosen location's marker
    // Cleared for the new visit, so that OnTriggerExit may bring the marker back again.
    handedOver = false;
    SetMarker(true);
}

void Lumo_Pick_Civilian_Point::OnDisable() {
    if (started) SetMarker(false);
}

void Lumo_Pick_Civilian_Point::OnTriggerExit(lumo::Collider* other) {
    if (!handedOver) SetMarker(true);
    if (other->gameObject()->CompareTag("Player")) resetParkingImage();
}

// Boarding is set off by the passenger's collider. The car, or anything else without a civilian
// tag, returns before any state changes.
void Lumo_Pick_Civilian_Point::OnTriggerEnter(lumo::Collider* other) {
    lumo::GameObject* who = other->gameObject();
    if (who->CompareTag("Civilian Male")) StoreInt("ThankUindex", 0);
    else if (who->CompareTag("Civilian Female")) StoreInt("ThankUindex", 1);
    else return;
    // Restarting the overlay: hidden and shown again.
    SetActive(fadeinout_image, false);
    SetActive(fadeinout_image, true);
    if (lumo::GameObject* chosen = Entry(civillian, randomInt, "Lumo_Pick_Civilian_Point.civillian")) chosen->SetActive(false);
    SetActive(PickCamera, true);
    SetActive(moveCamera, false);
    if (lumo::Image* gauge = parkingImage.Get()) gauge->SetFillAmount(0);
    SetActive(Controls, true);
    SetActive(fadeinout_image, false);
    SwapSpots();
    // Undoes the switch made when the gauge filled, so the view ends on moveCamera once the
    // passenger has boarded.
    SetActive(PickCamera, false);
    SetActive(moveCamera, true);
}

void Lumo_Pick_Civilian_Point::SwapSpots() {
    handedOver = true;
    SetMarker(false);
    HideControls(gamePlayScript.Get());
    StartRoutine(SwapPoints());
}

lumo::Routine Lumo_Pick_Civilian_Point::SwapPoints() {
    // Only a final point skips ShowControls, so the HideControls call in SwapSpots is not answered
    // here for it.
    if (isFinalPoint) {
        co_await lumo::WaitForSeconds{0};
        lumo::Log::Info("___This is Final!");
    } else {
        ShowControls(gamePlayScript.Get());
        lumo::Log::Info("___This is not Final!");
    }
    lumo::Log::Info("___This");
    // ActivateNewSpot hides this stop and shows the next. Past the last stop, isDirtyTexture
    // decides: 1 completes the level, 0 starts the sequence over. Once the result is decided it
    // does nothing.
    if (auto* stops = SequenceOf(parentObject.Get())) stops->ActivateNewSpot();
}
