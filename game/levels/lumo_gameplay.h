#pragma once
// The level controller, on the game scene's object "GamePlay". At its start it takes the
// profile's tempLevelId as the level slot, activates that slot's car and level object,
// loads the slot's time limit, gives the car to the mini-map and marks the car clean; then
// each frame it runs the countdown (game time, so it stands still while a dialog holds the
// time scale at 0), writes it to the HUD as minutes:seconds and fails the level once when
// it falls below zero, unless the run is already decided (game/levels/level_result.h: a
// won level's countdown stops). It also drives the tutorial of level 0, the objective
// dialog's OK, the stand-alone pause dialog, the video restart, the wash exit and the
// passenger mode. Its dialogs hold the game each with its own hold (game_freeze.h).
//
// Per-level data are parallel arrays indexed by the slot (0..9); Levels has one more
// entry, the passenger-mode level object, last. An index outside an array ends the
// operation that met it with an error line; nothing is repaired.
//
// The message panel reaches the controller through the named message "okButtonClicked".
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/levels/lumo_arrow_direction.h"

class Lumo_Gameplay : public lumo::Component {
public:
    static constexpr const char* kObjectName = "GamePlay";
    static constexpr float kPassengerModeTime = 600;  // seconds on the clock in passenger mode

    std::vector<lumo::Ref<lumo::GameObject>> allServiceStations;  // each with a Lumo_CleanTextures
    std::vector<lumo::Ref<Lumo_ArrowDirection>> arrowDirectionScript;
    std::vector<lumo::Ref<lumo::Text>> ServiceStationText;
    lumo::Ref<lumo::GameObject> servstattexObject;
    lumo::Ref<lumo::GameObject> servStatMarkerForDot;
    std::vector<lumo::Ref<lumo::GameObject>> Levels;
    std::vector<lumo::Ref<lumo::GameObject>> CurrentLevelVehicle;
    std::vector<lumo::Ref<lumo::Transform>> outsidSpawnPosition;
    std::vector<lumo::Ref<lumo::GameObject>> serviceStationDialogueBox;
    lumo::Ref<lumo::GameObject> mapCanvasControllerTranform;
    lumo::Ref<lumo::GameObject> tutorialDialogueBox;
    lumo::Ref<lumo::Text> tutorialText;
    std::vector<std::string> tutrialString;
    int tutrialStringIndex = 0;
    lumo::Ref<lumo::GameObject> PuaseDailogue;
    lumo::Ref<lumo::GameObject> GamePlayControls;
    lumo::Ref<lumo::GameObject> objectiveDialogue;
    lumo::Ref<lumo::Text> timerText;
    std::vector<float> timeLeft;
    int currentLevel = 0;
    int currentParkingNo = 0;
    float currentLevelTime = 300;
    bool isTimeEnded = false;
    bool failbool = false;
    // Set where the scene is built: the level's pause (HUD button, Escape) opens the
    // stand-alone pause dialog instead of the shell's pause panel (the stand-alone scene
    // set, whose home and next lead to its own menus).
    bool pauseOpensDialogue = false;
    // The passenger mode is on: the last level object is played, on its own 600 s clock,
    // while the level's object, countdown and stop wait (parked) for the switch back.
    bool inPassengerMode = false;
    // The number the level badge (timerText) shows for slot 0, set where the scene is
    // built: the badge shows the number on the tile the player chose. The shell's tiles
    // carry their slot (0); the stand-alone selection's tile n plays slot n - 1 (1).
    int levelNumberOfSlot0 = 0;

    // The level's pause, from the HUD or the keyboard: the scene's way (see above).
    static void RequestPause();

    // "MM:SS" of the countdown: minutes taken modulo 60, both parts truncated toward zero
    // and keeping the sign of time (-3.2 s reads "00:-03").
    static std::string FormatTime(float time);

    void LevelFailed();
    void TimeInMinutes(float time);
    void ShowTutorial();
    void HitRightButton();
    void HitLeftButton();
    void SkipTutrial();
    void okButtonClicked();
    void puaseButtonClicked();
    void ResumeButtonClicked();
    void restart();
    void Home();
    void NextLevel();
    // Into the passenger mode when the level is not in it, back out when it is; counts the
    // switches in "TestNo".
    void ChangeGameMode();
    // The level object being played: the level's own, or the passenger mode's while it is
    // on (null, with an error line, when there is none).
    lumo::GameObject* PlayedLevelObject();
    void OutOfTheWashStation();
    void ActivServiceStation();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool dirtyHintShown = false;  // the dirty-car hint is up, until the car is clean again
    lumo::Routine ShowPassengers();
    lumo::Routine HidePassengers();
    void ShowTutorialLine();
    void SetVehicleKinematic(bool kinematic);
    // Resumes the level object at currentLevel on stop currentParkingNo.
    bool ResumeLevelObject();
    int parkedStop_ = 0;  // the level's stop while the passenger mode plays
    lumo::GameObject* Vehicle();
};

// Drives the stand-alone tips and pause panels of the car-service scenes.
class Lumo_GUIManager : public lumo::Component {
public:
    static constexpr const char* kNextScene = "Lumo_LevelSelection";

    lumo::Ref<lumo::GameObject> tipsPanel;
    lumo::Ref<lumo::GameObject> pausePanel;

    void InitializePanels();
    void ShowPausePanel();
    void HidePausePanel();
    void HideTipsPanel();
    void GotoHomeMenu();
    void RestartLevel();
    void GoToNextLevel();

    void Start() override;
};
