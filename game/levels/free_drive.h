#pragma once
// The free drive: the city and its traffic with no stops and no clock, in the car the
// player put in use in the garage. The scene's script: when the scene starts it gives time
// back, closes the menu's panels and shows the HUD's pedals and steering without the
// level's countdown and pause; the free drive's own pause (its button, Escape, a pad's
// Start) holds the game and offers to drive on or go back to the menu.
//
// The pedals set the car's drag as in a level: the scene hands the car to the HUD as a
// level's pick-up stop does (an inactive stop under the HUD's name holding the car).
#include "engine/core/core.h"
#include "engine/ui/ui.h"

class FreeDrive : public lumo::Component {
public:
    static constexpr const char* kSceneName = "FreeDrive";
    static constexpr const char* kMenuScene = "MenuScene";

    lumo::Ref<lumo::GameObject> car;            // the player's car
    lumo::Ref<lumo::Button> pauseBtn;
    lumo::Ref<lumo::GameObject> pauseDialogue;  // resume and home
    lumo::Ref<lumo::Button> resumeBtn, homeBtn;

    void Start() override;
    void Update() override;
    void Pause();
    void Resume();
    // Back to the main menu.
    void Home();
    bool IsPaused() const { return pauseDialogue && pauseDialogue->ActiveSelf(); }
};
