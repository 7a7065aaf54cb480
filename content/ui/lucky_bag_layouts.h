#pragma once
// Layouts of the lucky-bag events: "UI/FDPanel", "UI/FDYPanel" and the falling bag button
// "UI/Btn/FDBtn". Needs the shell's pictures.
namespace content::shell {

void RegisterLuckyBagLayouts();

}  // namespace content::shell
