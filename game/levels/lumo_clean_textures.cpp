/*
 * Runs a wash station from the trigger to the exit. OnTriggerEnter puts up the bill and holds the
 * time; an accept goes through CarServiceAnimation to PlayServiceShopAnimation, which swaps the
 * player's car for a dummy and starts two routines, one to change the real car's material and one
 * to bring it back. StopServiceAnimation is the idle state, set at Start and again after the wash.
 * The level slot is read once in Start, while the station index is read from the preferences at
 * each use.
 */
#include "game/levels/lumo_clean_textures.h"

#include "engine/prefs/prefs.h"
#include "game/levels/lumo_auto_move_and_rotate.h"
#include "game/levels/lumo_stop_handler_script.h"
#include "game/levels/minimap.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/game_freeze.h"

namespace {

constexpr const char* kLevelKey = "CurrentLevelNumber";
constexpr const char* kParkingKey = "CurrentParkingNumber";
constexpr const char* kStationKey = "ServiceStationIndex";
constexpr const char* kDirtyKey = "isDirtyTexture";

// A scene reference from a list. Null has two causes: an index outside the list, which is logged,
// or an entry that refers to nothing, which is not, so callers must test the result either way.
template <class T>
T* At(const std::vector<lumo::Ref<T>>& list, int index, const char* field) {
    if (index < 0 || index >= int(list.size())) {
        lumo::Log::Error(std::string("Lumo_CleanTextures.") + field + ": index " + std::to_string(index) +
                         " outside 0.." + std::to_string(int(list.size()) - 1));
        return nullptr;
    }
    return list[size_t(index)].Get();
}

// A material, texture or shader entry; null with an error line when the index is outside.
template <class T>
std::shared_ptr<T> Entry(const std::vector<std::shared_ptr<T>>& list, int index, const char* field) {
    if (index < 0 || index >= int(list.size())) {
        lumo::Log::Error(std::string("Lumo_CleanTextures.") + field + ": index " + std::to_string(index) +
                         " outside 0.." + std::to_string(int(list.size()) - 1));
        return nullptr;
    }
    return list[size_t(index)];
}

void SetActive(const lumo::Ref<lumo::GameObject>& obj, bool on) {
    if (lumo::GameObject* o = obj.Get()) o->SetActive(on);
}

lumo::MeshRenderer* RendererOf(lumo::GameObject* obj) { return obj ? obj->GetComponent<lumo::MeshRenderer>() : nullptr; }

void PlaceAt(lumo::GameObject* obj, lumo::Transform* at) {
    obj->transform()->SetPosition(at->Position());
    obj->transform()->SetRotation(at->Rotation());
}

void SetAnimator(lumo::GameObject* obj, bool on) {
    if (auto* animator = obj ? obj->GetComponent<lumo::Animator>() : nullptr) animator->SetEnabled(on);
}

}  // namespace

// The body is tested as well because a car's colliders may sit on untagged child objects. A
// collider without a body is judged by its own tag alone.
bool IsPlayerCar(lumo::Collider* other) {
    if (!other) return false;
    if (other->gameObject()->CompareTag("Player")) return true;
    lumo::Rigidbody* body = other->AttachedRigidbody();
    return body && body->gameObject()->CompareTag("Player");
}

void Lumo_CleanTextures::Start() {
    // Both indices come from the same stored number and fall back to 0 when nothing is stored.
    // They are not read again, so the number must be stored before this Start.
    currentLevel = vehicleIndex = lumo::Prefs::GetInt(kLevelKey, 0);
    for (int i = 0; i < kDummyCars; ++i) {
        lumo::GameObject* dummy = At(dummyVehicles, i, "dummyVehicles");
        // The loop ends at the first missing dummy, so a short list gives one error line and not
        // one for each remaining index.
        if (!dummy) break;
        dummy->SetActive(false);
    }
    // Takes the stored number and leaves the next one behind: with 2 stored, this station keeps 2
    // and stores 3.
    currentParking = lumo::Prefs::GetInt(kParkingKey, 0);
    lumo::Prefs::SetInt(kParkingKey, currentParking + 1);
    lumo::Prefs::Save();
    SetActive(parkingMarker, true);
    StopServiceAnimation();
}

