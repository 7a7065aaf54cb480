#pragma once
// The car-service sound manager. Level components request sounds by id through the
// shared PlaySound, which accepts every id and plays nothing: the level's sounds are the
// shell audio manager's. playSound plays a clip on soundSource.
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/core.h"

enum class NameOfSounds : int {
    Button = 0,
    MainMenu = 1,
    GamePlay2 = 2,
    PanelsClip = 3,
    LevelComplete = 4,
    LevelFail = 5,
    Cutter = 6,
    ServiceStation = 7,
    FemaleThanku = 8,
    MaleThanku = 9,
};

class Lumo_SoundManager : public lumo::Component {
public:
    std::shared_ptr<lumo::AudioClip> button, MainMenu, GamePlay2, PanelsClip, LevelComplete, LevelFail, serviceStation,
        femaleThanku, maleThanku;
    lumo::Ref<lumo::AudioSource> soundSource;
    lumo::Ref<lumo::AudioSource> musicSource;

    static lumo::Ref<Lumo_SoundManager> Instance;      // the latest one created
    static lumo::Ref<Lumo_SoundManager> soundInstance; // the first one created

    static void PlaySound(NameOfSounds id);
    void playSound(std::shared_ptr<lumo::AudioClip> clip, float volume, bool isLoop);
    void playMusic(std::shared_ptr<lumo::AudioClip> clip, float volume, bool isLoop);

    void Awake() override;
    bool WantsUpdate() const override { return false; }
};
