#pragma once
// Registers every scene, layout and prefab of the game with the engine's registries.
namespace content {
void RegisterAll();
// The scene the app starts with (build index 0).
constexpr int kBootSceneIndex = 0;
}  // namespace content
