#include "game/levels/lumo_clean_textures.h"

void Lumo_CleanTextures::StopServiceAnimation() {
    if (lumo::GameObject* marker = parkingMarker.Get()) marker->SetActive(true);
}

void Lumo_CleanTextures::CarServiceAnimation() {
    lumo::Log::Info(gameObject()->name() + ": this station does not wash yet");
}
