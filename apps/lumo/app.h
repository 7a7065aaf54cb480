#pragma once
// The three ways the game runs, after Boot() has set the engine up from the options.
#include "apps/lumo/options.h"

namespace lumo_app {

// Engine, store, content and the first scene; returns false (after a message) on failure.
bool Boot(const Options& opt);
// Plain headless run: --seconds of fixed 1/60 s frames (forever when not given).
int RunHeadlessApp(const Options& opt);
// The desktop window; falls back to headless (one line) when no display can be opened.
int RunWindowApp(const Options& opt);
// The play-testing harness: runs opt.script, exits 0 when every expectation held.
int RunScript(const Options& opt);

}  // namespace lumo_app
