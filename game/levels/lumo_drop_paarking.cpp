/*
 * Runs a drop-off stop from the stored choice of place to the payment. Start reads the location
 * and level slot from the preferences, moves this object to the chosen drop location and points
 * the level's arrow there. Each stay contact of an object tagged Player then advances the gauge,
 * and once Step reports true the thanks, the fare and the handover follow in that same call. The
 * flags started and handedOver decide when callbacks may show the map marker again.
 */
#include "game/levels/lumo_drop_paarking.h"

#include "game/levels/lumo_dsuty_textures.h"

#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "game/levels/lumo_gameplay.h"
#include "game/levels/lumo_sound_manager.h"
#include "game/levels/lumo_stop_handler_script.h"
#include "game/levels/minimap.h"
#include "game/levels/parking_gauge.h"
#include "game/levels/stop_common.h"
#include "game/shell/brawn_manager.h"

using namespace stop_common;

std::string Lumo_Drop_paarking::CashText(int cash) { return cash < 0 ? " 00 $" : std::to_string(cash) + " $"; }

void Lumo_Drop_paarking::Start() {
    // Until this is set, rand still holds its default, so OnEnable would mark that location
    // instead of the chosen one.
    started = true;
    resetParkingImage();
    currentLevel = lumo::Prefs::GetInt("CurrentLevelNumber", 0);
    rand = lumo::Prefs::GetInt("RandomIntforPickandDrop", 0);
    if (lumo::GameObject* marker = Entry(mapmarker, rand, "Lumo_Drop_paarking.mapmarker")) marker->SetActive(true);
    lumo::Transform* location = Entry(dropLocations, rand, "Lumo_Drop_paarking.dropLocations");
    if (Lumo_ArrowDirection* arrow = Entry(arrowDirection, currentLevel, "Lumo_Drop_paarking.arrowDirection"))
        arrow->lookAtTarget = location;
    if (location) PlaceAt(transform(), location);
    currentParking = CurrentIndexOf(parentObject.Get());
    // Lumo_Gameplay reads this index back when the car leaves the wash, to resume the level at
    // this stop.
    StoreInt("CurrentParkingNumber", currentParking);
    PlaceCar(currentVehicle.Get(), nullptr);
    for (auto& zone : stopDustParticles)
        if (Lumo_PlayDustParticles* z = zone.Get()) z->StopAllParticles();
}

void Lumo_Drop_paarking::resetParkingImage() { parking_gauge::Reset(parkingImage.Get()); }

// Start activates the marker object itself; later showing and hiding goes through its MapMarker
// flag, with the object left as it is.
void Lumo_Drop_paarking::SetMarker(bool on) {
    if (lumo::GameObject* obj = Entry(mapmarker, rand, "Lumo_Drop_paarking.mapmarker"))
        if (auto* marker = obj->GetComponent<MapMarker>()) marker->isActive = on;
}

void Lumo_Drop_paarking::OnTriggerStay(lumo::Collider* other) {
    if (!other->gameObject()->CompareTag("Player")) return;
    SetMarker(false);
    parking_gauge::Show(parkingImage.Get());
    if (!parking_gauge::Step(parkingImage.Get(), parking_gauge::kParkingRate, isParkingFill)) return;
    isParkingFill = true;
    int thanks = lumo::Prefs::GetInt("ThankUindex", 0);
    if (thanks == 1) Lumo_SoundManager::PlaySound(NameOfSounds::FemaleThanku);
    else if (thanks == 0) Lumo_SoundManager::PlaySound(NameOfSounds::MaleThanku);
    int clean = lumo::Prefs::GetInt("isDirtyTexture", 0);
    // With 1000 stored, a clean car makes the total 1250 and the text "1250 $"; a flag other than
    // 0 or 1 pays nothing and leaves both untouched.
    int fare = clean == 1 ? kCleanFare : clean == 0 ? kDirtyFare : 0;
    if (fare > 0) {
        int cash = BrawnManager::SaturatingAdd(lumo::Prefs::GetInt("Cash", 0), fare);
        StoreInt("Cash", cash);
        if (lumo::Text* text = currentCash.Get()) text->text = CashText(cash);
    }
    SetActive(currentVehicle, false);
    resetParkingImage();
    SwapSpots();
}

void Lumo_Drop_paarking::OnEnable() {
    if (!started) return;  // Start shows the chosen location's marker
    handedOver = false;
    SetMarker(true);
}

void Lumo_Drop_paarking::OnDisable() {
    if (started) SetMarker(false);
}

// Any collider leaving brings the marker back before the handover, but only the player's resets
// the gauge.
void Lumo_Drop_paarking::OnTriggerExit(lumo::Collider* other) {
    if (!handedOver) SetMarker(true);
    if (other->gameObject()->CompareTag("Player")) resetParkingImage();
}

void Lumo_Drop_paarking::SwapSpots() {
    handedOver = true;
    SetMarker(false);
    HideControls(gamePlayScript.Get());
    StartRoutine(SwapPoints());
}

lumo::Routine Lumo_Drop_paarking::SwapPoints() {
    // On the final stop this routine leaves the controls hidden, as SwapSpots set them; otherwise
    // they return before the next spot is activated.
    if (isFinalPoint) co_await lumo::WaitForSeconds{0};
    else ShowControls(gamePlayScript.Get());
    if (auto* stops = SequenceOf(parentObject.Get())) stops->ActivateNewSpot();
}
