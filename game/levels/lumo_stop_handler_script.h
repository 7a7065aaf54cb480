#pragma once
// A level object's stop sequence: its stops in the order of play, one shown at a time.
// Each stop is announced in the message panel with time stopped (the panel's OK goes to
// the level controller, which lets time run again); a second of game time later the
// route arrow turns to it. A stop hands over with ActivateNewSpot(). After the last one a
// clean car completes the level (325 coins, the unlock, the win panel) one frame later; a
// dirty car starts the sequence over at stop 0 with a new passenger, until a wash.
//
// A stop announced again after it has fired (the sequence starting over, a wash sending the
// car back to stop 0) is opened for another visit, and the sequence goes on from it.
//
// The level controller reads the stops (their map markers) and writes currentIndex when
// it resumes a level after a wash or a mode switch.
//
// Two level numbers: the route arrows are indexed by the profile's tempLevelId, the pick-up
// and drop-off lists by the stored "CurrentLevelNumber"; the level run keeps them equal.
// An index outside a list ends the step that met it with an error line.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/time/time.h"
#include "game/levels/lumo_arrow_direction.h"

class Lumo_StopHandlerScript : public lumo::Component {
public:
    static constexpr int kWinCoins = 325;
    static constexpr int kMaxUnlocked = 10;
    static constexpr float kAnnounceDelay = 1.0f;  // game seconds, so it waits out a dialog

    std::vector<lumo::Ref<lumo::GameObject>> SequenceViseStops;  // in the order of play
    std::vector<lumo::Ref<Lumo_ArrowDirection>> arrowDirectionScript;  // per level slot
    std::vector<lumo::Ref<lumo::GameObject>> civilionPickupscripts;     // per level slot
    std::vector<lumo::Ref<lumo::GameObject>> civilionDropScripts;       // per level slot
    lumo::Ref<lumo::GameObject> Controls;
    std::vector<std::string> ObjectiveString;    // per stop, English
    std::vector<std::string> ObjectiveStringCh;  // per stop, Chinese
    int currentIndex = 0;
    int currentLevel = 0;
    int num = 0;
    bool winbool = false;

    // The stop at index, or null with an error line when the index is outside the list.
    lumo::GameObject* Stop(int index) const;

    void objectDialog();
    void ActivateCurrentStop(int index);
    void Arrow();
    void ActivateNewSpot();
    void showGameOver();

    void Start() override;
    // Whether the sequence has started (its first announcement is scheduled or made).
    bool WasStarted() const { return started_; }

private:
    lumo::Routine Complete();
    void StartOver();
    void Reopen(lumo::GameObject* stop);
    bool started_ = false;
    // The completion, made at the start so the last stop's hand-over allocates nothing;
    // taken when started (a sequence that starts over and completes again makes another).
    lumo::Routine complete_;
    bool completeMade_ = false;
};
