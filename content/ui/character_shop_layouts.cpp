// The character shops: a big cream card, the preview character on a dark stage at the
// left, the tiles in rows of four on the right, each with its small character, its name,
// and its price and buy button, use button or in-use mark.
#include "content/ui/character_shop_layouts.h"

#include "content/shops/shop_data.h"
#include "content/ui/shell_style.h"
#include "game/rewards/skin_shops.h"
#include "game/shell/bk_music.h"
#include "game/shell/ui_manager.h"

namespace content::shell {

namespace {

using shops::SkinLook;
using shops::WearData;
using shops::WearKind;

constexpr lumo::Vec2 kCard{1200, 860};
// The tile is 165 × 270 and the steps below are 180 and 290, so neighbours stand 15 units apart
// sideways and 20 units apart between rows.
constexpr lumo::Vec2 kTile{165, 270};
constexpr float kTileStep = 180, kRowStep = 290;
constexpr float kGridX = 190, kGridBottom = -390;  // the tiles' column centre and lowest edge
constexpr lumo::Color kStage{0.10f, 0.16f, 0.30f, 0.92f};
constexpr lumo::Color kTileInk = lumo::Color::Hex(0x0d47a1);
constexpr lumo::Color kEye = lumo::Color::Hex(0x263238);

// Alpha is left alone, so a darkened part is as opaque as the colour it came from.
lumo::Color Darker(lumo::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Characters and wearables use this same root, which is what lets a wearable be laid over a
// character. Offsets inside it are measured from its centre with y upwards, and the scale applies
// to the children as well.
lumo::GameObject* FigureRoot(lumo::Transform* parent, const std::string& name, lumo::Vec2 pos, float scale) {
    lumo::GameObject* root = Node(parent, name, kCenter, pos, {200, 440});
    root->transform()->SetLocalScale({scale, scale, 1});
    return root;
}

// A character of flat boxes seen from the front, about 200 × 440 units before scale.
lumo::GameObject* Figure(lumo::Transform* parent, const std::string& name, const SkinLook& look, lumo::Vec2 pos,
                         float scale) {
    lumo::GameObject* root = FigureRoot(parent, name, pos, scale);
    lumo::Transform* f = root->transform();
    // One pass per side, with side mirroring the x offsets: the arm is at -86 on the left and 86
    // on the right. These limbs come before the body, which therefore draws over their inner
    // edges.
    for (float side : {-1.0f, 1.0f}) {
        ColourBox(f, side < 0 ? "shoeL" : "shoeR", kEye, {side * 28, -208}, {54, 22});
        ColourBox(f, side < 0 ? "legL" : "legR", look.trousers, {side * 26, -122}, {46, 160});
        ColourBox(f, side < 0 ? "armL" : "armR", Darker(look.shirt, 0.85f), {side * 86, 38}, {36, 150});
        ColourBox(f, side < 0 ? "handL" : "handR", look.skin, {side * 86, -50}, {34, 30});
    }
    // The boxes overlap slightly so that no gap shows: the body ends at 130 and the neck starts at
    // 128, the neck ends at 148 and the head starts at 141. The hair, eyes and mouth must come
    // after the head or it would cover them.
    ColourBox(f, "body", look.shirt, {0, 42}, {130, 176});
    ColourBox(f, "neck", look.skin, {0, 138}, {40, 20});
    ColourBox(f, "head", look.skin, {0, 190}, {104, 98});
    ColourBox(f, "hair", look.hair, {0, 232}, {112, 34});
    ColourBox(f, "eyeL", kEye, {-22, 192}, {13, 13});
    ColourBox(f, "eyeR", kEye, {22, 192}, {13, 13});
    ColourBox(f, "mouth", Darker(look.skin, 0.7f), {0, 160}, {30, 7});
    return root;
}

// A wearable in figure units, to lay over a Figure at the same place and scale.
lumo::GameObject* WearFigure(lumo::Transform* parent, const std::string& name, const WearData& wear, lumo::Vec2 pos,
                             float scale) {
    lumo::GameObject* root = FigureRoot(parent, name, pos, scale);
    lumo::Transform* f = root->transform();
    lumo::Color c = wear.color;
    // The offsets are tied to those in Figure, so moving the head or neck there means moving these
    // too. The lenses at ±24 and height 194 cover the eyes at ±22 and 192, and the scarf at 132
    // wraps the neck at 138.
    switch (wear.kind) {
        case WearKind::Cap:
            ColourBox(f, "crown", c, {0, 250}, {118, 46});
            ColourBox(f, "brim", Darker(c, 0.8f), {14, 226}, {150, 14});
            break;
        case WearKind::Glasses:
            ColourBox(f, "lensL", c, {-24, 194}, {38, 24});
            ColourBox(f, "lensR", c, {24, 194}, {38, 24});
            ColourBox(f, "bridge", c, {0, 198}, {20, 6});
            break;
        case WearKind::Scarf:
            ColourBox(f, "wrap", c, {0, 132}, {124, 30});
            ColourBox(f, "tail", Darker(c, 0.85f), {34, 96}, {28, 64}, -8);
            break;
        case WearKind::Crown:
            ColourBox(f, "band", c, {0, 258}, {110, 34});
            // k runs from -1 to 1, which gives point0, point1 and point2 at x -40, 0 and 40 along
            // the band's upper edge.
            for (int k = -1; k <= 1; ++k) ColourBox(f, "point" + std::to_string(k + 1), c, {float(k) * 40, 284}, {22, 22}, 45);
            ColourBox(f, "jewel", lumo::Color::Hex(0xe53935), {0, 258}, {16, 16}, 45);
            break;
    }
    return root;
}

// Puts the backdrop in first so that it stays behind the card, and returns the card as the parent
// for everything else in the shop.
lumo::Transform* ShopCard(BasePanel& p, const std::string& zh, const std::string& en) {
    lumo::Transform* form = p.formTransForm.Get();
    Backdrop(form);
    return Card(form, "panel_big", kCard, zh, en);
}

// The coin counter with its free-coins button.
template <class P>
void CoinPill(P& p, lumo::Transform* card) {
    // Works for a panel type that has coins and GetCoinsBtn members. The "0" is only the text at
    // build time.
    lumo::Image* pill = PictureNode(card, "coinPill", "pill", kTopLeft, {250, -190}, {290, 88});
    PictureNode(pill->transform(), "icon", "coin", kLeft, {8, 2}, {100, 100});
    p.coins = Label(pill->transform(), "coins", "0", 46, kTitleWhite, kCenter, {4, 0}, {150, 74});
    p.GetCoinsBtn = RoundButton(pill->transform(), "GetCoinsBtn", "round_green", "icon_plus", kRight, {-6, 0}, 78);
}

// The dark stage with the preview character: one figure per skin, the one in use shown.
SkinPreview* Stage(lumo::Transform* card, const std::vector<SkinLook>& skins) {
    lumo::GameObject* stage = Node(card, "stage", kCenter, {-390, -100}, {330, 500});
    auto* image = stage->AddComponent<lumo::Image>();
    image->color = kStage;
    // The stage is for show only and leaves taps to whatever lies behind it.
    image->raycastTarget = false;
    auto* preview = stage->AddComponent<SkinPreview>();
    for (size_t i = 0; i < skins.size(); ++i) {
        // The figures all stand at the same point, so just one may be active at a time, and the
        // first is active to begin with. Their order in preview->skins is the order of the list,
        // which makes a skin's id its index here.
        lumo::GameObject* figure = Figure(stage->transform(), "skins" + std::to_string(i), skins[i], {0, -10}, 0.95f);
        figure->SetActive(i == 0);
        preview->skins.emplace_back(figure);
    }
    return preview;
}

// Tile i of count in rows of four, the rows centred between top and the grid's bottom.
lumo::Vec2 TileAt(size_t i, size_t count, float top) {
    // Adding 3 before dividing rounds up, so 5 tiles make 2 rows. The block of rows is rows × 290
    // - 20 high, as the last row has no gap below it. With 8 tiles and top 195, first is -97.5 +
    // 280 - 135 = 47.5 and the second row is at -242.5, which leaves 12.5 units free above and
    // below. The columns run from -80 to 460.
    float rows = float((count + 3) / 4), col = float(i % 4), row = float(i / 4);
    float first = (top + kGridBottom) / 2 + (rows * kRowStep - 20) / 2 - kTile.y / 2;
    return {kGridX + (col - 1.5f) * kTileStep, first - row * kRowStep};
}

// A tile's back and its name; returns the tile.
lumo::Transform* Tile(lumo::Transform* form, const std::string& name, lumo::Vec2 pos, const std::string& zh,
                      const std::string& en) {
    lumo::Image* back = PictureNode(form, name, "day_tile", kCenter, pos, kTile);
    // The name spans -62 to -26, just under the figure, whose shoes end near -22 at the tile
    // scale.
    Caption(back->transform(), "name", zh, en, 26, kTileInk, kCenter, {0, -44}, {160, 36}, Edge::None);
    return back->transform();
}

// The price, buy, use and in-use pieces of a priced tile.
void PricedPieces(PricedItem& item, lumo::Transform* tile, int price) {
    // Creates all the pieces at once and chooses none of them. UseBtn and UsedBtn have the same
    // place and size and buyBtn overlaps both, so an item can show just one of the three at a
    // time.
    lumo::Image* pill = PictureNode(tile, "priceObj", "pill", kCenter, {0, -78}, {140, 42});
    PictureNode(pill->transform(), "icon", "coin", kLeft, {6, 1}, {44, 44});
    item.priceObj = pill->gameObject();
    item.priceText = Label(pill->transform(), "priceText", std::to_string(price), 26, kTitleWhite, kCenter, {14, 0},
                           {100, 40});
    item.buyBtn = CaptionButton(tile, "buyBtn", "btn_green", "", "购买", "Buy", kCenter, {0, -111}, {150, 46}, 30);
    item.UseBtn = CaptionButton(tile, "UseBtn", "btn_blue", "", "使用", "Use", kCenter, {0, -99}, {150, 56}, 32);
    item.UsedBtn = CaptionButton(tile, "UsedBtn", "btn_orange", "", "使用中", "In use", kCenter, {0, -99}, {150, 56}, 30);
}

template <class Item>
Item* SkinTile(lumo::Transform* form, size_t i, size_t count, float top, const SkinLook& look) {
    // Makes the tile, its figure and the item component, with the list index as the item's id. The
    // price is left to the caller, because the unlock shop's tiles have none.
    lumo::Transform* tile = Tile(form, "skinItems" + std::to_string(i), TileAt(i, count, top), look.nameCh, look.name);
    Figure(tile, "figure", look, {0, 52}, 0.34f);
    auto* item = tile->gameObject()->AddComponent<Item>();
    item->id = int(i);
    return item;
}

}  // namespace

// Registers a builder for each of the three shop panels. Each builder reads the shop file when it
// runs, not at registration. If the file is refused the lists are empty, and the panel still gets
// its card and close button but no tiles.
void RegisterCharacterShopLayouts() {
    RegisterPanelLayout<ShopPanel>([](ShopPanel& p) {
        shops::ShopsData data = shops::LoadShopsOrEmpty();
        lumo::Transform* card = ShopCard(p, "商店", "Shop");
        p.CloseBtn = RoundButton(card, "CloseBtn", "round_red", "icon_close", kTopRight, {-34, -34}, 104);
        CoinPill(p, card);
        p.RoleBtn = CaptionButton(card, "RoleBtn", "btn_blue", "", "皮肤", "Skins", kCenter, {60, 250}, {250, 86}, 40);
        p.WearBtn = CaptionButton(card, "WearBtn", "btn_orange", "", "饰品", "Wearables", kCenter, {330, 250},
                                  {250, 86}, 40);

        // The stage must exist before the wearables, which are added to it below and have to draw
        // over its figures.
        SkinPreview* preview = Stage(card, data.shopSkins);
        p.preview = preview;
        // The wearable in use over the preview character.
        lumo::GameObject* wears = Fill(preview->transform(), "wears");
        // Position and scale repeat those used in Stage. If one changes and the other does not,
        // hats and glasses slip off the character.
        auto* equip = wears->AddComponent<WearEquip>();
        for (size_t i = 0; i < data.wears.size(); ++i)
            equip->wears.emplace_back(WearFigure(wears->transform(), "wears" + std::to_string(i), data.wears[i], {0, -10}, 0.95f));
        // The preview gets hold of the wearables through this link, and their order in the list
        // matches the ids of the wear tiles.
        preview->wear = equip;

        // The tabs are centred at 250 and 86 high, so they end at 207 and the grid's upper limit
        // lies 12 units below them.
        const float top = 195;  // under the tabs
        // Both forms fill the card and lay their tiles on the same grid, so they are meant to be
        // shown in turn.
        lumo::GameObject* role = Fill(card, "RoleForm");
        p.RoleForm = role;
        for (size_t i = 0; i < data.shopSkins.size(); ++i) {
            auto* item = SkinTile<SkinItem>(role->transform(), i, data.shopSkins.size(), top, data.shopSkins[i]);
            item->price = data.shopSkins[i].price;
            PricedPieces(*item, item->transform(), item->price);
            p.skinItems.emplace_back(item);
        }
        lumo::GameObject* wear = Fill(card, "WearForm");
        p.WearForm = wear;
        // The check keeps [0] off an empty list. The blank look is not drawn in that case, since a
        // refused file leaves wears empty as well and the loop below does not run.
        const SkinLook model = data.shopSkins.empty() ? SkinLook{} : data.shopSkins[0];
        for (size_t i = 0; i < data.wears.size(); ++i) {
            const WearData& w = data.wears[i];
            lumo::Transform* tile = Tile(wear->transform(), "wearItems" + std::to_string(i), TileAt(i, data.wears.size(), top), w.nameCh,
                                         w.name);
            // The shop's first character wearing it.
            Figure(tile, "figure", model, {0, 52}, 0.34f);
            // Same offset and scale as the figure one line up, and added after it, so the wearable
            // sits on the character.
            WearFigure(tile, "wear", w, {0, 52}, 0.34f);
            auto* item = tile->gameObject()->AddComponent<WearItem>();
            item->id = int(i);
            item->price = w.price;
            PricedPieces(*item, tile, w.price);
            p.wearItems.emplace_back(item);
        }
        // The shop opens on the skins. The wear tiles are built already and wait for their form to
        // be activated.
        wear->SetActive(false);
    });

    RegisterPanelLayout<SkinShopPanel>([](SkinShopPanel& p) {
        shops::ShopsData data = shops::LoadShopsOrEmpty();
        lumo::Transform* card = ShopCard(p, "皮肤商店", "Skin Shop");
        p.CloseBtn = RoundButton(card, "CloseBtn", "round_red", "icon_close", kTopRight, {-34, -34}, 104);
        CoinPill(p, card);
        p.preview = Stage(card, data.skinShopSkins);
        for (size_t i = 0; i < data.skinShopSkins.size(); ++i) {
            // This shop has no tabs, so its tiles go straight onto the card and the grid may reach
            // up to 230. With 8 tiles the first row is then at 65 instead of 47.5.
            auto* item = SkinTile<SkinItem>(card, i, data.skinShopSkins.size(), 230, data.skinShopSkins[i]);
            item->price = data.skinShopSkins[i].price;
            PricedPieces(*item, item->transform(), item->price);
            p.skinItems.emplace_back(item);
        }
    });

    RegisterPanelLayout<UnlockSkinShopPanel>([](UnlockSkinShopPanel& p) {
        shops::ShopsData data = shops::LoadShopsOrEmpty();
        lumo::Transform* card = ShopCard(p, "解锁皮肤", "Unlock Skins");
        p.CloseBtn = RoundButton(card, "CloseBtn", "round_red", "icon_close", kTopRight, {-34, -34}, 104);
        Caption(card, "hint", "看一段视频即可解锁一款皮肤", "Watch a short video to unlock a skin", 36, kCaptionDark,
                kTop, {190, -190}, {720, 56}, Edge::None);
        SkinPreview* preview = Stage(card, data.unlockSkins);
        p.preview = preview;
        // The listeners below can outlive the panel, so they hold this Ref and check it at the
        // time of the tap.
        lumo::Ref<UnlockSkinShopPanel> panel(&p);
        for (size_t i = 0; i < data.unlockSkins.size(); ++i) {
            auto* item = SkinTile<UnlockSkinItem>(card, i, data.unlockSkins.size(), 195, data.unlockSkins[i]);
            lumo::Transform* tile = item->transform();
            item->unlockBtn = CaptionButton(tile, "unlockBtn", "btn_purple", "icon_video", "解锁", "Unlock", kCenter,
                                            {0, -99}, {150, 56}, 30);
            item->unlockedBtn = CaptionButton(tile, "unlockedBtn", "btn_blue", "", "使用", "Use", kCenter, {0, -99},
                                              {150, 56}, 32);
            // Built as owned: a skin in use keeps what it shows.
            item->unlockBtn->gameObject()->SetActive(false);
            // A copy made for each pass, which the listener captures by value. Capturing i by
            // reference would leave it dangling after the loop.
            int id = int(i);
            // A tap on a panel that is gone or leaving changes nothing, but the button sound plays
            // either way, as it stands outside the check.
            item->unlockedBtn->onClick.AddListener([panel, id] {
                if (UnlockSkinShopPanel* shop = panel.Get(); shop && !shop->IsLeaving()) shop->Use(id);
                BKMusic::Instance()->PlaySound("Sounds/Button");
            });
            // The skin in use: its mark lies over the use button.
            lumo::Image* mark = PictureNode(tile, "mark", "btn_orange", kCenter, {0, -99}, {150, 56}, true);
            Caption(mark->transform(), "caption", "使用中", "In use", 30, kTitleWhite, kCenter, {0, 2}, {140, 58});
            mark->gameObject()->SetActive(false);
            // Pushed in list order, so mark i belongs to the same skin as figure i of the preview.
            // Skipping a tile here would shift the later marks onto the wrong skins.
            preview->marks.emplace_back(mark->gameObject());
            p.skinItems.emplace_back(item);
        }
    });
}

}  // namespace content::shell
