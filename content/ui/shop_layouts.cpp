// The shops' hub: a cream card titled Shops with two rows of three tiles, each a wide
// coloured button with its icon over its name, and the close button at the top right.
// The garage: open in the middle, where the menu scene's car turns on its platform, with
// the title and coins along the top, the page arrows at the sides and the price, buy, use
// and drive buttons along the bottom.
#include "content/ui/shop_layouts.h"

#include "content/ui/shell_style.h"
#include "game/rewards/garage_panel.h"
#include "game/rewards/shop_hub_panel.h"
#include "game/shell/ui_manager.h"

namespace content::shell {

namespace {

// Three tiles 340 wide, centred at -380, 0 and 380, span 1100 of the card's 1240, leaving 40
// between tiles and 70 at each side.
constexpr lumo::Vec2 kHubCard{1240, 800};
constexpr lumo::Vec2 kTile{340, 230};

// The look of one tile, matched to kEntrances by index alone, so an entrance added, removed or
// moved there needs the same change in kTiles.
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

// Builds the widgets under the panel's formTransForm and stores those the panel works with in its
// fields. Unlike the hub it adds no Backdrop, which would dim the car and keep clicks from it.
void RegisterGarageLayout() {
    RegisterPanelLayout<GaragePanel>([](GaragePanel& p) {
        lumo::Transform* form = p.formTransForm.Get();
        lumo::Image* title = PictureNode(form, "titleBar", "pill", kTop, {0, -75}, {420, 110});
        Caption(title->transform(), "title", "车库", "Garage", 60, kTitleWhite, kCenter, {0, 2}, {380, 96});

        lumo::Image* pill = PictureNode(form, "coinPill", "pill", kTopLeft, {210, -75}, {320, 96});
        // The coin is centred 10 inside the pill's left edge and is 112 wide, so it overhangs by
        // 46. The pill starts 210 - 160 = 50 from the form's edge, which leaves the coin 4 to
        // spare.
        PictureNode(pill->transform(), "icon", "coin", kLeft, {10, 2}, {112, 112});
        p.coins = Label(pill->transform(), "coins", "0", 52, kTitleWhite, kCenter, {10, 0}, {160, 80});
        p.getCoinsBtn = RoundButton(pill->transform(), "getCoinsBtn", "round_green", "icon_plus", kRight, {-8, 0}, 84);
        p.backBtn = RoundButton(form, "backBtn", "round_red", "icon_home", kTopRight, {-100, -90}, 130);

        p.prevBtn = RoundButton(form, "prevBtn", "round_blue", "icon_arrow_left", kLeft, {180, 40}, 170);
        p.nextBtn = RoundButton(form, "nextBtn", "round_blue", "icon_arrow_right", kRight, {-180, 40}, 170);

        // Spans -400 to -60 around the bottom centre, while Buy spans 0 to 340, so the two fit
        // side by side.
        lumo::Image* priceObj = PictureNode(form, "priceObj", "pill", kBottom, {-230, 140}, {340, 110});
        PictureNode(priceObj->transform(), "icon", "coin", kLeft, {10, 2}, {112, 112});
        p.priceObj = priceObj->gameObject();
        p.price = Label(priceObj->transform(), "price", "", 52, kTitleWhite, kCenter, {40, 0}, {220, 90});
        p.buyBtn = CaptionButton(form, "buyBtn", "btn_green", "", "购买", "Buy", kBottom, {170, 140}, {340, 130}, 56);
        // Use and the In use pill share the spot {0, 140} and overlap both the price and Buy, so
        // they have to be shown in turn; nothing is hidden here.
        p.useBtn = CaptionButton(form, "useBtn", "btn_blue", "", "使用", "Use", kBottom, {0, 140}, {340, 130}, 56);
        // A picture rather than a button: PictureNode leaves takesClicks false, so it only shows a
        // state.
        lumo::Image* used = PictureNode(form, "usedBtn", "pill", kBottom, {0, 140}, {360, 110});
        PictureNode(used->transform(), "check", "check", kLeft, {14, 0}, {86, 86});
        Caption(used->transform(), "caption", "使用中", "In use", 50, kTitleWhite, kCenter, {40, 2}, {240, 90});
        p.usedBtn = used->gameObject();
        p.driveBtn = CaptionButton(form, "driveBtn", "btn_orange", "icon_play", "自由驾驶", "Free drive", kBottomRight,
                                   {-260, 140}, {420, 130}, 46);
        p.buttons = {p.prevBtn->gameObject(), p.nextBtn->gameObject(), p.driveBtn->gameObject()};
        p.OpenButtnAnime = true;
    });
}

}  // namespace

void RegisterShopLayouts() {
    RegisterGarageLayout();
    RegisterPanelLayout<ShopHubPanel>([](ShopHubPanel& p) {
        lumo::Transform* form = p.formTransForm.Get();
        Backdrop(form);
        lumo::Transform* card = Card(form, "panel_big", kHubCard, "商店", "Shops");
        p.closeBtn = RoundButton(card, "closeBtn", "round_red", "icon_close", kTopRight, {-34, -34}, 104);
        for (size_t i = 0; i < ShopHubPanel::kEntrances.size(); ++i) {
            const ShopHubPanel::Entrance& entrance = ShopHubPanel::kEntrances[i];
            const HubTile& tile = kTiles[i];
            // Fills the upper row first, left to right: i = 4 gives column 1, so x = 0, and the
            // lower row, y = -190.
            lumo::Vec2 pos{-380.0f + 380.0f * float(i % 3), i < 3 ? 95.0f : -190.0f};
            lumo::Button* button = PictureButton(card, entrance.field, tile.picture, kCenter, pos, kTile);
            // Covers 18 to 138 below the tile's top; the caption takes 150 to 214 of the 230, so
            // the two stay apart.
            PictureNode(button->transform(), "icon", tile.icon, kTop, {0, -78}, {120, 120});
            Caption(button->transform(), "caption", tile.zh, tile.en, 42, kTitleWhite, kBottom, {0, 48},
                    {kTile.x - 20, 64});
            // entrance.button is a pointer to a ShopHubPanel member, so each pass fills the field
            // its own entrance names.
            p.*entrance.button = button;
            p.buttons.push_back(button->gameObject());
        }
        p.OpenButtnAnime = true;
    });
}

}  // namespace content::shell
