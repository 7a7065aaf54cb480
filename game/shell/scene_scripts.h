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
// The panel canvas outlives scenes, so the loading scenes hide the panels of the level
// and of the menu themselves; panels that are not there are skipped.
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
    // Time scale 1, the level and menu panels hidden, the loading bar shown with action.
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
