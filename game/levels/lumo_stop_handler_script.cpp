#include "game/levels/lumo_stop_handler_script.h"

#include <cstdio>

#include "engine/prefs/prefs.h"
#include "game/bridge/ad_show.h"
#include "game/levels/level_result.h"
#include "game/levels/lumo_destination_script.h"
#include "game/levels/lumo_drop_paarking.h"
#include "game/levels/lumo_move_towards_target.h"
#include "game/levels/lumo_pick_civilian_point.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/game_freeze.h"
#include "game/shell/msg_panel.h"
#include "game/shell/ui_manager.h"
#include "game/shell/win_panel.h"

namespace {

template <class T>
T* Entry(const std::vector<lumo::Ref<T>>& list, int index, const char* field) {
    if (index < 0 || index >= int(list.size())) {
        lumo::Log::Error(std::string("Lumo_StopHandlerScript.") + field + ": index " + std::to_string(index) +
                         " outside 0.." + std::to_string(int(list.size()) - 1));
        return nullptr;
    }
    return list[size_t(index)].Get();
}

}  // namespace

lumo::GameObject* Lumo_StopHandlerScript::Stop(int index) const {
    if (index < 0 || index >= int(SequenceViseStops.size())) {
        lumo::Log::Error(gameObject()->name() + ": no stop " + std::to_string(index) + " of " +
                         std::to_string(SequenceViseStops.size()));
        return nullptr;
    }
    return SequenceViseStops[size_t(index)].Get();
}

void Lumo_StopHandlerScript::Start() {
    started_ = true;
    currentIndex = 0;
    lumo::Ref<Lumo_StopHandlerScript> self(this);
    Invoke([self] {
        if (Lumo_StopHandlerScript* s = self.Get()) s->objectDialog();
    }, kAnnounceDelay);
    currentLevel = lumo::Prefs::GetInt("CurrentLevelNumber", 0);
    complete_ = Complete();
    completeMade_ = true;
}

void Lumo_StopHandlerScript::objectDialog() {
    if (!SequenceViseStops.empty()) ActivateCurrentStop(currentIndex);
}

// A stop that has fired ignores its zone; announced again (the sequence starting over, a
// wash sending the car back to stop 0) it must take the car once more, or the level could
// never be finished. A pick-up gets a new passenger for the new visit.
void Lumo_StopHandlerScript::Reopen(lumo::GameObject* stop) {
    if (!stop) return;
    if (auto* dest = stop->GetComponent<Lumo_DestinationScript>()) dest->isParkingFill = false;
    if (auto* pick = stop->GetComponent<Lumo_Pick_Civilian_Point>(); pick && pick->isParkingFill) {
        pick->TurnOnCivilion();
        pick->isParkingFill = false;
        for (auto& walker : pick->mt)
            if (walker) walker->Isparked = false;
        for (auto& anim : pick->ac)
            if (anim) anim->Idle();
    }
    if (auto* drop = stop->GetComponent<Lumo_Drop_paarking>(); drop && drop->isParkingFill) {
        drop->isParkingFill = false;
        if (lumo::GameObject* car = drop->currentVehicle.Get()) car->SetActive(true);
    }
}

void Lumo_StopHandlerScript::ActivateCurrentStop(int index) {
    lumo::Log::Info("______11");
    if (LevelResult::IsDecided()) return;  // the level is over: no stop is announced any more
    // The sequence goes on from the stop announced, also when a wash sends it back to 0.
    if (index >= 0 && index < int(SequenceViseStops.size())) currentIndex = index;
    for (size_t i = 0; i < SequenceViseStops.size(); ++i) {
        lumo::GameObject* stop = SequenceViseStops[i].Get();
        if (int(i) != index) {
            if (stop) stop->SetActive(false);
            continue;
        }
        Reopen(stop);
        if (stop) stop->SetActive(true);
        num = index;
        if (i >= ObjectiveString.size() || i >= ObjectiveStringCh.size()) {
            lumo::Log::Error(gameObject()->name() + ": no objective for stop " + std::to_string(i));
            continue;
        }
        if (MsgPanel* msg = UIManager::Instance().ShowPanel<MsgPanel>(); msg && msg->message)
            msg->message->text = AdShow::AdFanYi(ObjectiveStringCh[i], ObjectiveString[i]);
        GameFreeze::Hold(FreezeHold::Objective);
        // Game time: it runs a second after the player has accepted the objective.
        lumo::Ref<Lumo_StopHandlerScript> self(this);
        Invoke([self] {
            if (Lumo_StopHandlerScript* s = self.Get()) s->Arrow();
        }, kAnnounceDelay);
    }
}

