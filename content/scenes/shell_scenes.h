#pragma once
// The shell's scenes: the start screen at build index 1 and the menu and loading scenes by
// name ("GameScene", the level, is content/scenes/game_scene.h). Each holds the scene script that runs the scene's first steps.
namespace content::shell {

constexpr int kStartSceneIndex = 1;
constexpr const char* kStartSceneName = "StartScene";

void RegisterFlowScenes();

}  // namespace content::shell
