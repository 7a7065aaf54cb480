// The gun shop: a cream card with the coin counter at the top left, the gun on a dark stage
// at the left with its tabs under it, the five attribute bars on the right over the price
// and the buy button, and the row of item tiles along the bottom.
#include "content/ui/range_layouts.h"

#include "content/range/range_data.h"
#include "content/ui/shell_style.h"
#include "game/rewards/gun_shop_panel.h"
#include "game/rewards/image_manage.h"
#include "game/shell/bk_music.h"
#include "game/shell/ui_manager.h"

namespace content::shell {

namespace {

using range::GunData;
using range::GunModel;

// Size in canvas units. Children anchored at the centre measure from its middle, so they have 600
// to each side and 430 up and down: the item row at y -345, 130 tall, ends at -410, just inside.
constexpr lumo::Vec2 kCard{1200, 860};
constexpr lumo::Color kStage{0.10f, 0.16f, 0.30f, 0.92f};

// Scales the three colour channels and keeps the alpha, so a half-transparent colour stays so.
// Nothing is clamped: f belongs between 0 and 1.
lumo::Color Darker(lumo::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The gun seen from its right side, muzzle to the right, about 560 × 260 units.
void BuildModel(lumo::Transform* m, const GunData& g) {
    // The gun's data gives two colours; the third shade is 70% of the body's, so a recoloured gun
    // keeps its contrast. Steel is the same for all models.
    lumo::Color body = g.body, dark = Darker(g.body, 0.7f), trim = g.trim;
    const lumo::Color steel{0.62f, 0.66f, 0.70f, 1};
    // Within a case the order is the drawing order: later boxes cover earlier ones. A model
    // without a case here would leave its node empty.
    switch (g.model) {
        case GunModel::Pistol:
            ColourBox(m, "grip", dark, {-60, -70}, {90, 170}, -14);
            ColourBox(m, "guard", trim, {10, -42}, {70, 14});
            // Drawn after the grip to cover its upper end. It spans x -160 to 160, and the muzzle
            // starts at 155, so the two overlap by 5 and show no gap.
            ColourBox(m, "slide", body, {10, 30}, {300, 80});
            ColourBox(m, "muzzle", steel, {180, 40}, {50, 40});
            ColourBox(m, "sight", trim, {130, 78}, {24, 16});
            break;
        case GunModel::Smg:
            ColourBox(m, "stock", dark, {-230, 30}, {110, 44});
            ColourBox(m, "grip", dark, {-100, -70}, {64, 130}, -10);
            ColourBox(m, "magazine", trim, {30, -95}, {56, 170}, 6);
            ColourBox(m, "body", body, {0, 30}, {360, 90});
            ColourBox(m, "barrel", steel, {225, 38}, {90, 32});
            ColourBox(m, "sight", trim, {0, 90}, {70, 24});
            break;
        case GunModel::Rifle:
            ColourBox(m, "stock", trim, {-250, 10}, {170, 86}, 6);
            ColourBox(m, "grip", dark, {-110, -62}, {56, 110}, -12);
            ColourBox(m, "magazine", dark, {40, -80}, {56, 120}, 12);
            ColourBox(m, "body", body, {0, 22}, {400, 74});
            ColourBox(m, "barrel", steel, {260, 30}, {150, 26});
            ColourBox(m, "scope", trim, {0, 84}, {170, 36});
            break;
        case GunModel::Shotgun:
            ColourBox(m, "stock", trim, {-250, -8}, {190, 84}, 10);
            ColourBox(m, "grip", dark, {-140, -50}, {54, 96}, -14);
            ColourBox(m, "receiver", body, {-80, 22}, {150, 76});
            ColourBox(m, "barrel", steel, {120, 44}, {380, 34});
            ColourBox(m, "pump", trim, {120, 6}, {160, 44});
            break;
        case GunModel::Sniper:
            ColourBox(m, "bipodL", steel, {215, -60}, {10, 120}, 22);
            ColourBox(m, "bipodR", steel, {235, -60}, {10, 120}, -22);
            ColourBox(m, "stock", trim, {-260, 6}, {170, 90}, 6);
            ColourBox(m, "grip", dark, {-130, -56}, {52, 100}, -12);
            ColourBox(m, "body", body, {-50, 26}, {260, 70});
            ColourBox(m, "barrel", steel, {190, 34}, {260, 22});
            ColourBox(m, "scope", dark, {-40, 96}, {220, 44});
            // Starts at x 70, exactly where the scope ends, and is 12 taller, which gives the
            // scope its flared front. Moving or resizing the scope means moving this too.
            ColourBox(m, "lens", trim, {84, 96}, {28, 56});
            break;
    }
}

// A labelled bar of the right column; returns its filled picture.
lumo::Image* Bar(lumo::Transform* card, const std::string& name, const std::string& zh, const std::string& en, float y) {
    Caption(card, name + "Label", zh, en, 34, kCaptionDark, kCenter, {130, y}, {200, 56}, Edge::None);
    // Spans x 245 to 545, leaving 15 units after the label, which ends at 230.
    lumo::Image* track = PictureNode(card, name + "Track", "bar_track", kCenter, {395, y}, {300, 40});
    // A child of the track with the same size, so it covers the track exactly when full and moves
    // along with it.
    lumo::Image* fill = PictureNode(track->transform(), name, "bar_fill", kCenter, {0, 0}, {300, 40});
    // A filled picture reveals a fraction of its width, so the bar's artwork is cut off rather
    // than squeezed at low values.
    fill->type = lumo::Image::Type::Filled;
    fill->fillMethod = lumo::Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    // Empty to begin with: this function sets no value from the gun data, the caller keeps the
    // returned picture for that.
    fill->SetFillAmount(0);
    return fill;
}

// The ten item tiles: pictures by position, labelled by ImageManage.
void ItemRow(lumo::Transform* card) {
    // The order fixes which tile gets which picture. More entries than kCount would not compile;
    // fewer would leave null names at the end.
    const char* const pictures[ImageManage::kCount] = {"icon_car", "icon_rocket", "icon_plane", "icon_shotgun",
                                                       "icon_grenade", "icon_tank", "icon_sun", "icon_smg",
                                                       "icon_grenades", "icon_bullets"};
    const char* const rounds[] = {"round_blue", "round_orange", "round_purple", "round_green", "round_red"};
    lumo::GameObject* row = Node(card, "ImageManage", kCenter, {0, -345}, {1100, 130});
    auto* manage = row->AddComponent<ImageManage>();
    for (int i = 0; i < ImageManage::kCount; ++i) {
        // Centres the row: the tiles run from -495 to 495 in steps of 110, and the 108-wide labels
        // just fit between their neighbours.
        float x = -495.0f + 110.0f * float(i);
        // The five colours repeat, so tile 5 is blue again. The 5 must match the length of rounds.
        lumo::Image* tile = PictureNode(row->transform(), "tile" + std::to_string(i), rounds[i % 5], kCenter, {x, 22},
                                        {86, 86});
        // The plus is only the initial picture; the tile's own goes into imageList below. One pass
        // fills images, imageList and texts, so the same index means the same tile in all three.
        lumo::Image* picture = PictureNode(tile->transform(), "images" + std::to_string(i), "icon_plus", kCenter,
                                           {0, 2}, {54, 54});
        manage->images.emplace_back(picture->gameObject());
        manage->imageList.push_back(Picture(pictures[i]));
        manage->texts.emplace_back(Label(row->transform(), "texts" + std::to_string(i), "", 24, kCaptionDark, kCenter,
                                         {x, -44}, {108, 34}));
    }
}

}  // namespace

void RegisterRangeLayouts() {
    RegisterPanelLayout<GunShopPanel>([](GunShopPanel& p) {
        lumo::Transform* form = p.formTransForm.Get();
        Backdrop(form);
        lumo::Transform* card = Card(form, "panel_big", kCard, "枪械商店", "Gun Shop");
        p.closeBtn = RoundButton(card, "closeBtn", "round_red", "icon_close", kTopRight, {-34, -34}, 104);

        lumo::Image* pill = PictureNode(card, "coinPill", "pill", kTopLeft, {250, -190}, {290, 88});
        PictureNode(pill->transform(), "icon", "coin", kLeft, {8, 2}, {100, 100});
        p.coins = Label(pill->transform(), "coins", "0", 46, kTitleWhite, kCenter, {4, 0}, {150, 74});
        p.coinsBtn = RoundButton(pill->transform(), "coinsBtn", "round_green", "icon_plus", kRight, {-6, 0}, 78);

        lumo::GameObject* stage = Node(card, "stage", kCenter, {-250, 20}, {580, 360});
        auto* stageImage = stage->AddComponent<lumo::Image>();
        stageImage->color = kStage;
        stageImage->raycastTarget = false;
        p.GunName = Label(stage->transform(), "GunName", "", 44, kTitleWhite, kTop, {0, -40}, {540, 64});

        std::string error;
        auto guns = range::LoadGuns(error);
        if (!guns) {
            lumo::Log::Error("gun shop: " + error);
            // An empty list stands in for the failed one, so the code below can use guns as usual:
            // the shop is still built, with no models and no tabs.
            guns.emplace();
        }
        // The tab listeners hold this reference instead of a plain pointer, so they can tell when
        // the panel is gone.
        lumo::Ref<GunShopPanel> panel(&p);
        for (size_t i = 0; i < guns->size(); ++i) {
            const GunData& g = (*guns)[i];
            // All models share one spot on the stage, so they overlap unless the others are
            // inactive. None is deactivated here.
            lumo::GameObject* model = Node(stage->transform(), "gun" + std::to_string(i), kCenter, {10, -30}, {560, 260});
            // Some parts reach beyond the 560-wide node: the rifle's barrel ends at x 335. Scaled
            // and shifted by 10 that is about 271, inside the stage's half width of 290.
            model->transform()->SetLocalScale({0.78f, 0.78f, 1});
            BuildModel(model->transform(), g);
            auto* item = model->AddComponent<GunsItem>();
            // The id is the gun's position in the loaded list, equal to its index in gunsItems and
            // to the number its tab passes to GetGun.
            item->id = int(i);
            item->name = g.name;
            item->nameCh = g.nameCh;
            item->price = g.price;
            item->Damage = g.damage;
            item->Accuracy = g.accuracy;
            item->FireRate = g.fireRate;
            item->Portablity = g.portablity;
            item->Bullets = g.bullets;
            p.gunsItems.emplace_back(item);
            // The gun tabs under the stage show a gun each.
            float x = -250.0f + 112.0f * (float(i) - float(guns->size() - 1) * 0.5f);
            // Tabs are centred under the stage's middle at x -250, whatever their number: five
            // guns would stand at -474, -362, -250, -138 and -26, with 14 units between them.
            lumo::Button* tab = PictureButton(card, "GetGun" + std::to_string(i), "btn_blue", kCenter, {x, -215}, {98, 74});
            // Players count from 1, the ids from 0.
            Label(tab->transform(), "number", std::to_string(i + 1), 40, kTitleWhite, kCenter, {0, 3}, {90, 64});
            int id = int(i);
            tab->onClick.AddListener([panel, id] {
                // A tap while the panel is leaving, or after it is gone, changes no gun, though
                // the click still sounds.
                if (GunShopPanel* shop = panel.Get(); shop && !shop->IsLeaving()) shop->GetGun(id);
                BKMusic::Instance()->PlaySound("Sounds/Button");
            });
        }

        // The bars step down by 65, which leaves 25 units between the 40-tall tracks.
        p.damageBar = Bar(card, "damageBar", "伤害", "Damage", 190);
        p.accuracyBar = Bar(card, "accuracyBar", "精准", "Accuracy", 125);
        p.fireRateBar = Bar(card, "fireRateBar", "射速", "Fire rate", 60);
        p.portablityBar = Bar(card, "portablityBar", "便携", "Portability", -5);
        p.bulletsBar = Bar(card, "bulletsBar", "弹量", "Bullets", -70);

        lumo::Image* price = PictureNode(card, "pricePill", "pill", kCenter, {195, -170}, {280, 90});
        p.GunPrice = Label(price->transform(), "GunPrice", "", 40, kTitleWhite, kCenter, {0, 0}, {260, 76});
        p.buyBtn = CaptionButton(card, "buyBtn", "btn_green", "", "购买", "Buy", kCenter, {430, -170}, {210, 100}, 46);

        ItemRow(card);
    });
}

}  // namespace content::shell
