#pragma once
// A level object's stop sequence: its ordered stops and the index of the stop being
// played. The level controller reads the stops (their map markers) and writes currentIndex
// when it resumes a level after a wash or a mode switch.
//
// This is the part the level controller and the wash stations rely on. Announcing the
// first stop when the sequence starts, the route arrow and the hand-overs come with the
// route guidance, which builds on these fields.
#include <string>
#include <vector>

#include "engine/core/core.h"

class Lumo_StopHandlerScript : public lumo::Component {
public:
    std::vector<lumo::Ref<lumo::GameObject>> SequenceViseStops;  // in the order of play
    std::vector<std::string> ObjectiveString;                   // per stop, English
    std::vector<std::string> ObjectiveStringCh;                 // per stop, Chinese
    int currentIndex = 0;

    // The stop at index, or null with an error line when the index is outside the list.
    lumo::GameObject* Stop(int index) const;

    // Shows stop index alone and announces its objective in MsgPanel with time stopped
    // (the wash starts the sequence over here).
    void ActivateCurrentStop(int index);
    // Completes the level: 325 coins, the next stand-alone level unlocked, WinPanel.
    void showGameOver();
    bool WantsUpdate() const override { return false; }
};
