#pragma once
// Layouts of the shell's flow screens, registered as "UI/" + panel type name: the start and
// loading screens, the main menu, level selection and unlock, and the result, pause, tips
// and message panels. Each needs the pictures of shell_style.h.
namespace content::shell {

void RegisterLoadingLayouts();  // StartPanel, LoadPanel
void RegisterMainLayout();      // MainPanel
void RegisterLevelLayouts();    // LevelPanel, UnlockPanel
void RegisterResultLayouts();   // WinPanel, LostPanel, PausePanel, TipsPanel, MsgPanel

void RegisterAdLayouts();       // Prefabs/AdCanvas: the native ad card and icon, mask, video button
void RegisterSettingLayouts();  // SettingPanel, ExitPanel, LogoutPanel, SidebarPanel, ProbabilityPanel

// All of the above, and the pictures.
void RegisterFlowLayouts();

}  // namespace content::shell
