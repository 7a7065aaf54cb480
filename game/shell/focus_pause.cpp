#include "game/shell/focus_pause.h"

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/shell/pause_panel.h"
#include "game/shell/ui_manager.h"

void FocusPause::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The navigator's hooks go in now, outside any frame: the first panel would otherwise
    // add them from inside a phase (this listener's pause panel, for one).
    lumo::InstallNavigation();
    lumo::Application::AddFocusListener(&FocusPause::OnFocusChanged);
}

void FocusPause::OnFocusChanged(bool focused) {
    lumo::AudioListener::SetPause(!focused);
    if (focused || lumo::SceneManager::ActiveSceneName() != kLevelScene) return;
    if (lumo::Time::TimeScale() > 0) UIManager::Instance().ShowPanel<PausePanel>();
    lumo::Prefs::Save();
}
