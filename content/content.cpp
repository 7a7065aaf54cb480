#include "content/content.h"

#include "engine/core/core.h"

namespace content {

void RegisterAll(const GameOptions&) {
    lumo::SceneManager::Register("Boot", kBootSceneIndex, [] {
        lumo::GameObject::Create("Boot");
        lumo::Log::Info("boot scene loaded");
    });
}

}  // namespace content
