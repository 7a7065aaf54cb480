#pragma once
// The shops' layouts over the shell's look: the hub of the main menu's shop entrance,
// "UI/ShopHubPanel" (six tiles, one for each shop and draw, and a close button), and the
// garage, "UI/GaragePanel", laid over the menu scene's cars.
namespace content::shell {

void RegisterShopLayouts();

}  // namespace content::shell
