#pragma once
// The shell's scenes: the start screen at build index 1 and the menu, loading and game
// scenes by name. Each holds the scene script that runs the scene's first steps.
namespace content::shell {

constexpr int kStartSceneIndex = 1;
constexpr const char* kStartSceneName = "StartScene";

void RegisterFlowScenes();

}  // namespace content::shell
