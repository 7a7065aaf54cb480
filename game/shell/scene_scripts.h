#pragma once
// The one small script of each shell scene. Each runs when its scene starts: it puts the
// time scale back to 1, shows the scene's first panel and makes the scene's bridge calls.
//
//   boot scene        loading        build index 1 (the start screen), native ad "102"
//   start screen      StartScene     music "Sounds/Gameplay", StartPanel
//   "MenuScene"       MenuScene      MainPanel
//   "LoadScene"       LoadScene      hides the level's panels, loading bar, then "GameScene"
//   "LoadHomeScene"   LoadHomeScene  the same, then "MenuScene"
//   "GameScene"       GameScene      "onReqOperate" 2 after 1 s of game time
//   lucky bag scenes  FDScene, FDYScene   FDPanel, FDYPanel
//
// The panel canvas outlives scenes, so each script first tells the panel manager what its
// scene is home to (UIManager::EnterScene): the menu scene keeps menu panels, the game
// scene level panels, and the start and loading screens neither; the panels that do not
// belong fall out. Panels that live everywhere stay.
#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

class loading : public lumo::Component {
public:
    static constexpr int kStartScreenIndex = 1;
    void Start() override;
};

class StartScene : public lumo::Component {
public:
    void Start() override;
};

class MenuScene : public lumo::Component {
public:
    // The scene's vehicle items, read by the garage.
    std::vector<lumo::Ref<lumo::Component>> bikeItems;
    void Start() override;
};

class LoadScene : public lumo::Component {
public:
    void Start() override;
    // Time scale 1, the menu and level panels hidden, the loading bar shown with action.
    static void RunLoading(std::function<void()> action);
};

class LoadHomeScene : public lumo::Component {
public:
    void Start() override;
};

class GameScene : public lumo::Component {
public:
    static constexpr float kOperateDelay = 1.0f;  // seconds of game time
    lumo::Ref<lumo::EventSystem> gameEventSystem;  // the scene's event system (touch buttons)
    void Start() override;
};

class FDScene : public lumo::Component {
public:
    void Start() override;
};

class FDYScene : public lumo::Component {
public:
    void Start() override;
};
