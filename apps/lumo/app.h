#pragma once
// The hosts of the game executable: the ways it runs the game's frames (apps/lumo/game.h).
#include "apps/lumo/game.h"
#include "apps/lumo/options.h"

namespace lumo_app {

// Plain headless run: --seconds of fixed 1/60 s frames (forever when not given).
int RunHeadlessApp(const Options& opt);
// The desktop window; falls back to headless (one line) when no display can be opened.
int RunWindowApp(const Options& opt);
// The play-testing harness: runs opt.script, exits 0 when every expectation held.
int RunScript(const Options& opt);

// Play-testing tools (apps/lumo/playtest/). After Boot: starts --record, --hash-every and
// --autoplay as the options ask; false (after a message) when the recording cannot start.
bool BeginPlaytest(const Options& opt);
// --autoplay --headless: the bot on a fresh store; 0 when it wins the level.
int RunAutoplayHeadless(const Options& opt);
// --replay FILE: 0 when every recorded state check agrees, 1 at the first that does not.
int RunReplay(const Options& opt);
// The window a replay is shown in (false: none, the replay runs headless); each frame is
// shown and paced to its recorded time; false once the window was closed.
bool OpenReplayWindow(const Options& opt);
bool ShowReplayFrame(double dt);
void CloseReplayWindow();

}  // namespace lumo_app
