#pragma once
// A level object's stop sequence: its ordered stops and the index of the stop being
// played. The level controller reads the stops (their map markers) and writes currentIndex
// when it resumes a level after a wash or a mode switch.
//
// This is the part the level controller relies on. Announcing each stop's objective, the
// route arrow and the hand-overs come with the route guidance, which builds on these
// fields; until then a level's stops stand in the city without announcing themselves.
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
    bool WantsUpdate() const override { return false; }
};
