#pragma once
// The game's one face to every host: boot it, run one frame of a given length, shut it
// down. A host (the desktop window, headless, the play-testing harness and its replays,
// a browser page) only decides when a frame runs and how long it is; a frame never waits,
// so a host that must not block (a page's animation callback) calls Frame and returns.
// Pacing, when a host wants it, is the host's own business, between frames.
#include "apps/lumo/options.h"

namespace lumo_app {

// Engine, store, content and the first scene; false (after a message) on failure.
bool Boot(const Options& opt);
// One frame of realSeconds, with the play-testing tools that are on around it (the bot,
// the recorder, the state hashes).
void Frame(double realSeconds);
// Stops the play-testing tools that are on (the bot, the recorder) and flushes their output.
void StopTools();
// StopTools, then writes the store.
void Shutdown();

}  // namespace lumo_app
