// The settings dialog and the small dialogs around it: quit and logout confirmations, the
// sidebar card offer and the prize wheel's odds. Cream cards on a dim backdrop, as the
// result dialogs.
#include "content/ui/shell_layouts.h"
#include "content/ui/shell_style.h"
#include "game/rewards/reward_table.h"
#include "game/shell/exit_panel.h"
#include "game/shell/logout_panel.h"
#include "game/shell/probability_panel.h"
#include "game/shell/setting_panel.h"
#include "game/shell/sidebar_panel.h"
#include "game/shell/ui_manager.h"

namespace content::shell {

namespace {

// The picture name also decides the title's height: Card gives "panel_big" a header of 110 and any
// other picture 100.
lumo::Transform* Dialog(BasePanel& p, const std::string& picture, lumo::Vec2 size, const std::string& zh,
                        const std::string& en) {
    lumo::Transform* form = p.formTransForm.Get();
    Backdrop(form);
    return Card(form, picture, size, zh, en);
}

// The centre sits 20 inside the card's corner and the radius is 50, so the button sticks out 30
// past the top and right edges.
lumo::Button* CloseButton(lumo::Transform* card) {
    return RoundButton(card, "closeBtn", "round_red", "icon_close", kTopRight, {-20, -20}, 100);
}

// A row caption on the left of the card with its on and off buttons. The caption hangs
// under the on button, so a channel that hides the buttons hides their row with them.
void AudioRow(lumo::Transform* card, float y, const std::string& zh, const std::string& en,
              lumo::Ref<lumo::Button>& on, lumo::Ref<lumo::Button>& off, const std::string& onName,
              const std::string& offName) {
    // Both refs are the panel's own fields, filled in place. On the card the on button covers x
    // from -60 to 140 and the off button 160 to 360. The caption's -280 counts from the on
    // button's centre, which puts it at 40 - 280 = -240 on the card.
    on = CaptionButton(card, onName, "btn_green", "", "开", "On", kCenter, {40, y}, {200, 92}, 42);
    off = CaptionButton(card, offName, "btn_red", "", "关", "Off", kCenter, {260, y}, {200, 92}, 42);
    Caption(on->transform(), "caption", zh, en, 46, kCaptionDark, kCenter, {-280, 0}, {240, 70}, Edge::None);
}

// Two answers at the bottom of a confirmation card.
void Answers(lumo::Transform* card, lumo::Ref<lumo::Button>& no, lumo::Ref<lumo::Button>& yes, const std::string& yesZh,
             const std::string& yesEn) {
    // Cancel is the same in every confirmation; only the right answer's words vary. At 190 either
    // side of the middle and 320 wide, the two buttons leave a gap of 60.
    no = CaptionButton(card, "noBtn", "btn_blue", "", "取消", "Cancel", kBottom, {-190, 110}, {320, 130}, 48);
    yes = CaptionButton(card, "yesBtn", "btn_red", "", yesZh, yesEn, kBottom, {190, 110}, {320, 130}, 48);
}

}  // namespace

void RegisterSettingLayouts() {
    RegisterPanelLayout<SettingPanel>([](SettingPanel& p) {
        lumo::Transform* card = Dialog(p, "panel_big", {1100, 760}, "设置", "Settings");
        p.card = card->gameObject()->GetComponent<lumo::Image>();
        // Repeats the size and picture given to Dialog above, so a change to one needs the other.
        // The next pair describes the shorter card, for when the rows are not shown.
        p.cardSize = {1100, 760};
        p.cardPicture = Picture("panel_big");
        p.emptyCardSize = {1100, 520};  // the header and the buttons' row
        p.emptyCardPicture = Picture("panel_small");
        p.closeBtn = CloseButton(card);
        AudioRow(card, 170, "音乐", "Music", p.musicOpenBtn, p.musicCloseBtn, "musicOpenBtn",
                 "musicCloseBtn");
        AudioRow(card, 40, "音效", "Sound", p.soundOpenBtn, p.soundCloseBtn, "soundOpenBtn",
                 "soundCloseBtn");
        p.email = Label(card, "email", "", 38, kCaptionDark, kCenter, {0, -80}, {900, 60});
        p.email->gameObject()->SetActive(false);  // until the channel asks for it
        // Anchored to the card's bottom edge, so this row follows the edge when the height
        // changes: its centre lies 265 below the middle of a card 760 tall, and 145 below at 520.
        p.exitBtn = CaptionButton(card, "exitBtn", "btn_orange", "icon_close", "退出游戏", "Quit game", kBottom,
                                  {-210, 115}, {380, 140}, 46);
        p.logoutBtn = CaptionButton(card, "logoutBtn", "btn_purple", "icon_arrow_left", "退出登录", "Log out", kBottom,
                                    {210, 115}, {380, 140}, 46);
        // Starts hidden like the email line. The quit button is still placed left of the middle,
        // leaving this button's space free.
        p.logoutBtn->gameObject()->SetActive(false);
    });

    RegisterPanelLayout<ExitPanel>([](ExitPanel& p) {
        lumo::Transform* card = Dialog(p, "panel_small", {900, 560}, "退出游戏", "Quit Game");
        Caption(card, "question", "确定要退出游戏吗?", "Do you really want to quit?", 46, kCaptionDark, kCenter,
                {0, 30}, {780, 120}, Edge::None);
        // This card has no close button, so the two answers are its only controls. Answers fills
        // the panel's refs and adds no listeners.
        Answers(card, p.noBtn, p.yesBtn, "退出", "Quit");
    });

    RegisterPanelLayout<LogoutPanel>([](LogoutPanel& p) {
        lumo::Transform* card = Dialog(p, "panel_small", {900, 560}, "退出登录", "Log Out");
        Caption(card, "question", "确定要退出当前账号吗?", "Log out of your account?", 46, kCaptionDark, kCenter,
                {0, 30}, {780, 120}, Edge::None);
        Answers(card, p.noBtn, p.yesBtn, "退出登录", "Log out");
    });

    RegisterPanelLayout<SidebarPanel>([](SidebarPanel& p) {
        lumo::Transform* card = Dialog(p, "panel_small", {900, 560}, "侧边栏有礼", "Sidebar bonus");
        p.closeBtn = CloseButton(card);
        lumo::Image* badge = PictureNode(card, "badge", "round_orange", kCenter, {-320, 40}, {140, 140});
        PictureNode(badge->transform(), "icon", "icon_gift", kCenter, {0, 4}, {80, 80});
        Caption(card, "hint", "从侧边栏进入游戏\n每天领取丰厚奖励!", "Start the game from the sidebar\nfor a daily reward!",
                36, kCaptionDark, kCenter, {80, 40}, {620, 160}, Edge::None);
        p.okBtm = CaptionButton(card, "okBtm", "btn_green", "icon_next", "去看看", "Take me there", kBottom, {0, 110},
                                {440, 130}, 46);
    });

    RegisterPanelLayout<ProbabilityPanel>([](ProbabilityPanel& p) {
        lumo::Transform* card = Dialog(p, "panel_big", {1100, 760}, "中奖概率", "Prize Odds");
        p.closeBtn = CloseButton(card);
        // The reward table: odd prizes are coins (100 per step), even ones brawns.
        for (int i = 0; i < 8; ++i) {
            // Prizes count from 1 and rows from 0. Prizes 1, 3, 5 and 7 give 100, 200, 300 and 400
            // coins, and 2, 4, 6 and 8 give 1 to 4 brawns; the halves come out whole because prize
            // + 1 is even for an odd prize. The amounts are worked out here, while the wheel reads
            // them from the reward table, so a change there must be repeated in this formula.
            int prize = i + 1;
            bool coins = prize % 2 == 1;
            int amount = coins ? 100 * (prize + 1) / 2 : prize / 2;
            // Two columns, filled left then right. The integer division gives each pair one
            // height: 190, 75, -40 and -155. Row 5 is therefore on the right at -40.
            float x = i % 2 == 0 ? -250.0f : 250.0f;
            float y = 190.0f - 115.0f * float(i / 2);
            lumo::Image* row = PictureNode(card, "prize" + std::to_string(i), "pill", kCenter, {x, y}, {440, 96});
            PictureNode(row->transform(), "icon", coins ? "coin" : "brawn", kLeft, {52, 2}, {80, 80});
            Label(row->transform(), "amount", (coins ? "" : "+") + std::to_string(amount), 44, kTitleWhite, kCenter,
                  {-30, 0}, {170, 80});
            // Pushed in prize order, so chances[i] belongs to prize i + 1. The text stays empty
            // here and is not computed from the odds in this layout.
            p.chances.push_back(
                Label(row->transform(), "chances" + std::to_string(i), "", 44, lumo::Color::Hex(0xffd54f), kRight,
                      {-80, 0}, {150, 80}));
        }
        p.odds = rewards::WheelPrizeWeights();  // what the wheel's draw gives each prize
        Caption(card, "note", "每次转动结果随机，与之前的结果无关", "Every spin is random and independent of the last",
                34, kCaptionDark, kBottom, {0, 70}, {960, 60}, Edge::None);
    });
}

}  // namespace content::shell
