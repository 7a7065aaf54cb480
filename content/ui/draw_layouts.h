#pragma once
// Layouts of the two draws, registered as "UI/DrawPanel" (the lucky draw) and
// "UI/GirdPanel" (the nine-grid box); RegisterRewardLayouts registers them with the other
// reward screens.
namespace content::shell {

void RegisterDrawLayouts();

}  // namespace content::shell
