/*
 * Handles a focus loss in a fixed order: the running level is paused first, then the sound's state
 * is remembered and the sound paused. Regaining focus puts back the remembered sound state and
 * touches nothing else.
 */
#include "game/shell/focus_pause.h"

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/shell/pause_panel.h"
#include "game/shell/scene_scripts.h"
#include "game/shell/ui_manager.h"

namespace {
// Allocated on first use and never deleted, so the function stays valid during static destruction
// at exit.
std::function<void()>& LevelPause() {
    static std::function<void()>* pause = new std::function<void()>();
    return *pause;
}
}  // namespace

void FocusPause::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    lumo::Application::AddFocusListener(&FocusPause::OnFocusChanged);
}

void FocusPause::SetLevelPause(std::function<void()> pause) { LevelPause() = std::move(pause); }

void FocusPause::OnFocusChanged(bool focused) {
    // The sound stays paused on return when something else had paused it (a level whose own
    // pause dialog silences the game).
    static bool keepPaused = false;
    if (focused) {
        lumo::AudioListener::SetPause(keepPaused);
        return;
    }
    bool level = lumo::FindObjectOfType<GameScene>() != nullptr;
    if (level && lumo::Time::TimeScale() > 0) {
        if (LevelPause()) LevelPause()();
        else UIManager::Instance().ShowPanel<PausePanel>();
    }
    // Read after the level's pause has run, so a dialog that silences the game is counted, and
    // before SetPause(true), which would make the answer true every time.
    keepPaused = lumo::AudioListener::IsPaused();
    lumo::AudioListener::SetPause(true);
    if (level) lumo::Prefs::Save();
}