// Undoes what PlayServiceShopAnimation switches on: cameras, dummy car, brushes, showers and
// gantry. Whatever is added to the wash there must be switched off here too, or it keeps running
// after the car has left.
void Lumo_CleanTextures::StopServiceAnimation() {
    SetActive(DriveCamera, true);
    SetActive(billPaymetCam, false);
    SetActive(serviceShopCam, false);
    if (lumo::GameObject* dummy = At(dummyVehicles, currentLevel, "dummyVehicles")) dummy->SetActive(false);
    for (auto& brush : brushesRotation)
        if (auto* spin = brush ? brush->GetComponent<Lumo_AutoMoveAndRotate>() : nullptr) spin->SetEnabled(false);
    for (auto& brush : brusherAnimation) SetAnimator(brush.Get(), false);
    for (auto& shower : showers) SetActive(shower, false);
    SetAnimator(moveablePart.Get(), false);
    SetActive(serviceShopCam, false);
}

void Lumo_CleanTextures::SetMarker(bool on) {
    if (auto* marker = mapmarker ? mapmarker->GetComponentInChildren<MapMarker>(true) : nullptr) marker->isActive = on;
}

void Lumo_CleanTextures::OnTriggerEnter(lumo::Collider* other) {
    if (!IsPlayerCar(other)) return;
    SetMarker(false);
    ShowBillConfirmationPanel();
}

void Lumo_CleanTextures::OnTriggerExit(lumo::Collider* other) {
    if (IsPlayerCar(other)) SetMarker(true);
}

void Lumo_CleanTextures::ShowBillConfirmationPanel() {
    SetActive(billPaymetCam, true);
    SetActive(billConfirmationPanel, true);
    SetActive(DriveCamera, false);
    SetActive(serviceShopCam, false);
    SetActive(parkingMarker, false);
    GameFreeze::Hold(FreezeHold::WashBill);  // the level's countdown waits for the answer
}

void Lumo_CleanTextures::CarServiceAnimation() {
    GameFreeze::Release(FreezeHold::WashBill);
    BrawnManager& profile = BrawnManager::Instance();
    // With 300 coins the first accept raises the balance to 800 and washes nothing; the second
    // pays 500 and leaves 300. Exactly 500 is enough and leaves 0.
    if (profile.Coins() < kWashPrice) {
        // The player is never stuck at the wash: the coins are given, the bill stays up
        // and the next accept pays.
        lumo::Log::Info("___Have not enough money!!!");
        profile.AddCoins(kWashPrice);
        return;
    }
    PlayServiceShopAnimation();
    profile.DelCoins(kWashPrice);
    if (currentCash) currentCash->text = std::to_string(profile.Coins());
}