void Lumo_StopHandlerScript::Arrow() {
    Lumo_ArrowDirection* arrow = Entry(arrowDirectionScript, BrawnManager::Instance().tempLevelId, "arrowDirectionScript");
    lumo::GameObject* stop = Stop(num);
    lumo::Transform* target = arrow ? arrow->lookAtTarget.Get() : nullptr;
    if (!target || !stop) return;
    lumo::Vec3 at = stop->transform()->Position();
    target->SetPosition(at);
    target->SetRotation(stop->transform()->Rotation());
    char where[96];
    std::snprintf(where, sizeof where, "(%.1f, %.1f, %.1f)", double(at.x), double(at.y), double(at.z));
    lumo::Log::Info(std::string("______SequenceViseStops[num].transform.position:") + where);
}

void Lumo_StopHandlerScript::ActivateNewSpot() {
    if (LevelResult::IsDecided()) return;  // a stop finished after the result hands nothing over
    currentIndex += 1;
    int count = int(SequenceViseStops.size());
    if (currentIndex < count) {
        lumo::Log::Info("______1:" + std::to_string(currentIndex));
        ActivateCurrentStop(currentIndex);
        return;
    }
    if (currentIndex != count) return;
    int clean = lumo::Prefs::GetInt("isDirtyTexture", 0);
    if (clean == 1) {
        StartRoutine(completeMade_ ? std::move(complete_) : Complete());
        completeMade_ = false;
    }
    else if (clean == 0) StartOver();
}

lumo::Routine Lumo_StopHandlerScript::Complete() {
    co_await lumo::WaitForSeconds{0};
    if (winbool) co_return;
    winbool = true;
    showGameOver();
}

void Lumo_StopHandlerScript::StartOver() {
    currentIndex = 0;
    ActivateCurrentStop(0);
    if (lumo::GameObject* pickObj = Entry(civilionPickupscripts, currentLevel, "civilionPickupscripts")) {
        if (auto* pick = pickObj->GetComponent<Lumo_Pick_Civilian_Point>()) {
            pick->TurnOnCivilion();
            pick->isParkingFill = false;
            // Every walker, not only the one at the level's index: a walker left walking would
            // carry its passenger to the car again before the car has parked.
            for (auto& walker : pick->mt)
                if (walker) walker->Isparked = false;
            for (auto& anim : pick->ac)
                if (anim) anim->Idle();
        } else {
            lumo::Log::Error(pickObj->name() + " has no pick-up point");
        }
    }
    if (lumo::GameObject* dropObj = Entry(civilionDropScripts, currentLevel, "civilionDropScripts")) {
        if (auto* drop = dropObj->GetComponent<Lumo_Drop_paarking>()) {
            if (lumo::GameObject* car = drop->currentVehicle.Get()) car->SetActive(true);
            drop->isParkingFill = false;
        } else {
            lumo::Log::Error(dropObj->name() + " has no drop-off point");
        }
    }
}

void Lumo_StopHandlerScript::showGameOver() {
    // Once per run, however it is reached (the last stop, a wash declined): a lost level
    // is not won afterwards, and a won one is not paid twice.
    if (!LevelResult::Decide(LevelOutcome::Won)) {
        lumo::Log::Info(gameObject()->name() + ": the level is already decided; no completion");
        return;
    }
    if (lumo::GameObject* controls = Controls.Get()) controls->SetActive(false);
    // The coins, the unlock and the shell's progress (the level-complete panel's) reach the
    // store in one write.
    lumo::Prefs::Batch together;
    BrawnManager::Instance().AddCoins(kWinCoins);
    int n = lumo::Prefs::GetInt("CurrentLevelNumber", 0);
    int u = lumo::Prefs::GetInt("TotalLevelUnlocked", 1);
    if (u <= n + 1 && u < kMaxUnlocked) {
        lumo::Prefs::SetInt("TotalLevelUnlocked", u + 1);
        lumo::Prefs::Save();
    }
    UIManager::Instance().ShowPanel<WinPanel>();
}
