#pragma once
// The car-service game's own menu scenes: "Lumo_MainMenu" (play, rate us, quit) and
// "Lumo_LevelSelection" (ten level tiles with locks, home, and the loading screen shown
// while the level loads). Each scene has its own canvas under the shell's panels, in the
// shell's look and both languages.
//
// Objects are named after the component fields (levelSlidesButtons3, lockImages3,
// loadingScreen) and controls without a field after their operation (LevelSelection,
// RateUs, Quit, Home).
#include <functional>

namespace content::level {

// ensureServices runs first in every scene build: a play-test that starts in one of these
// scenes (--scene Lumo_MainMenu) never passed the boot scene that makes the receiver and
// the language service.
void RegisterStandaloneScenes(std::function<void()> ensureServices);

}  // namespace content::level