void Lumo_CleanTextures::PlayServiceShopAnimation() {
    // The wash's wait counts game time, so it would not end while the bill still held the time.
    GameFreeze::Release(FreezeHold::WashBill);
    SetActive(billConfirmationPanel, false);
    SetActive(DriveCamera, false);
    SetActive(billPaymetCam, false);
    if (lumo::GameObject* cam = serviceShopCam.Get()) {
        cam->SetActive(true);
        if (lumo::Transform* at = serviceShopCamPosition.Get()) PlaceAt(cam, at);
    }
    lumo::GameObject* dummy = At(dummyVehicles, currentLevel, "dummyVehicles");
    lumo::GameObject* car = At(driveVehicles, currentLevel, "driveVehicles");
    // Both cars are looked up before either is switched, so the player's car is not hidden without
    // a dummy to take its place.
    if (!dummy || !car) return;
    dummy->SetActive(true);
    car->SetActive(false);

    int k = lumo::Prefs::GetInt(kStationKey, 0);
    lumo::Log::Info("service station index" + std::to_string(k));
    lumo::Transform* stand = At(dummyVehicleSpawnPositions, k, "dummyVehicleSpawnPositions");
    if (!stand) return;
    PlaceAt(dummy, stand);

    // The dummy car enters the wash dirty: its own material from the vehicle's shader
    // with the dusty texture.
    lumo::MeshRenderer* body = RendererOf(At(dummyVehiclesRenderers, vehicleIndex, "dummyVehiclesRenderers"));
    auto shader = Entry(vehicleShaders, vehicleIndex, "vehicleShaders");
    auto dusty = Entry(dustyTextures, vehicleIndex, "dustyTextures");
    // All three parts are needed before a material is built; if one is missing, the method ends
    // here and neither routine starts.
    if (!body || !shader || !dusty) return;
    auto dirty = std::make_shared<lumo::Material>(shader);
    dirty->mainTexture = dusty;
    body->SetMaterial(dirty);

    for (auto& brush : brushesRotation)
        if (auto* spin = brush ? brush->GetComponent<Lumo_AutoMoveAndRotate>() : nullptr) spin->SetEnabled(true);
    for (auto& brush : brusherAnimation) SetAnimator(brush.Get(), true);
    for (auto& shower : showers) SetActive(shower, true);
    SetAnimator(moveablePart.Get(), true);

    // Both routines start together but end far apart: the first acts on the next frame, the second
    // after the 10 seconds.
    StartRoutine(CleanTheCar());
    StartRoutine(BackToTheRoute());
}

// The drivable car is hidden while its material changes, so the player first sees it clean at the
// exit. The preference is stored only once the material is on; a missing renderer or material
// leaves it as it was.
lumo::Routine Lumo_CleanTextures::CleanTheCar() {
    co_await lumo::NextFrame{};
    lumo::MeshRenderer* body = RendererOf(At(vehiclesRenderers, vehicleIndex, "vehiclesRenderers"));
    auto clean = Entry(cleanMaterials, vehicleIndex, "cleanMaterials");
    if (!body || !clean) co_return;
    body->SetSharedMaterial(clean);
    lumo::Prefs::SetInt(kDirtyKey, 1);
    lumo::Prefs::Save();
}

lumo::Routine Lumo_CleanTextures::BackToTheRoute() {
    co_await lumo::WaitForSeconds{kWashSeconds};
    // The drive camera returns and the dummy goes before the real car is shown, so the two cars
    // are not seen together.
    StopServiceAnimation();
    int k = lumo::Prefs::GetInt(kStationKey, 0);
    lumo::GameObject* car = At(driveVehicles, currentLevel, "driveVehicles");
    lumo::Transform* exit = At(driveVehicleSpawnPositions, k, "driveVehicleSpawnPositions");
    if (!car || !exit) co_return;
    PlaceAt(car, exit);
    // The car comes out of the wash standing and visible, whatever the restarted stop
    // sequence's first stop does with it.
    car->SetActive(true);
    if (auto* body = car->GetComponent<lumo::Rigidbody>()) {
        // Clears any speed left from driving in, which would otherwise carry the car away from the
        // exit.
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
    // Comes last, so the stop sequence restarts with the car already placed, visible and at rest.
    YesReactionMethod();
}

void Lumo_CleanTextures::YesReactionMethod() {
    lumo::GameObject* level = At(stopHandlerScripts, currentLevel, "stopHandlerScripts");
    if (auto* stops = level ? level->GetComponent<Lumo_StopHandlerScript>() : nullptr) stops->ActivateCurrentStop(0);
}

void Lumo_CleanTextures::NoReactionMethod() {
    lumo::GameObject* level = At(stopHandlerScripts, currentLevel, "stopHandlerScripts");
    if (auto* stops = level ? level->GetComponent<Lumo_StopHandlerScript>() : nullptr) stops->showGameOver();
}

// Switches the cameras only; brushes, showers and the dummy car keep their state, unlike in
// StopServiceAnimation.
void Lumo_CleanTextures::EndServiceAnimation() {
    SetActive(DriveCamera, true);
    SetActive(billPaymetCam, false);
    SetActive(serviceShopCam, false);
}
