#pragma once
// The car-service game's own small scene set, beside the shell's menus:
//
//   "Lumo_MainMenu"        Lumo_MainMenuManager: level selection, quit, rate us
//   "Lumo_LevelSelection"  Lumo_LevelSelectionManager: ten level buttons with locks
//   "Lumo_Gamepaly"        the level, on the slot stored in "CurrentLevelNumber"
//
// The level selection unlocks the first "TotalLevelUnlocked" buttons (1 on a fresh
// installation); a click stores the button's index minus one as "CurrentLevelNumber" (the
// first button is slot 0, the tutorial level) and loads the level scene behind the
// loading screen.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

// The level selection's loading screen, on a canvas root of its own. Covering, it goes with
// the player into the level scene and stays over it until that scene has run its first
// frame (the started level, never its unstarted build: no "Level 0", no bird's-eye view),
// then fades out over kFadeSeconds of real time and is destroyed, as the shell's loading
// screen falls out over the level. While it loads it takes the clicks and the keys' focus
// (it has no buttons, so keys do nothing behind it); from the level's first frame on it
// takes neither.
class LoadingCover : public lumo::FocusScope {
public:
    static constexpr float kFadeSeconds = 0.3f;

    // Moves the cover's root into the persistent scene and waits for the next scene.
    void Cover();
    bool AcceptsFocus() const override { return framesInNext_ < 1; }
    void Update() override;

private:
    std::string from_;
    int framesInNext_ = -1;  // frames the next scene has run; -1 while not covering
    float faded_ = 0;
};

// Where "rate us" leads: the store page of the app's own package. Both parts are settings
// of the main menu (set where the scene is built); these are the defaults.
struct StorePage {
    static constexpr const char* kDefaultPrefix = "https://play.google.com/store/apps/details?id=";
    static constexpr const char* kDefaultPackage = "city.lumo.app";
};

class Lumo_MainMenuManager : public lumo::Component {
public:
    static constexpr const char* kLevelSelectionScene = "Lumo_LevelSelection";

    std::string storePagePrefix = StorePage::kDefaultPrefix;
    std::string packageIdentifier = StorePage::kDefaultPackage;

    // The address RateUs opens.
    std::string StorePageUrl() const { return storePagePrefix + packageIdentifier; }

    void LevelSelection();
    void Quit();
    void RateUs();

    void Start() override;
};

class Lumo_LevelSelectionManager : public lumo::Component {
public:
    static constexpr const char* kUnlockedKey = "TotalLevelUnlocked";
    static constexpr const char* kLevelKey = "CurrentLevelNumber";
    static constexpr const char* kLevelScene = "Lumo_Gamepaly";
    static constexpr const char* kMenuScene = "Lumo_MainMenu";

    std::vector<lumo::Ref<lumo::GameObject>> lockImages;    // per button, its lock
    std::vector<lumo::Ref<lumo::Button>> levelSlidesButtons;  // in level order
    lumo::Ref<lumo::GameObject> loadingScreen;
    int totalUnlockedLevel = 0;

    // index: 1 to 10, as each button passes it.
    void LevelClicked(int index);
    void Home();
    void InactiveAllButtons();
    void CheckUnlockedLevels();

    void Start() override;

private:
    void SetInteractable(size_t index, bool on);
};

// On the stand-alone scenes' manager object: as the scene starts, the panels that belong to
// the shell's menu or to a level close, as they do on the way into the shell's own menu.
class StandaloneMenuScene : public lumo::Component {
public:
    void Start() override;
};
