#pragma once
// Who holds the game still. A dialog that stops the game takes its own hold (the global
// time scale goes to 0) and gives back only that hold when it goes; the game runs again
// (time scale 1) once no hold is left. So a lucky bag closed over the pause panel leaves
// the level paused, and the first objective's OK does not start the countdown under a
// lucky-bag rain that came with it.
//
// Every scene change, and every step that leaves a scene (a result panel's next, restart
// or home), clears all holds: what held the old scene is gone with it.
//
// Holds are kinds, not counts: each kind has one dialog at a time on screen.
#include <string>

enum class FreezeHold {
    PausePanel,      // the shell's pause panel
    LevelPause,      // the stand-alone level's own pause dialog
    GuiPanels,       // the stand-alone tips and pause panels (Lumo_GUIManager)
    Objective,       // a stop's objective in the message panel
    Tutorial,        // the tutorial box of level 0
    WashBill,        // the bill of a wash station
    LuckyBag,        // the tap-to-open lucky bag
    LuckyRain,       // the lucky-bag rain
    Count
};

class GameFreeze {
public:
    // Takes the hold; the time scale goes to 0.
    static void Hold(FreezeHold hold);
    // Gives the hold back (nothing if it was not taken); with no hold left the time scale
    // goes back to 1.
    static void Release(FreezeHold hold);
    // Time scale 1 unless a hold is left (a grant that lets the game go on, holding nothing).
    static void Resume();
    // No hold left, time scale 1: a scene starts or is left.
    static void ReleaseAll();
    static bool IsHeld(FreezeHold hold);
    static bool AnyHeld();
    // "PausePanel, LuckyBag" (tools and failures).
    static std::string Describe();
};
