#include "game/levels/lumo_gameplay.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "game/bridge/ad_show.h"
#include "game/bridge/client_ide_system.h"
#include "game/levels/game_panel.h"
#include "game/levels/level_result.h"
#include "game/levels/lumo_clean_textures.h"
#include "game/levels/lumo_sound_manager.h"
#include "game/levels/lumo_stop_handler_script.h"
#include "game/levels/minimap.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/game_freeze.h"
#include "game/shell/lost_panel.h"
#include "game/shell/msg_panel.h"
#include "game/shell/pause_panel.h"
#include "game/shell/ui_manager.h"

namespace {

constexpr const char* kDirtyKey = "isDirtyTexture";
constexpr const char* kLevelKey = "CurrentLevelNumber";
constexpr const char* kParkingKey = "CurrentParkingNumber";
constexpr const char* kStationKey = "ServiceStationIndex";
constexpr const char* kSavedTimeKey = "CurrentTimeLeftInGamePLay";
constexpr const char* kModeKey = "TestNo";
constexpr float kModeSwitchSeconds = 0.5f;  // real time

void StoreInt(const char* key, int v) {
    lumo::Prefs::SetInt(key, v);
    lumo::Prefs::Save();
}

// The entry at index, or null with one error line naming the array.
template <class T>
T* At(const std::vector<lumo::Ref<T>>& list, int index, const char* field) {
    if (index < 0 || index >= int(list.size())) {
        lumo::Log::Error(std::string("Lumo_Gameplay.") + field + ": index " + std::to_string(index) + " outside 0.." +
                         std::to_string(int(list.size()) - 1));
        return nullptr;
    }
    return list[size_t(index)].Get();
}

void SetActive(const lumo::Ref<lumo::GameObject>& obj, bool on) {
    if (lumo::GameObject* o = obj.Get()) o->SetActive(on);
}

// Two digits with the sign in front of them, as "{0:00}" writes a whole number.
std::string TwoDigits(int v) {
    char buf[16];
    if (v < 0) std::snprintf(buf, sizeof buf, "-%02d", -v);
    else std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

MapMarker* MarkerOf(lumo::GameObject* obj) { return obj ? obj->GetComponentInChildren<MapMarker>(true) : nullptr; }

void SetStopMarker(lumo::GameObject* level, int stop, bool on) {
    auto* stops = level ? level->GetComponent<Lumo_StopHandlerScript>() : nullptr;
    if (!stops) {
        lumo::Log::Error("Lumo_Gameplay: level object " + (level ? level->name() : std::string("(none)")) +
                         " has no stop sequence");
        return;
    }
    if (MapMarker* marker = MarkerOf(stops->Stop(stop))) marker->isActive = on;
}

}  // namespace

std::string Lumo_Gameplay::FormatTime(float time) {
    if (!std::isfinite(time)) time = 0;
    double t = time;
    int minutes = int(std::fmod(std::trunc(t / 60.0), 60.0));
    int seconds = int(std::trunc(std::fmod(t, 60.0)));
    return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

void Lumo_Gameplay::Awake() {
    lumo::Ref<Lumo_Gameplay> self(this);
    RegisterMessage(MsgPanel::kOkMessage, [self](const std::string&) {
        if (Lumo_Gameplay* g = self.Get()) g->okButtonClicked();
    });
}

lumo::GameObject* Lumo_Gameplay::Vehicle() { return At(CurrentLevelVehicle, currentLevel, "CurrentLevelVehicle"); }

void Lumo_Gameplay::Start() {
    lumo::AudioListener::SetPause(false);
    StoreInt(kDirtyKey, 1);  // every level starts with a clean car
    for (auto& station : allServiceStations)
        if (auto* wash = station ? station->GetComponent<Lumo_CleanTextures>() : nullptr) wash->StopServiceAnimation();
    currentLevel = BrawnManager::Instance().tempLevelId;
    lumo::Log::Info("___GameplaycurrentLevel:" + std::to_string(currentLevel));
    isTimeEnded = false;
    GameFreeze::ReleaseAll();
    // A level started by reloading its own scene (the stand-alone restart) still finds the
    // HUD of the run before on the persistent canvas, shown, and bound to that run's pick-up
    // point (its pedals set the drag of a car that is gone). It goes; the objective's OK
    // shows this run's, bound anew.
    UIManager::Instance().DestroyPanel(PanelTypeName<GamePanel>());

    if (currentLevel < 0 || currentLevel >= int(timeLeft.size())) {
        lumo::Log::Error("Lumo_Gameplay.timeLeft: no time limit for level " + std::to_string(currentLevel));
        return;
    }
    currentLevelTime = timeLeft[size_t(currentLevel)];
    if (timerText) timerText->text = std::to_string(currentLevel + levelNumberOfSlot0);

    for (auto& car : CurrentLevelVehicle) SetActive(car, false);
    lumo::GameObject* car = Vehicle();
    if (!car) return;
    car->SetActive(true);

    if (lumo::GameObject* map = mapCanvasControllerTranform.Get()) {
        map->SetActive(false);
        if (auto* controller = map->GetComponent<MapCanvasController>()) controller->playerTransform = car->transform();
        map->SetActive(true);
    }

    for (size_t i = 0; i < Levels.size(); ++i) SetActive(Levels[i], int(i) == currentLevel);
    if (currentLevel >= int(Levels.size())) lumo::Log::Error("Lumo_Gameplay.Levels: no level object " + std::to_string(currentLevel));

    if (currentLevel == 0) ShowTutorial();
}

void Lumo_Gameplay::Update() {
    // A won level is over for the controller: its countdown stops. A lost one runs on below
    // zero, under the lost panel, until the scene is left.
    if (LevelResult::Current() == LevelOutcome::Won) return;
    currentLevelTime -= lumo::Time::DeltaTime();
    TimeInMinutes(currentLevelTime);
    if (currentLevelTime < 0 && !isTimeEnded) {
        LevelFailed();
        isTimeEnded = true;
    }
    if (lumo::Prefs::GetInt(kDirtyKey, 1) != 0) {
        // Clean again (a wash): the hint and the wash's dot on the map go.
        if (dirtyHintShown) {
            dirtyHintShown = false;
            SetActive(servstattexObject, false);
            if (MapMarker* marker = MarkerOf(servStatMarkerForDot.Get())) marker->isActive = false;
        }
        return;
    }
    dirtyHintShown = true;
    // A dirty car: the arrow, the hint and the map point to station 0 until a wash.
    lumo::GameObject* station = allServiceStations.empty() ? nullptr : allServiceStations.front().Get();
    if (Lumo_ArrowDirection* arrow = At(arrowDirectionScript, currentLevel, "arrowDirectionScript")) {
        if (lumo::Transform* target = arrow->lookAtTarget.Get(); target && station) {
            target->SetPosition(station->transform()->Position());
            target->SetRotation(station->transform()->Rotation());
        }
    }
    SetActive(servstattexObject, true);
    if (MapMarker* marker = MarkerOf(servStatMarkerForDot.Get())) marker->isActive = true;
    std::string hint = AdShow::AdFanYi("车辆很脏 你需要清洁它", "Go To Service Station To Wash the Vehicle");
    for (auto& text : ServiceStationText)
        if (text) text->text = hint;
}

void Lumo_Gameplay::TimeInMinutes(float time) {
    GamePanel* hud = UIManager::Instance().GetPanel<GamePanel>();
    if (hud && hud->timeText) hud->timeText->text = FormatTime(time);
}

void Lumo_Gameplay::LevelFailed() {
    if (failbool) return;
    failbool = true;
    if (!LevelResult::Decide(LevelOutcome::Lost)) return;
    UIManager::Instance().ShowPanel<LostPanel>();
}

// ---- tutorial ----

void Lumo_Gameplay::ShowTutorial() {
    GameFreeze::Hold(FreezeHold::Tutorial);
    SetActive(objectiveDialogue, false);
    SetActive(tutorialDialogueBox, true);
    tutrialStringIndex = 0;
    ShowTutorialLine();
}

void Lumo_Gameplay::ShowTutorialLine() {
    if (tutrialStringIndex < 0 || tutrialStringIndex >= int(tutrialString.size())) {
        lumo::Log::Error("Lumo_Gameplay.tutrialString: no line " + std::to_string(tutrialStringIndex));
        return;
    }
    if (tutorialText) tutorialText->text = tutrialString[size_t(tutrialStringIndex)];
}

void Lumo_Gameplay::HitRightButton() {
    tutrialStringIndex += 1;
    if (tutrialStringIndex == int(tutrialString.size())) SkipTutrial();
    else ShowTutorialLine();
}

void Lumo_Gameplay::HitLeftButton() {
    tutrialStringIndex -= 1;
    if (tutrialStringIndex < 0) tutrialStringIndex = int(tutrialString.size()) - 1;
    ShowTutorialLine();
}

void Lumo_Gameplay::SkipTutrial() { SetActive(tutorialDialogueBox, false); }

// ---- dialogs ----

void Lumo_Gameplay::SetVehicleKinematic(bool kinematic) {
    lumo::GameObject* car = Vehicle();
    if (auto* body = car ? car->GetComponent<lumo::Rigidbody>() : nullptr) body->SetIsKinematic(kinematic);
}

void Lumo_Gameplay::okButtonClicked() {
    // The objective's hold, and the tutorial's, whose close leads here; a pause or a lucky
    // bag still open keeps the game still.
    GameFreeze::Release(FreezeHold::Tutorial);
    GameFreeze::Release(FreezeHold::Objective);
    SetActive(objectiveDialogue, false);
    SetActive(GamePlayControls, true);
    SetVehicleKinematic(false);
    UIManager::Instance().ShowPanel<GamePanel>();
}

void Lumo_Gameplay::puaseButtonClicked() {
    SetVehicleKinematic(true);
    SetActive(GamePlayControls, false);
    SetActive(PuaseDailogue, true);
    GameFreeze::Hold(FreezeHold::LevelPause);
    lumo::AudioListener::SetPause(true);
}

void Lumo_Gameplay::ResumeButtonClicked() {
    GameFreeze::Release(FreezeHold::LevelPause);
    lumo::AudioListener::SetPause(false);
    SetActive(GamePlayControls, true);
    SetActive(PuaseDailogue, false);
    Lumo_SoundManager::PlaySound(NameOfSounds::GamePlay2);
    SetVehicleKinematic(false);
    ClientIdeSystem::Control(ClientIde::Native, "108");
}

void Lumo_Gameplay::restart() {
    ClientIdeSystem::Control(ClientIde::Video, "buy", [](bool success) {
        if (!success) {
            ClientIdeSystem::Control(ClientIde::Toast, "Advertising Playback Failed");
            return;
        }
        GameFreeze::ReleaseAll();
        lumo::SceneManager::LoadScene(lumo::SceneManager::ActiveSceneName());
        ClientIdeSystem::Control(ClientIde::Toast, "Rewards Have Been Distributed");
    });
}

void Lumo_Gameplay::RequestPause() {
    lumo::GameObject* obj = lumo::GameObject::Find(kObjectName);
    Lumo_Gameplay* gameplay = obj ? obj->GetComponent<Lumo_Gameplay>() : nullptr;
    if (gameplay && gameplay->pauseOpensDialogue) gameplay->puaseButtonClicked();
    else UIManager::Instance().ShowPanel<PausePanel>();
}

void Lumo_Gameplay::Home() {
    GameFreeze::ReleaseAll();
    lumo::SceneManager::LoadScene("Lumo_MainMenu");
    ClientIdeSystem::Control(ClientIde::Native, "106");
}

void Lumo_Gameplay::NextLevel() {
    GameFreeze::ReleaseAll();
    lumo::SceneManager::LoadSceneAsync("Lumo_LevelSelection");
    ClientIdeSystem::Control(ClientIde::Native, "108");
}

// ---- passenger mode and the wash exit ----

// The mode follows what the level is playing, not the parity of the stored count: the count
// outlives the run (a fresh level with an odd count would "leave" a passenger mode it never
// entered and load a parked countdown of 0, failing at once).
void Lumo_Gameplay::ChangeGameMode() {
    // The button stays reachable beside the tutorial box; a switch waits for the level to
    // run. A decided level stays as it ended (no fresh clock over the lost panel).
    if (GameFreeze::AnyHeld() || LevelResult::IsDecided()) {
        lumo::Log::Info("mode switch while the level is held (" + GameFreeze::Describe() + ") or decided: not now");
        return;
    }
    int n = lumo::Prefs::GetInt(kModeKey, 0);
    if (!inPassengerMode) StartRoutine(ShowPassengers());
    else StartRoutine(HidePassengers());
    StoreInt(kModeKey, n + 1);
}

lumo::GameObject* Lumo_Gameplay::PlayedLevelObject() {
    if (!inPassengerMode) return At(Levels, currentLevel, "Levels");
    if (Levels.empty()) {
        lumo::Log::Error("Lumo_Gameplay.Levels: no passenger-mode level object");
        return nullptr;
    }
    return Levels.back().Get();
}

lumo::Routine Lumo_Gameplay::ShowPassengers() {
    inPassengerMode = true;
    lumo::Prefs::SetFloat(kSavedTimeKey, currentLevelTime);
    lumo::Prefs::Save();
    currentLevelTime = kPassengerModeTime;
    if (timerText) timerText->text = std::to_string(currentLevel + levelNumberOfSlot0);
    currentLevel = lumo::Prefs::GetInt(kLevelKey, 0);
    currentParkingNo = lumo::Prefs::GetInt(kParkingKey, 0);
    // The passenger stops write their own index there as they start; the level's stop is
    // kept here for the way back.
    parkedStop_ = currentParkingNo;
    lumo::GameObject* passengers = Levels.empty() ? nullptr : Levels.back().Get();
    if (!passengers) {
        lumo::Log::Error("Lumo_Gameplay.Levels: no passenger-mode level object");
        co_return;
    }
    auto* round = passengers->GetComponent<Lumo_StopHandlerScript>();
    bool played = round && round->WasStarted();
    passengers->SetActive(true);
    // Every entry plays the whole round on its fresh clock: a round entered again starts
    // over at its first stop (the first entry is announced by the sequence's own start).
    if (round && played) round->ActivateCurrentStop(0);
    SetStopMarker(passengers, currentParkingNo, true);
    lumo::GameObject* level = At(Levels, currentLevel, "Levels");
    if (level) SetStopMarker(level, currentParkingNo, false);
    co_await lumo::WaitForSecondsRealtime{kModeSwitchSeconds};
    if (level) level->SetActive(false);
    Lumo_SoundManager::PlaySound(NameOfSounds::GamePlay2);
}

lumo::Routine Lumo_Gameplay::HidePassengers() {
    inPassengerMode = false;
    currentLevelTime = lumo::Prefs::GetFloat(kSavedTimeKey, 0);
    if (timerText) timerText->text = std::to_string(currentLevel + levelNumberOfSlot0);
    currentLevel = lumo::Prefs::GetInt(kLevelKey, 0);
    // The level's own stop, as it was parked (the passenger stops wrote theirs to the store).
    currentParkingNo = parkedStop_;
    StoreInt(kParkingKey, currentParkingNo);
    lumo::Log::Info("Current Level: " + std::to_string(currentLevel));
    lumo::Log::Info("Current Parking: " + std::to_string(currentParkingNo));
    if (!ResumeLevelObject()) co_return;
    lumo::GameObject* passengers = Levels.empty() ? nullptr : Levels.back().Get();
    if (passengers) SetStopMarker(passengers, currentParkingNo, false);
    co_await lumo::WaitForSecondsRealtime{kModeSwitchSeconds};
    if (passengers) passengers->SetActive(false);
    Lumo_SoundManager::PlaySound(NameOfSounds::GamePlay2);
}

bool Lumo_Gameplay::ResumeLevelObject() {
    lumo::GameObject* level = At(Levels, currentLevel, "Levels");
    if (!level) return false;
    level->SetActive(true);
    auto* stops = level->GetComponent<Lumo_StopHandlerScript>();
    if (!stops) {
        lumo::Log::Error("Lumo_Gameplay: level object " + level->name() + " has no stop sequence");
        return false;
    }
    stops->currentIndex = currentParkingNo;
    if (MapMarker* marker = MarkerOf(stops->Stop(currentParkingNo))) marker->isActive = true;
    return true;
}

void Lumo_Gameplay::OutOfTheWashStation() {
    int k = lumo::Prefs::GetInt(kStationKey, 0);
    lumo::Transform* exit = At(outsidSpawnPosition, k, "outsidSpawnPosition");
    lumo::GameObject* car = Vehicle();
    if (!exit || !car) return;
    car->transform()->SetPosition(exit->Position());
    car->transform()->SetRotation(exit->Rotation());
    for (auto& box : serviceStationDialogueBox) SetActive(box, false);
    for (auto& station : allServiceStations) {
        auto* wash = station ? station->GetComponent<Lumo_CleanTextures>() : nullptr;
        if (!wash) continue;
        wash->StopServiceAnimation();
        SetActive(wash->parkingMarker, true);
    }
    GameFreeze::Release(FreezeHold::WashBill);
    currentLevel = lumo::Prefs::GetInt(kLevelKey, 0);
    currentParkingNo = lumo::Prefs::GetInt(kParkingKey, 0);
    ResumeLevelObject();
    Lumo_SoundManager::PlaySound(NameOfSounds::GamePlay2);
}

void Lumo_Gameplay::ActivServiceStation() {
    lumo::GameObject* station = At(allServiceStations, currentLevel, "allServiceStations");
    if (auto* wash = station ? station->GetComponent<Lumo_CleanTextures>() : nullptr) wash->CarServiceAnimation();
}

// ---- stand-alone panels ----

void Lumo_GUIManager::Start() {
    InitializePanels();
    GameFreeze::Release(FreezeHold::GuiPanels);
}

void Lumo_GUIManager::InitializePanels() {
    lumo::AudioListener::SetPause(true);
    GameFreeze::Hold(FreezeHold::GuiPanels);
    SetActive(pausePanel, false);
}

void Lumo_GUIManager::ShowPausePanel() {
    GameFreeze::Hold(FreezeHold::GuiPanels);
    lumo::AudioListener::SetPause(true);
    SetActive(pausePanel, true);
    ClientIdeSystem::Control(ClientIde::Native, "101");
}

void Lumo_GUIManager::HidePausePanel() {
    GameFreeze::Release(FreezeHold::GuiPanels);
    lumo::AudioListener::SetPause(false);
    SetActive(pausePanel, false);
    ClientIdeSystem::Control(ClientIde::Native, "108");
}

void Lumo_GUIManager::HideTipsPanel() {
    GameFreeze::Release(FreezeHold::GuiPanels);
    lumo::AudioListener::SetPause(false);
    SetActive(tipsPanel, false);
    Lumo_SoundManager::PlaySound(NameOfSounds::GamePlay2);
}

void Lumo_GUIManager::GotoHomeMenu() { lumo::SceneManager::LoadSceneAsync("Lumo_MainMenu"); }

void Lumo_GUIManager::RestartLevel() { lumo::SceneManager::LoadScene(lumo::SceneManager::ActiveSceneName()); }

void Lumo_GUIManager::GoToNextLevel() { lumo::SceneManager::LoadSceneAsync(kNextScene); }
