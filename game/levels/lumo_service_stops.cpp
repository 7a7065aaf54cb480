/*
 * Handles the player's car in service trigger zones and keeps a tyre stop in step with its level's
 * sequence. Standing in the tyre zone fills a gauge, and a full gauge starts the routine that
 * shows the objective and then the next object. TyreStage passes the sequence's showing and hiding
 * on to Replay and HideObjective. The tyre gauge and the water zone both consult LevelResult, so
 * neither acts on a level already decided.
 */
#include "game/levels/lumo_service_stops.h"

#include "engine/prefs/prefs.h"
#include "game/levels/car_recovery.h"
#include "game/levels/level_result.h"
#include "game/levels/lumo_arrow_direction.h"
#include "game/levels/lumo_clean_textures.h"
#include "game/levels/lumo_destination_script.h"
#include "game/levels/lumo_stop_handler_script.h"
#include "game/shell/lost_panel.h"
#include "game/shell/ui_manager.h"

void Lumo_SetServicestationIndex::OnTriggerEnter(lumo::Collider* other) {
    if (!IsPlayerCar(other)) return;
    // Overwritten on each entry, so the station entered last is the one in the store.
    lumo::Prefs::SetInt("ServiceStationIndex", serviceStationIndex);
    lumo::Prefs::Save();
}

// ---- tyre stop ----

void Lumo_TiresChanger::Awake() {
    ResetGauge();
    isParkingFill = false;
}

void Lumo_TiresChanger::Start() {
    if (lumo::GameObject* panel = objectivePanel.Get()) panel->SetActive(false);
}

void Lumo_TiresChanger::ResetGauge() {
    if (lumo::Image* gauge = parking.Get()) {
        gauge->SetFillAmount(0);
        gauge->gameObject()->SetActive(false);
    }
}

void Lumo_TiresChanger::OnTriggerStay(lumo::Collider* other) {
    lumo::Image* gauge = parking.Get();
    if (!gauge) return;
    gauge->gameObject()->SetActive(true);
    if (!IsPlayerCar(other) || LevelResult::IsDecided()) return;
    // Once per physics step, so the step's own length is the time spent in the stop.
    if (gauge->fillAmount < 1 && !isParkingFill)
        gauge->SetFillAmount(gauge->fillAmount + kFillPerSecond * lumo::Time::FixedDeltaTime());
    // With a 0.02 s physics step each call adds 0.005, so about 200 calls fill the gauge.
    if (gauge->fillAmount >= 1 && !isParkingFill) {
        // Set before ResetGauge empties the gauge; otherwise a car still standing here would fill
        // it again and start a second routine.
        isParkingFill = true;
        ResetGauge();
        StartRoutine(GoToParkingLot());
    }
}

void Lumo_TiresChanger::OnTriggerExit(lumo::Collider* other) {
    // Leaving early empties the gauge, so the 4 s must be one unbroken stay.
    if (IsPlayerCar(other)) ResetGauge();
}

lumo::Routine Lumo_TiresChanger::GoToParkingLot() {
    co_await lumo::NextFrame{};
    if (lumo::GameObject* panel = objectivePanel.Get()) panel->SetActive(true);
    if (lumo::Text* text = objectiveText.Get()) text->text = "Go to Parking Lot";
    co_await lumo::WaitForSeconds{kNextObjectSeconds};
    if (lumo::GameObject* next = nextObject.Get()) next->SetActive(true);
    if (lumo::GameObject* current = currentObject.Get()) current->SetActive(false);
}

void Lumo_TiresChanger::Replay() {
    isParkingFill = false;
    HideObjective();
    // GoToParkingLot switches currentObject off at its end, so the pad is made active again here
    // in case that took it down.
    gameObject()->SetActive(true);
    lumo::GameObject* next = nextObject.Get();
    // Only a next object that is a destination is emptied and hidden; one of another kind, or
    // none, is left as it is.
    if (auto* lot = next ? next->GetComponent<Lumo_DestinationScript>() : nullptr) {
        lot->isParkingFill = false;
        lot->resetParkingImage();
        next->SetActive(false);
    }
}

void Lumo_TiresChanger::HideObjective() {
    if (lumo::GameObject* panel = objectivePanel.Get()) panel->SetActive(false);
}

void TyreStage::OnEnable() {
    if (Lumo_TiresChanger* c = changer.Get()) c->Replay();
}

void TyreStage::OnDisable() {
    if (Lumo_TiresChanger* c = changer.Get()) c->HideObjective();
}

void ArrowToLot::OnEnable() {
    if (lumo::GameObject* line = objectiveLine.Get()) line->SetActive(false);
    auto* sequence = level ? level->GetComponent<Lumo_StopHandlerScript>() : nullptr;
    if (!sequence) return;
    for (auto& arrow : sequence->arrowDirectionScript) {
        // Inactive arrows are passed over, so their targets stay where they are.
        if (!arrow || !arrow->gameObject()->ActiveInHierarchy()) continue;
        if (lumo::Transform* target = arrow->lookAtTarget.Get()) {
            // Moves the transform the arrow looks at and keeps the reference, as the sequence's
            // Arrow does, so a later announcement can move the same target on to its own stop.
            target->SetPosition(transform()->Position());
            target->SetRotation(transform()->Rotation());
        }
    }
}

// ---- fuel station and water ----

void Lumo_GasRefillingStation::Start() {
    lumo::GameObject* station = serviceShopScript.Get();
    auto* wash = station ? station->GetComponent<Lumo_CleanTextures>() : nullptr;
    if (!wash) {
        lumo::Log::Error(gameObject()->name() + ": serviceShopScript has no wash station");
        return;
    }
    wash->StopServiceAnimation();
}

void Lumo_WaterDetector::OnTriggerEnter(lumo::Collider* other) {
    if (!IsPlayerCar(other)) return;
    lumo::Log::Info("level Failed in water detector");
    if (failbool) return;
    // Stays set even when Decide refuses the loss, so later entries into this water only log.
    failbool = true;
    if (!LevelResult::Decide(LevelOutcome::Lost)) return;  // a won level is not lost in the water
    // The harbour ends the level: the car stays where it sank, under the lost panel.
    if (auto* recovery = other->gameObject()->GetComponentInParent<CarRecovery>()) recovery->SetEnabled(false);
    UIManager::Instance().ShowPanel<LostPanel>();
}
