/*
 * Plays a given clip on soundSource and keeps static references to the instances; PlaySound and
 * playMusic accept calls without effect.
 */
#include "game/levels/lumo_sound_manager.h"

lumo::Ref<Lumo_SoundManager> Lumo_SoundManager::Instance;
lumo::Ref<Lumo_SoundManager> Lumo_SoundManager::soundInstance;

void Lumo_SoundManager::Awake() {
    Instance = this;
    // Filled only while empty, so a later instance replaces Instance but not this one.
    if (!soundInstance) soundInstance = this;
}

void Lumo_SoundManager::PlaySound(NameOfSounds) {}

void Lumo_SoundManager::playSound(std::shared_ptr<lumo::AudioClip> clip, float volume, bool isLoop) {
    lumo::AudioSource* source = soundSource.Get();
    if (!source) return;
    source->clip = std::move(clip);
    source->volume = volume;
    source->loop = isLoop;
    source->Play();
}

void Lumo_SoundManager::playMusic(std::shared_ptr<lumo::AudioClip>, float, bool) {}
