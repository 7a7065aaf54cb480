#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <string>

namespace lumo_app {

struct Options {
    bool help = false;
    bool headless = false;
    double seconds = -1;           // headless: run this long (< 0: until the script ends or forever)
    std::string dataDir;           // preference store folder
    bool dataDirGiven = false;     // scripts use a fresh temporary folder otherwise
    std::string resourceDir;       // folder holding content/ and assets/
    uint64_t seed = 1;
    std::string scene;             // start here instead of the boot scene
    std::string screenshot;        // write a PNG of a frame and exit
    std::string channel;           // channel layer; empty: the build's default (simulator "test")
    std::string video = "ok";      // simulated rewarded videos: ok, fail, never
    std::string lang;              // en, zh, or empty for the system language
    std::string clock;             // "YYYY-MM-DD HH:MM:SS": fixed start of the wall clock
    int width = 1920, height = 1080;
    bool sizeGiven = false;        // --size; else the window comes back at its last size
    bool fullscreen = false;       // --fullscreen
    std::string script;            // headless play-testing script ("-" = standard input)
    bool render = false;
    bool firstStart = false;       // scripts: the fresh store is a first installation (no consent)
    bool logSaves = false;         // scripts: print each store write's values and its end
    // Play-testing tools (apps/lumo/playtest/).
    std::string record;            // write everything that enters the game to this file
    std::string replay;            // play a recorded run back, without bot or player
    int hashEvery = 0;             // print a state hash every N frames
    bool autoplay = false;         // the bot plays
    int level = -1;                // the level the bot starts (-1: level 1, or what runs)
    bool stats = false;            // window: print frame time and draw counts once a second
    bool account = false;          // print a readable account of the level as it is played
    bool verbose = false;          // with --account: the game's log on standard error as well
    std::string logFile;           // the game's log goes to this file instead of standard error
};

// Returns false with a message for unknown options and bad values.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
std::string UsageText();

}  // namespace lumo_app
