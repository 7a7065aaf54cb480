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
// A step into a level first asks whether the level's data can be played (the city and level
// files, read by the content that builds the level): refused data is one error line and a
// message, and no brawn is charged; the player stays in the menu, or goes back to it from a
// level's result and pause panels.
//
// A charged step that finds no brawn opens the brawn panel and changes nothing else: no
// scene change, no level change and no time-scale change, so a paused level stays paused
// under the brawn panel. A step that leaves sets the time scale back to 1 first.
//
// Two level numbers: the shell hands the level over in the profile's tempLevelId, while
// the per-level components read the stored "CurrentLevelNumber". EnterLevel copies the
// first into the second, so both agree in every run that came from the shell.
#include <functional>
#include <string>

class LevelRun {
public:
    static constexpr const char* kLevelScene = "LoadScene";
    static constexpr const char* kHomeScene = "LoadHomeScene";
    static constexpr const char* kCurrentLevelKey = "CurrentLevelNumber";

    // What the level's data says: empty when it can be played, else why not (file and field).
    using DataCheck = std::function<std::string()>;
    static void SetDataCheck(DataCheck check);
    // True (logged, the message shown, home from a level) when the data is refused.
    static bool DataRefused();
    // The refusal's error line and the player's message.
    static void TellRefused(const std::string& error);

    // Spends one brawn and returns true; with none left opens "BrawnPanel" and returns false.
    static bool ChargeBrawn();
    // The level after id; past the last level it wraps to 1.
    static int NextLevelId(int id);

    // Each returns true when the level is on its way (false: refused data or no brawn;
    // nothing charged).
    static bool Start(int levelId);
    static bool Restart();
    static bool Next();
    static bool NextFree();
    static void Home();

    static void EnterLevel();

private:
    static void LoadLevel();
};
