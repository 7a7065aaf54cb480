/*
 * Sets up the drive's screen and switches between driving and paused. The dialogue's active flag
 * is itself the paused state: Pause and Resume change it together with the pause button, the
 * freeze hold and the audio, so hiding the dialogue any other way would make Resume return early
 * and leave the hold and the silence in place.
 */
#include "game/levels/free_drive.h"

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "game/levels/game_panel.h"
#include "game/shell/bk_music.h"
#include "game/shell/game_freeze.h"
#include "game/shell/ui_manager.h"

void FreeDrive::Start() {
    GameFreeze::ReleaseAll();
    UIManager& ui = UIManager::Instance();
    ui.EnterScene(UIManager::SceneKind::Level);
    // The HUD's countdown and pause belong to a level; the free drive has its own pause.
    if (GamePanel* hud = ui.ShowPanel<GamePanel>()) {
        if (hud->pauseBtn) hud->pauseBtn->gameObject()->SetActive(false);
        if (hud->timeText)
            if (lumo::Transform* bar = hud->timeText->transform()->Parent()) bar->gameObject()->SetActive(false);
    }
    lumo::Ref<FreeDrive> self(this);
    auto bind = [self](lumo::Button* button, void (FreeDrive::*op)()) {
        if (!button) return;
        button->onClick.AddListener([self, op] {
            if (FreeDrive* d = self.Get()) (d->*op)();
            BKMusic::Instance()->PlaySound("Sounds/Button");
        });
    };
    bind(pauseBtn.Get(), &FreeDrive::Pause);
    bind(resumeBtn.Get(), &FreeDrive::Resume);
    bind(homeBtn.Get(), &FreeDrive::Home);
    // Hidden at start so that IsPaused begins false.
    if (pauseDialogue) pauseDialogue->SetActive(false);
}

void FreeDrive::Update() {
    bool start = lumo::Input::GetGamepadButtonDown(lumo::GamepadButton::Start);
    // An Escape the dialog's resume took (its back button) is not another pause.
    bool escape = lumo::Input::GetKeyDown(lumo::KeyCode::Escape) && !lumo::Navigation::CancelUsed();
    // While paused only the pad's Start resumes here; while driving, Start or an unused Escape
    // pauses.
    if (IsPaused() ? start : start || escape) IsPaused() ? Resume() : Pause();
}

void FreeDrive::Pause() {
    // Without a dialogue there would be no paused state to resume from, so nothing is frozen.
    if (IsPaused() || !pauseDialogue) return;
    pauseDialogue->SetActive(true);
    if (pauseBtn) pauseBtn->gameObject()->SetActive(false);
    GameFreeze::Hold(FreezeHold::LevelPause);
    lumo::AudioListener::SetPause(true);
}

void FreeDrive::Resume() {
    if (!IsPaused()) return;
    pauseDialogue->SetActive(false);
    if (pauseBtn) pauseBtn->gameObject()->SetActive(true);
    GameFreeze::Release(FreezeHold::LevelPause);
    lumo::AudioListener::SetPause(false);
}

void FreeDrive::Home() {
    // The pause is undone before the scene changes, so neither the silence nor a hold goes along
    // to the menu.
    lumo::AudioListener::SetPause(false);
    GameFreeze::ReleaseAll();
    lumo::SceneManager::LoadScene(kMenuScene);
}
