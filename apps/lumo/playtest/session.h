#pragma once
// The play-testing tools around the frame loop: the recorder, the state hashes and the
// autoplay bot. The game's frame (lumo_app::Frame, apps/lumo/game.h) is StepFrame, so
// every host (window, headless, scripts, replays) gives each tool every frame the same
// way; with no tool on, it is Engine::Step.
//
// Per frame: the bot reads the game and feeds its touches, the recorder writes the frame
// time and what entered since the last frame, the engine runs the frame, the account tells
// what changed, then the state is hashed where asked (printed as "hash N HEX" with --hash-every N, written to the
// recording as a check).
#include <memory>
#include <string>

#include "apps/lumo/playtest/replay.h"

namespace playtest {

class Autoplay;

// Every this many frames a recording carries a state check when no --hash-every is given.
constexpr int kDefaultCheckEvery = 30;

// Starts recording to path from the state the game is in now (after boot, before frame 1).
bool StartRecording(const std::string& path, const RunStart& start, std::string& why);
void StopRecording();
// A tool's own input line for this frame (see replay.h), recorded when a recording runs.
void NoteInput(const std::string& line);
// Prints a state hash after every n-th frame (0: never).
void SetHashEvery(int n);
int HashEvery();

// The bot: level >= 0 starts that level from the menu, < 0 plays the level that runs.
void StartAutoplay(int level);
void StopAutoplay();
bool AutoplayOn();
// Null while no bot runs.
Autoplay* Bot();

// The readable account of the level (account.h) on standard output, after every frame.
void StartAccount();

void StepFrame(double dt);

// A finished or failed bot's verdict: 0 won, 1 failed, -1 still playing or none.
int AutoplayVerdict();

}  // namespace playtest
