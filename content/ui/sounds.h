#pragma once
// The game's sounds, loaded by resource path "Sounds/<name>" from
// assets/sounds/<name>.ogg under the resource root. The files are made by
// scripts/make_sounds and committed.
#include <string>

namespace content {

// Registers a loader for "Sounds/" + name; the file is read on first load.
void RegisterSound(const std::string& name);
// Every sound of the game: Gameplay (looping music), Button, Win, Lost, CarStart, FDBtn,
// jump.
void RegisterSounds();

}  // namespace content
