#include "content/ui/sounds.h"

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"

namespace content {

void RegisterSound(const std::string& name) {
    lumo::Assets::RegisterLoader<lumo::AudioClip>("Sounds/" + name, [name] {
        // Null (logged by the decoder or the registry) when the file is missing or damaged.
        return lumo::AudioClip::FromResource("assets/sounds/" + name + ".ogg");
    });
}

void RegisterSounds() {
    for (const char* name : {"Gameplay", "Button", "Win", "Lost", "CarStart", "FDBtn", "jump", "Crash"}) RegisterSound(name);
}

}  // namespace content
