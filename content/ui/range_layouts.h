#pragma once
// The gun shop's layout, "UI/GunShopPanel", over the shell's look: the guns of
// content/range/guns.json as box-drawn models on a stage, their tabs, the five bars, the
// price and the buy button, the coin counter, and the row of ten item tiles. A refused
// guns file is logged with its field and leaves the shop without guns.
namespace content::shell {

void RegisterRangeLayouts();

}  // namespace content::shell
