#pragma once
// The smaller pieces of the service stations, each reacting to the player's car in its
// trigger volume:
//   Lumo_SetServicestationIndex  a wash station's entrance: stores which station the car
//                                entered ("ServiceStationIndex"), so the wash puts the car
//                                and the dummy car at that station's places
//   Lumo_TiresChanger            the tyre stop: 4 s of standing in it fills its gauge, then
//                                "Go to Parking Lot" and, 3 s later, the next object
//   TyreStage, ArrowToLot        a level's own tyre stop: the stage over the pad and its lot
//                                plays the change again each time its sequence shows it,
//                                and the lot, once shown, takes the route arrow
//   Lumo_GasRefillingStation     a fuel station, which sets its wash station idle at start
//   Lumo_WaterDetector           water: the car falling in fails the level, once
//   Lumo_FinalPosition           marks a final parking zone; no behaviour of its own
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"

class Lumo_SetServicestationIndex : public lumo::Component {
public:
    int serviceStationIndex = 0;
    void OnTriggerEnter(lumo::Collider* other) override;
    bool WantsUpdate() const override { return false; }
};

class Lumo_TiresChanger : public lumo::Component {
public:
    static constexpr float kFillPerSecond = 0.25f;   // a full gauge takes 4 s in the stop
    static constexpr float kNextObjectSeconds = 3;   // game time from the objective to the next object

    lumo::Ref<lumo::GameObject> objectivePanel;
    lumo::Ref<lumo::Text> objectiveText;
    lumo::Ref<lumo::GameObject> currentObject;
    lumo::Ref<lumo::GameObject> nextObject;
    lumo::Ref<lumo::Image> parking;  // the gauge
    bool isParkingFill = false;      // set once: a completed tyre stop never fires again

    void Awake() override;
    void Start() override;
    void OnTriggerStay(lumo::Collider* other) override;
    void OnTriggerExit(lumo::Collider* other) override;

    // Shown again by a level's sequence (a washed car starts over): the pad waits with its
    // gauge empty and its line hidden, and the lot after it (nextObject, a destination) is
    // hidden and empty, so the tyre change plays a second time.
    void Replay();
    // Put away by the sequence: the objective line goes with it.
    void HideObjective();

private:
    void ResetGauge();
    lumo::Routine GoToParkingLot();
};

// On a level's tyre stage (the sequence's stop, over the pad and its lot): the sequence
// showing and hiding the stage replays and puts away its tyre stop.
class TyreStage : public lumo::Component {
public:
    lumo::Ref<Lumo_TiresChanger> changer;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }
};

// On the parking lot after a tyre change, once it shows: the level's route arrow turns to
// it (the sequence's own arrow still points at the tyre pad, the stop it announced), and
// the tyre stop's "Go to Parking Lot" line, shown for the 3 s before, gives the view back.
class ArrowToLot : public lumo::Component {
public:
    lumo::Ref<lumo::GameObject> level;          // carries the stop sequence
    lumo::Ref<lumo::GameObject> objectiveLine;
    void OnEnable() override;
    bool WantsUpdate() const override { return false; }
};

class Lumo_GasRefillingStation : public lumo::Component {
public:
    lumo::Ref<lumo::GameObject> serviceShopScript;  // carries the linked Lumo_CleanTextures
    void Start() override;
};

class Lumo_WaterDetector : public lumo::Component {
public:
    bool failbool = false;  // this water has asked for the lost panel
    void OnTriggerEnter(lumo::Collider* other) override;
    bool WantsUpdate() const override { return false; }
};

class Lumo_FinalPosition : public lumo::Component {
public:
    bool WantsUpdate() const override { return false; }
};
