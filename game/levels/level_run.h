#pragma once
// The level flow in one place: every way into, around and out of a level run goes
// through here, whichever screen the player pressed (level selection, the win, lost and
// pause panels, the level controller).
//
//   Start(id)   level selection: one brawn, tempLevelId = id, on through "LoadScene"
//   Restart()   one brawn, the same level again through "LoadScene"
//   Next()      one brawn, the level after tempLevelId (past 9 back to 1)
//   NextFree()  the same without a brawn (the lost panel's rewarded video)
//   Home()      back to the menu through "LoadHomeScene"
//   EnterLevel()  the game scene's first step, before any level component starts
//
// A charged step that finds no brawn opens the brawn panel and changes nothing else: no
// scene change, no level change and no time-scale change, so a paused level stays paused
// under the brawn panel. A step that leaves sets the time scale back to 1 first.
//
// Two level numbers: the shell hands the level over in the profile's tempLevelId, while
// the per-level components read the stored "CurrentLevelNumber". EnterLevel copies the
// first into the second, so both agree in every run that came from the shell.
class LevelRun {
public:
    static constexpr const char* kLevelScene = "LoadScene";
    static constexpr const char* kHomeScene = "LoadHomeScene";
    static constexpr const char* kCurrentLevelKey = "CurrentLevelNumber";

    // Spends one brawn and returns true; with none left opens "BrawnPanel" and returns false.
    static bool ChargeBrawn();
    // The level after id; past the last level it wraps to 1.
    static int NextLevelId(int id);

    // Each returns true when the level is on its way (false: no brawn, nothing changed).
    static bool Start(int levelId);
    static bool Restart();
    static bool Next();
    static void NextFree();
    static void Home();

    static void EnterLevel();

private:
    static void LoadLevel();
};
