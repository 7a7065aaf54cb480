#pragma once
// Showing a panel known only by its type name. The shell's screens open panels whose types
// live in libraries built on top of the shell (the reward panels, the in-game HUD), or that
// do not exist in this build at all yet; they cannot name the type, only "UI/" + name.
//
// Same steps as UIManager::ShowPanel<T>: an existing panel comes to the front (log "显示"),
// a missing one is made from its layout under the canvas and entered in the registry, then
// its ShowPanel() runs. When no layout "UI/" + name is registered, one line is logged and
// nothing is shown, so a menu button whose screen comes later is harmless.
#include <string>

class BasePanel;

BasePanel* ShowPanelByName(const std::string& name);
