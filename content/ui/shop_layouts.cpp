// The shops' hub: a cream card titled Shops with two rows of three tiles, each a wide
// coloured button with its icon over its name, and the close button at the top right.
#include "content/ui/shop_layouts.h"

#include "content/ui/shell_style.h"
#include "game/rewards/shop_hub_panel.h"
#include "game/shell/ui_manager.h"

namespace content::shell {

namespace {

constexpr lumo::Vec2 kHubCard{1240, 800};
constexpr lumo::Vec2 kTile{340, 230};

struct HubTile {
    const char* picture;
    const char* icon;
    const char* zh;
    const char* en;
};

// In the order of ShopHubPanel::kEntrances.
constexpr HubTile kTiles[] = {
    {"btn_blue", "icon_car", "车库", "Garage"},
    {"btn_green", "icon_shirt", "服装商店", "Skins & wear"},
    {"btn_orange", "icon_palette", "皮肤商店", "Skin shop"},
    {"btn_purple", "icon_unlock", "解锁皮肤", "Unlock skins"},
    {"btn_red", "icon_gift", "幸运抽奖", "Lucky draw"},
    {"btn_blue", "icon_grid", "九宫格", "Nine boxes"},
};

}  // namespace

void RegisterShopLayouts() {
    RegisterPanelLayout<ShopHubPanel>([](ShopHubPanel& p) {
        lumo::Transform* form = p.formTransForm.Get();
        Backdrop(form);
        lumo::Transform* card = Card(form, "panel_big", kHubCard, "商店", "Shops");
        p.closeBtn = RoundButton(card, "closeBtn", "round_red", "icon_close", kTopRight, {-34, -34}, 104);
        for (size_t i = 0; i < ShopHubPanel::kEntrances.size(); ++i) {
            const ShopHubPanel::Entrance& entrance = ShopHubPanel::kEntrances[i];
            const HubTile& tile = kTiles[i];
            lumo::Vec2 pos{-380.0f + 380.0f * float(i % 3), i < 3 ? 95.0f : -190.0f};
            lumo::Button* button = PictureButton(card, entrance.field, tile.picture, kCenter, pos, kTile);
            PictureNode(button->transform(), "icon", tile.icon, kTop, {0, -78}, {120, 120});
            Caption(button->transform(), "caption", tile.zh, tile.en, 42, kTitleWhite, kBottom, {0, 48},
                    {kTile.x - 20, 64});
            p.*entrance.button = button;
            p.buttons.push_back(button->gameObject());
        }
        p.OpenButtnAnime = true;
    });
}

}  // namespace content::shell
