// The two draws on the big cream card. The lucky draw: eight prize tiles round a ring with
// the draw button in the middle and the chances on the right; the glowing frame of the
// highlight runs over the tiles. The nine-grid box: a three-by-three grid of orange covers,
// each hiding a coin or brawn prize, with the draw buttons on the right.
#include "content/ui/draw_layouts.h"

#include "content/ui/shell_style.h"
#include "game/rewards/draw_panel.h"
#include "game/rewards/gird_panel.h"
#include "game/shell/ui_manager.h"

namespace content::shell {

namespace {
constexpr lumo::Vec2 kCard{1100, 760};
// Both grids sit left of the card's centre and below its title band.
constexpr lumo::Vec2 kGridCentre{-170, -48};
constexpr lumo::Vec2 kSideColumn{330, 0};

lumo::Transform* BigDialog(BasePanel& p, const std::string& zh, const std::string& en) {
    lumo::Transform* form = p.formTransForm.Get();
    Backdrop(form);
    return Card(form, "panel_big", kCard, zh, en);
}

lumo::Button* CloseCorner(lumo::Transform* card) {
    return RoundButton(card, "closeBtn", "round_red", "icon_close", kTopRight, {-34, -34}, 104);
}

// Ring positions of the lucky draw's boxes in draw order: clockwise from the top left.
constexpr float kRingStep = 176;
constexpr lumo::Vec2 kRing[rewards::kDrawBoxes] = {
    {-kRingStep, kRingStep}, {0, kRingStep},           {kRingStep, kRingStep},   {kRingStep, 0},
    {kRingStep, -kRingStep}, {0, -kRingStep},          {-kRingStep, -kRingStep}, {-kRingStep, 0},
};
constexpr lumo::Vec2 kTile{164, 170};

const char* const kVehiclePictures[] = {"prize_trailer3", "prize_truck3", "prize_trailer4", "prize_trailer5"};

// One prize box: the tile, the prize's picture, and under it the child "Text" that the
// draw writes to the log (the amount, or the vehicle's name).
lumo::Transform* DrawBox(lumo::Transform* ring, int box) {
    lumo::Image* tile = PictureNode(ring, "boxList" + std::to_string(box), "day_tile", kCenter, kRing[box], kTile);
    lumo::Transform* t = tile->transform();
    rewards::DrawPrize prize = *rewards::DrawPrizeOf(box);
    if (prize.vehicle >= 0) {
        PictureNode(t, "icon", kVehiclePictures[prize.vehicle], kCenter, {0, 22}, {144, 90});
        Caption(t, "Text", prize.nameZh, prize.nameEn, 24, kCaptionDark, kBottom, {0, 36}, {156, 36}, Edge::None);
    } else {
        bool coins = prize.coins > 0;
        PictureNode(t, "icon", coins ? "coin" : "brawn", kCenter, {0, 20}, {86, 86});
        Label(t, "Text", coins ? std::to_string(prize.coins) : "x" + std::to_string(prize.brawns), 34,
              kCaptionDark, kBottom, {0, 38}, {156, 44});
    }
    return t;
}

// One cell of the nine-grid: the open tile, the prize picture (with its amount) that
// scales in when won, and the cover over both.
void GirdCell(GirdPanel& p, lumo::Transform* grid, int id) {
    const float step = 176;
    lumo::Vec2 pos{float(id % 3 - 1) * step, float(1 - id / 3) * step};
    lumo::GameObject* cell = Node(grid, "Items" + std::to_string(id), kCenter, pos, {164, 164});
    auto* item = cell->AddComponent<GirdItem>();
    item->id = id;
    PictureNode(cell->transform(), "tile", "day_tile", kCenter, {0, 0}, {164, 170});

    rewards::GirdPrize prize = *rewards::GirdPrizeOf(id);
    lumo::Image* picture = PictureNode(cell->transform(), "imgs" + std::to_string(id), prize.type == 2 ? "brawn" : "coin",
                                       kCenter, {0, 14}, {128, 128});
    // Over the picture's lower edge: the picture takes its own 128-unit size once shown.
    std::string amount = (prize.type == 2 ? "x" : "") + std::to_string(prize.amount);
    Caption(picture->transform(), "amount", amount, amount, 36, kTitleWhite, kBottom, {0, 6}, {160, 46}, Edge::Outline);
    auto* img = picture->gameObject()->AddComponent<GirdImg>();
    img->id = id;
    img->reward = picture;

    lumo::Image* cover = PictureNode(cell->transform(), "box", "level_tile", kCenter, {0, 0}, {164, 170});
    Label(cover->transform(), "mark", "?", 96, kTitleWhite, kCenter, {0, 8}, {160, 140});
    item->box = cover->gameObject();

    p.Items.push_back(item);
    p.imgs.push_back(img);
}
}  // namespace

void RegisterDrawLayouts() {
    RegisterPanelLayout<DrawPanel>([](DrawPanel& p) {
        lumo::Transform* card = BigDialog(p, "幸运抽奖", "Lucky Draw");
        lumo::GameObject* ring = Node(card, "goLuckyDraw", kCenter, kGridCentre, {560, 560});
        auto* draw = ring->AddComponent<GoLuckyDraw>();
        p.goLuckyDraw = draw;
        for (int i = 0; i < rewards::kDrawBoxes; ++i) draw->boxList.push_back(DrawBox(ring->transform(), i));
        // Over the tiles, so the frame is drawn round the box it rests on.
        draw->transparentBox = PictureNode(ring->transform(), "transparentBox", "day_today", kCenter,
                                           {kRing[0].x, kRing[0].y - GoLuckyDraw::kDropBelowBox}, {206, 226});
        p.drawBtn = CaptionButton(ring->transform(), "drawBtn", "btn_orange", "", "抽奖", "Draw", kCenter, {0, 0},
                                  {170, 120}, 46);
        for (const char* name : kVehiclePictures) p.itemSprite.push_back(Picture(name));

        lumo::GameObject* side = Node(card, "chances", kCenter, kSideColumn, {380, 560});
        Caption(side->transform(), "chancesTitle", "剩余次数", "Draws left", 44, kCaptionDark, kCenter, {0, 170},
                {380, 60}, Edge::None);
        lumo::Image* pill = PictureNode(side->transform(), "chancesPill", "pill", kCenter, {0, 80}, {250, 90});
        p.numTxt = Label(pill->transform(), "numTxt", "X0", 54, kTitleWhite, kCenter, {0, 0}, {230, 80});
        p.getCountBtn = CaptionButton(side->transform(), "getCountBtn", "btn_purple", "icon_video", "免费5次",
                                      "5 free draws", kCenter, {0, -70}, {380, 136}, 44);
        Caption(side->transform(), "hint", "每次抽奖用掉一次机会", "Each draw uses one chance", 30, kCaptionDark,
                kCenter, {0, -190}, {380, 50}, Edge::None);
        p.closeBtn = CloseCorner(card);
    });

    RegisterPanelLayout<GirdPanel>([](GirdPanel& p) {
        lumo::Transform* card = BigDialog(p, "九宫格宝箱", "Nine-Grid Box");
        p.sprites = {Picture("coin"), Picture("brawn")};
        lumo::GameObject* grid = Node(card, "grid", kCenter, kGridCentre, {560, 560});
        for (int id = 0; id < rewards::kGirdBoxes; ++id) GirdCell(p, grid->transform(), id);

        lumo::GameObject* side = Node(card, "draws", kCenter, kSideColumn, {380, 560});
        Caption(side->transform(), "hint", "每格奖励只能领取一次", "Each box is won once", 36, kCaptionDark,
                kCenter, {0, 150}, {380, 100}, Edge::None);
        Caption(side->transform(), "freeHint", "前两格免费", "The first two are free", 30, kCaptionDark, kCenter,
                {0, 90}, {380, 50}, Edge::None);
        p.freeBtn = CaptionButton(side->transform(), "freeBtn", "btn_green", "", "免费开启", "Open free", kCenter,
                                  {0, -40}, {380, 140}, 48);
        p.openBtn = CaptionButton(side->transform(), "openBtn", "btn_purple", "icon_video", "看视频开启",
                                  "Open by video", kCenter, {0, -40}, {380, 136}, 40);
        p.closeBtn = CloseCorner(card);
    });
}

}  // namespace content::shell
