#pragma once
// Registers every scene, layout and prefab of the game with the engine's registries, and
// sets up the game-wide services (channel layer, language) from the app's options.
#include <string>

namespace content {

struct GameOptions {
    std::string channel;           // channel layer (channel_layer.h); empty: the build's default
    std::string video = "ok";      // how simulated rewarded videos end: ok, fail, never
    std::string lang;              // en, zh, or empty for the system language
    bool headless = true;
};

void RegisterAll(const GameOptions& options);
// The scene the app starts with.
constexpr int kBootSceneIndex = 0;

}  // namespace content
