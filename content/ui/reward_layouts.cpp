// The reward screens: the free coin, free brawn and gift pack dialogs, the seven-day
// sign-in calendar and the prize wheel. Cream cards on a dim backdrop, as the shell's
// other dialogs; every video button carries the video mark.
#include "content/ui/reward_layouts.h"

#include "content/ui/draw_layouts.h"
#include "content/ui/shell_style.h"
#include "game/rewards/reward_panels.h"
#include "game/rewards/reward_table.h"
#include "game/rewards/sign_calendar.h"
#include "game/rewards/sign_panel.h"
#include "game/rewards/turn_panel.h"
#include "game/shell/bk_music.h"
#include "game/shell/ui_manager.h"

namespace content::shell {

namespace {
constexpr lumo::Vec2 kSmallCard{900, 560};
constexpr lumo::Vec2 kBigCard{1100, 760};
constexpr lumo::Color kBlueInk = lumo::Color::Hex(0x0d47a1);    // day names on the blue tiles
constexpr lumo::Color kPurpleInk = lumo::Color::Hex(0x4a148c);  // and on the seventh day's

lumo::Transform* Dialog(BasePanel& p, const std::string& picture, lumo::Vec2 size, const std::string& zh,
                        const std::string& en) {
    lumo::Transform* form = p.formTransForm.Get();
    Backdrop(form);
    return Card(form, picture, size, zh, en);
}

lumo::Button* CloseCorner(lumo::Transform* card, const std::string& name) {
    return RoundButton(card, name, "round_red", "icon_close", kTopRight, {-34, -34}, 104);
}

// A reward dialog's body: the prize picture, its amount and one line on how to get it.
void Offer(lumo::Transform* card, const std::string& picture, const std::string& amount, const std::string& zh,
           const std::string& en) {
    PictureNode(card, "rewardIcon", picture, kCenter, {-120, 45}, {150, 150});
    Label(card, "rewardAmount", amount, 88, kCaptionDark, kCenter, {90, 45}, {320, 120});
    Caption(card, "hint", zh, en, 40, kCaptionDark, kCenter, {0, -70}, {760, 60}, Edge::None);
}

// The grant dialogs of coins and brawns share one shape: "no" on the left, the video on the right.
// popButtons: the buttons pop in on game time, so a dialog that may open over a paused
// game (the brawn dialog over the pause panel) must not, or its buttons would stay hidden.
template <class P>
void GrantDialog(P& p, const std::string& zh, const std::string& en, const std::string& picture,
                 const std::string& amount, bool popButtons) {
    lumo::Transform* card = Dialog(p, "panel_small", kSmallCard, zh, en);
    Offer(card, picture, amount, "看一段视频即可免费领取", "Watch a short video to get it for free");
    p.noBtn = CaptionButton(card, "noBtn", "btn_blue", "", "不了", "No thanks", kBottom, {-220, 105}, {290, 116}, 42);
    p.freeBtn = CaptionButton(card, "freeBtn", "btn_purple", "icon_video", "免费领取", "Get it free", kBottom,
                              {165, 105}, {400, 130}, 46);
    p.OpenButtnAnime = popButtons;
    p.buttons = {p.noBtn->gameObject(), p.freeBtn->gameObject()};
}

// One day of the calendar. Its children in order: 0 day name, 1 coins picture, 2 amount,
// then the three looks the panel switches: 3 any other unsigned day (with the make-up
// button), 4 today, 5 signed.
lumo::GameObject* DayCell(SignPanel& p, lumo::Transform* card, int slot, lumo::Vec2 pos, bool big) {
    const int day = slot + 1;
    lumo::Vec2 size = big ? lumo::Vec2{470, 250} : lumo::Vec2{220, 250};
    lumo::Button* cell = PictureButton(card, "checkInButtons" + std::to_string(slot), big ? "day_tile_big" : "day_tile",
                                       kCenter, pos, {size.x, size.y + 14});
    lumo::Transform* t = cell->transform();
    // A caption adds its shadow as a sibling, so the day name is wrapped to stay one child.
    lumo::GameObject* name = Node(t, "title", kTop, {0, -34}, {size.x - 20, 52});
    Caption(name->transform(), "day", "第" + std::to_string(day) + "天", "Day " + std::to_string(day), 36,
            big ? kPurpleInk : kBlueInk, kCenter, {0, 0}, {size.x - 20, 52}, Edge::None);
    lumo::GameObject* coins = Node(t, "coins", kCenter, {0, 34}, {size.x, 86});
    if (big) {
        for (int k = 0; k < 3; ++k)
            PictureNode(coins->transform(), "coin" + std::to_string(k), "coin", kCenter, {float(k - 1) * 60.0f, 0},
                        {84, 84});
    } else {
        PictureNode(coins->transform(), "coin", "coin", kCenter, {0, 0}, {76, 76});
    }
    Label(t, "amount", std::to_string(rewards::SignCoins(slot)), 38, kCaptionDark, kCenter, {0, -26},
          {size.x - 20, 46});

    lumo::GameObject* other = Fill(t, "other");
    lumo::Button* makeUp = CaptionButton(other->transform(), "BuSign", "btn_orange", "icon_video", "补签", "Make up",
                                         kBottom, {0, 42}, {196, 64}, 30);
    lumo::GameObject* today = Fill(t, "today");
    PictureNode(today->transform(), "frame", "day_today", kCenter, {0, 4}, {size.x + 30, size.y + 40});
    lumo::Image* tag = PictureNode(today->transform(), "tag", "btn_green", kBottom, {0, 42}, {196, 64});
    Caption(tag->transform(), "caption", "签到", "Sign in", 32, kTitleWhite, kCenter, {0, 3}, {180, 60});
    lumo::GameObject* done = Fill(t, "signed");
    lumo::Image* cover = PictureNode(done->transform(), "cover", "lock_cover", kCenter, {0, 7}, {size.x, size.y + 14});
    cover->color = lumo::Color{1, 1, 1, 0.92f};
    PictureNode(done->transform(), "check", "check", kCenter, {0, 8}, {116, 116});
    Caption(done->transform(), "caption", "已签到", "Signed", 34, kTitleWhite, kBottom, {0, 40}, {size.x - 20, 50});
    today->SetActive(false);
    done->SetActive(false);

    lumo::Ref<SignPanel> panel(&p);
    cell->onClick.AddListener([panel, day] {
        if (SignPanel* sp = panel.Get(); sp && !sp->IsLeaving()) sp->Sign(day);
        BKMusic::Instance()->PlaySound("Sounds/Button");
    });
    makeUp->onClick.AddListener([panel, day] {
        if (SignPanel* sp = panel.Get(); sp && !sp->IsLeaving()) sp->BuSign(day);
        BKMusic::Instance()->PlaySound("Sounds/Button");
    });
    return cell->gameObject();
}

// The prizes over the wheel picture: prize n in the slot n − 1 steps of 45 degrees
// clockwise from the top, so a wheel turned to 45 × (n − 1) brings it under the pointer.
void Prizes(lumo::Transform* wheel, float radius) {
    for (int n = 1; n <= rewards::kPrizeCount; ++n) {
        rewards::Prize prize = *rewards::PrizeById(n);
        lumo::GameObject* slot = Fill(wheel, "prize" + std::to_string(n));
        slot->transform()->SetLocalEulerAngles({0, 0, -45.0f * float(n - 1)});
        bool coins = prize.kind == rewards::PrizeKind::Coins;
        Label(slot->transform(), "amount", "+" + std::to_string(prize.amount), 40, kCaptionDark, kCenter,
              {0, radius * 0.80f}, {130, 50});
        PictureNode(slot->transform(), "icon", coins ? "coin" : "brawn", kCenter, {0, radius * 0.52f}, {66, 66});
    }
}
}  // namespace

void RegisterRewardLayouts() {
    RegisterPanelLayout<GetCoinsPanel>([](GetCoinsPanel& p) {
        GrantDialog(p, "免费金币", "Free Coins", "coin", "+" + std::to_string(GetCoinsPanel::kCoins), true);
    });
    RegisterPanelLayout<BrawnPanel>([](BrawnPanel& p) {
        GrantDialog(p, "免费体力", "Free Brawns", "brawn", "+" + std::to_string(BrawnPanel::kBrawns), false);
    });

    RegisterPanelLayout<PackPanel>([](PackPanel& p) {
        lumo::Transform* card = Dialog(p, "panel_small", kSmallCard, "超值礼包", "Gift Pack");
        p.itemSprite = Picture("gift_pack");
        PictureNode(card, "pack", "gift_pack", kCenter, {-200, 45}, {160, 160});
        PictureNode(card, "rewardIcon", "brawn", kCenter, {20, 45}, {120, 120});
        Label(card, "rewardAmount", "x" + std::to_string(PackPanel::kBrawns), 80, kCaptionDark, kCenter, {170, 45},
              {200, 110});
        Caption(card, "hint", "一次性大礼包，看视频领取", "A one-time gift: watch a video to get it", 40,
                kCaptionDark, kCenter, {0, -70}, {780, 60}, Edge::None);
        p.closeBtn = CloseCorner(card, "closeBtn");
        // Under the get button, so it is seen only once the pack is taken and the button has
        // gone; the button therefore does not pop in, which would show this for a moment.
        Caption(card, "taken", "已领取", "Collected", 48, kCaptionDark, kBottom, {0, 105}, {420, 120}, Edge::None);
        p.getPackBtn = CaptionButton(card, "getPackBtn", "btn_green", "icon_video", "领取礼包", "Get the pack",
                                     kBottom, {0, 105}, {460, 140}, 50);
    });

    RegisterPanelLayout<SignPanel>([](SignPanel& p) {
        lumo::Transform* card = Dialog(p, "panel_big", kBigCard, "每日签到", "Daily Sign-in");
        p.closeBtn = CloseCorner(card, "closeBtn");
        const lumo::Vec2 pos[rewards::kSignDays] = {{-375, 95}, {-125, 95}, {125, 95}, {375, 95},
                                                    {-375, -185}, {-125, -185}, {250, -185}};
        for (int i = 0; i < rewards::kSignDays; ++i)
            p.checkInButtons.push_back(DayCell(p, card, i, pos[i], i == rewards::kSignDays - 1));
    });

    RegisterPanelLayout<TurnPanel>([](TurnPanel& p) {
        lumo::Transform* card = Dialog(p, "panel_big", kBigCard, "幸运转盘", "Lucky Wheel");
        const lumo::Vec2 centre{-250, -50};
        const float size = 500;
        lumo::Image* wheel = PictureNode(card, "turnTable", "wheel", kCenter, centre, {size, size});
        p.turnTable = wheel->transform();
        Prizes(wheel->transform(), size * 0.5f * (318.0f / 360.0f));
        PictureNode(card, "pointer", "wheel_pointer", kCenter, {centre.x, centre.y + size / 2 - 14}, {88, 113});

        lumo::Image* pricePill = PictureNode(card, "pricePill", "pill", kCenter, {290, 185}, {250, 80});
        PictureNode(pricePill->transform(), "icon", "coin", kLeft, {36, 0}, {76, 76});
        p.price = Label(pricePill->transform(), "price", "X500", 46, kTitleWhite, kCenter, {28, 0}, {160, 70});
        p.coinDrawBtn = CaptionButton(card, "coinDrawBtn", "btn_orange", "icon_wheel", "转一次", "Spin", kCenter,
                                      {290, 70}, {400, 136}, 50);
        p.adDrawBtn = CaptionButton(card, "adDrawBtn", "btn_purple", "icon_video", "免费转5次", "5 free spins",
                                    kCenter, {290, -90}, {400, 136}, 44);
        p.probabilityBtn = CaptionButton(card, "probabilityBtn", "btn_blue", "", "概率", "Odds", kCenter,
                                         {290, -230}, {240, 96}, 40);
        p.closeBtn = CloseCorner(card, "closeBtn");
    });

    RegisterDrawLayouts();
}

}  // namespace content::shell
