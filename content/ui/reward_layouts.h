#pragma once
// Layouts of the reward screens, registered as "UI/" + panel type name: GetCoinsPanel,
// BrawnPanel, PackPanel, SignPanel and TurnPanel, and the two draws (draw_layouts.h). They use the shell's pictures
// (shell_style.h), which RegisterFlowLayouts registers.
namespace content::shell {

void RegisterRewardLayouts();

}  // namespace content::shell
