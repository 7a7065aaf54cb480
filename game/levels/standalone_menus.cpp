/*
 * Runs the main menu and the level selection, and carries a loading cover from one scene into the
 * next. A click on a level stores its number, raises the cover and starts the load; the cover
 * outlives the scene change, then fades out and destroys itself. Which levels can be clicked comes
 * from the stored unlock count, read once when the selection starts.
 */
#include "game/levels/standalone_menus.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "game/bridge/client_ide_system.h"
#include "game/levels/lumo_sound_manager.h"
#include "game/shell/game_freeze.h"
#include "game/shell/ui_manager.h"

// ---- main menu ----

void Lumo_MainMenuManager::Start() {
    GameFreeze::ReleaseAll();
    lumo::AudioListener::SetPause(false);
    Lumo_SoundManager::PlaySound(NameOfSounds::MainMenu);
}

void Lumo_MainMenuManager::LevelSelection() {
    lumo::SceneManager::LoadSceneAsync(kLevelSelectionScene);
    ClientIdeSystem::Control(ClientIde::Native, "105");
}

void Lumo_MainMenuManager::Quit() { ClientIdeSystem::Control(ClientIde::Quit); }

void Lumo_MainMenuManager::RateUs() { lumo::OpenURL(StorePageUrl()); }

// ---- the loading cover ----

void LoadingCover::Cover() {
    // A counter of 0 or more means the cover is already under way, so a second call changes
    // nothing.
    if (framesInNext_ >= 0) return;
    from_ = lumo::SceneManager::ActiveSceneName();
    framesInNext_ = 0;
    lumo::SceneManager::DontDestroyOnLoad(gameObject());
}

void LoadingCover::Update() {
    // The change is detected by name, so the cover stays up until a scene with a different name is
    // active.
    if (framesInNext_ < 0 || lumo::SceneManager::ActiveSceneName() == from_) return;
    auto* group = gameObject()->GetComponent<lumo::CanvasGroup>();
    if (++framesInNext_ == 1) {
        // The level's first frame is drawn under the cover; from now on it is the level's.
        if (group) group->blocksRaycasts = false;
        return;
    }
    // Unscaled time lets the fade run while the time scale is 0. The first frame returned above,
    // so its time is not counted.
    faded_ += lumo::Time::UnscaledDeltaTime();
    if (group) group->alpha = std::max(0.0f, 1.0f - faded_ / kFadeSeconds);
    // Takes the whole tree the cover belongs to, not just its own object.
    if (faded_ >= kFadeSeconds) lumo::GameObject::Destroy(transform()->Root()->gameObject());
}

// ---- level selection ----

void Lumo_LevelSelectionManager::Start() {
    GameFreeze::ReleaseAll();
    Lumo_SoundManager::PlaySound(NameOfSounds::MainMenu);
    if (lumo::GameObject* screen = loadingScreen.Get()) screen->SetActive(false);
    // Everything is locked first, as the next call only opens levels and shuts buttons past the
    // unlocked count.
    InactiveAllButtons();
    CheckUnlockedLevels();
}

void Lumo_LevelSelectionManager::SetInteractable(size_t index, bool on) {
    // Callers count by lockImages, which may be longer than the button list.
    if (index >= levelSlidesButtons.size()) return;
    if (lumo::Button* button = levelSlidesButtons[index].Get()) button->interactable = on;
}

void Lumo_LevelSelectionManager::InactiveAllButtons() {
    for (size_t i = 0; i < lockImages.size(); ++i) {
        if (lumo::GameObject* lock = lockImages[i].Get()) lock->SetActive(true);
        SetInteractable(i, false);
    }
}

void Lumo_LevelSelectionManager::CheckUnlockedLevels() {
    // The default of 1 leaves the first level open when nothing is stored. A stored 3 opens
    // indexes 0 to 2.
    totalUnlockedLevel = lumo::Prefs::GetInt(kUnlockedKey, 1);
    if (totalUnlockedLevel > 0) {
        for (size_t i = 0; i < lockImages.size() && int(i) < totalUnlockedLevel; ++i) {
            if (lumo::GameObject* lock = lockImages[i].Get()) lock->SetActive(false);
            SetInteractable(i, true);
        }
    }
    // Also reaches buttons that have no lock image, which InactiveAllButtons does not. The clamp
    // matters because a negative count cast to size_t would become huge and skip the loop.
    for (size_t i = size_t(std::max(0, totalUnlockedLevel)); i < levelSlidesButtons.size(); ++i) SetInteractable(i, false);
}

void Lumo_LevelSelectionManager::LevelClicked(int index) {
    // Buttons count from 1, the stored level from 0: the first level is saved as 0.
    lumo::Prefs::SetInt(kLevelKey, index - 1);
    lumo::Prefs::Save();
    if (lumo::GameObject* screen = loadingScreen.Get()) {
        screen->SetActive(true);
        // Has to come before the load, because Cover takes the active scene's name as the one
        // being left.
        if (auto* cover = screen->GetComponent<LoadingCover>()) cover->Cover();
    }
    lumo::SceneManager::LoadSceneAsync(kLevelScene);
    ClientIdeSystem::Control(ClientIde::Native, "108");
}

void Lumo_LevelSelectionManager::Home() {
    lumo::SceneManager::LoadSceneAsync(kMenuScene);
    ClientIdeSystem::Control(ClientIde::Native, "108");
}

void StandaloneMenuScene::Start() { UIManager::Instance().EnterScene(UIManager::SceneKind::Menu); }
