#pragma once
// The character shops' layouts over the shell's look, "UI/ShopPanel", "UI/SkinShopPanel"
// and "UI/UnlockSkinShopPanel": a preview character on a dark stage at the left, the
// shop's tiles in rows of four on the right, the coin counter (the coin shops) and, in
// ShopPanel, the skins and wearables tabs. The items come from content/shops/shops.json;
// a refused file is logged with its field and leaves the shops empty.
namespace content::shell {

void RegisterCharacterShopLayouts();

}  // namespace content::shell
