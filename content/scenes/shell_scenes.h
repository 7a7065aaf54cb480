#pragma once
// The shell's scenes: the start screen at build index 1 and the menu and loading scenes by
// name ("GameScene", the level, is content/scenes/game_scene.h). Each holds the scene script that runs the scene's first steps.
#include <functional>

class MenuScene;

namespace content::shell {

constexpr int kStartSceneIndex = 1;
constexpr const char* kStartSceneName = "StartScene";

// dressMenu, when given, builds the rest of the menu scene around its script (the garage's
// cars, their camera and light; content/scenes/garage_scene.h).
void RegisterFlowScenes(std::function<void(MenuScene&)> dressMenu = {});

}  // namespace content::shell
