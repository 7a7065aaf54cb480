// The dialogs over a level and over the menus: level complete, level failed, pause, the
// reward notice and the objective message. Each is a cream card on a dim backdrop.
#include "content/ui/shell_layouts.h"
#include "content/ui/shell_style.h"
#include "game/shell/bk_music.h"
#include "game/shell/lost_panel.h"
#include "game/shell/msg_panel.h"
#include "game/shell/pause_panel.h"
#include "game/shell/tips_panel.h"
#include "game/shell/ui_manager.h"
#include "game/shell/win_panel.h"

namespace content::shell {

namespace {
// Buttons are placed against this size by hand. The win dialog's bottom row runs from -385 to
// -255, -225 to -95 and -60 to 340 across a half-width of 450, so a narrower card or a wider
// button needs the positions worked out again.
constexpr lumo::Vec2 kCardSize{900, 560};

// The backdrop is created first so that the card, a later sibling, is drawn over it. The returned
// transform is the card's, so what a layout hangs on it is positioned relative to the card and not
// to the screen.
lumo::Transform* Dialog(BasePanel& p, const std::string& zh, const std::string& en) {
    lumo::Transform* form = p.formTransForm.Get();
    Backdrop(form);
    return Card(form, "panel_small", kCardSize, zh, en);
}
}  // namespace

// Each callback builds one panel's widgets and stores them in that panel's fields. The pictures
// are fetched while a callback runs, so RegisterPictures must have been called by then.
void RegisterResultLayouts() {
    RegisterPanelLayout<WinPanel>([](WinPanel& p) {
        lumo::Transform* card = Dialog(p, "恭喜过关!", "Level Complete!");
        PictureNode(card, "star0", "star", kCenter, {-190, 50}, {150, 150});
        PictureNode(card, "star1", "star", kCenter, {0, 80}, {190, 190});
        PictureNode(card, "star2", "star", kCenter, {190, 50}, {150, 150});
        p.homeBtn = RoundButton(card, "homeBtn", "round_blue", "icon_home", kBottom, {-320, 115}, 130);
        p.restartBtn = RoundButton(card, "restartBtn", "round_orange", "icon_restart", kBottom, {-160, 115}, 130);
        // Has to follow the button's creation, because the tag is placed from the button's size.
        // Only restart and next show a cost here; going home shows none.
        BrawnCost(p.restartBtn.Get());
        p.nextBtn = CaptionButton(card, "nextBtn", "btn_green", "icon_next", "下一关", "Next", kBottom, {140, 115},
                                  {400, 140}, 54);
        BrawnCost(p.nextBtn.Get());
        p.OpenButtnAnime = true;
        p.buttons = {p.homeBtn->gameObject(), p.restartBtn->gameObject(), p.nextBtn->gameObject()};
    });

    RegisterPanelLayout<LostPanel>([](LostPanel& p) {
        lumo::Transform* card = Dialog(p, "挑战失败", "Level Failed");
        lumo::Image* badge = PictureNode(card, "badge", "round_red", kCenter, {0, 80}, {130, 130});
        PictureNode(badge->transform(), "icon", "icon_clock", kCenter, {0, 4}, {74, 74});
        Caption(card, "hint", "别灰心，再来一次!", "Don't give up, try again!", 42, kCaptionDark, kCenter, {0, -20},
                {760, 60}, Edge::None);
        p.homeBtn = RoundButton(card, "homeBtn", "round_blue", "icon_home", kBottom, {-320, 115}, 130);
        p.restartBtn = RoundButton(card, "restartBtn", "round_orange", "icon_restart", kBottom, {-160, 115}, 130);
        BrawnCost(p.restartBtn.Get());
        lumo::Button* skip = CaptionButton(card, "Next", "btn_purple", "icon_video", "跳过本关", "Skip level", kBottom,
                                           {140, 115}, {400, 140}, 48);
        // The skip button has no field in the panel, so its click is wired here. The listener
        // keeps a Ref and tests it on each click; if the panel is gone, Next is skipped but the
        // click still sounds.
        lumo::Ref<LostPanel> panel(&p);
        skip->onClick.AddListener([panel] {
            if (LostPanel* lp = panel.Get()) lp->Next();
            BKMusic::Instance()->PlaySound("Sounds/Button");
        });
        p.OpenButtnAnime = true;
        p.buttons = {p.homeBtn->gameObject(), p.restartBtn->gameObject(), skip->gameObject()};
    });

    // Unlike the win and lost dialogs, this one does not ask for the buttons' pop-in: that runs on
    // game time, and over a paused game the buttons would stay hidden.
    RegisterPanelLayout<PausePanel>([](PausePanel& p) {
        lumo::Transform* card = Dialog(p, "暂停", "Paused");
        p.resumeBtn = CaptionButton(card, "resumeBtn", "btn_green", "icon_play", "继续游戏", "Resume", kCenter, {0, 40},
                                    {480, 150}, 56);
        p.restartBtn = CaptionButton(card, "restartBtn", "btn_orange", "icon_restart", "重新开始", "Restart", kBottom,
                                     {-180, 105}, {340, 120}, 44);
        BrawnCost(p.restartBtn.Get());
        p.homeBtn = CaptionButton(card, "homeBtn", "btn_blue", "icon_home", "主页", "Home", kBottom, {180, 105},
                                  {340, 120}, 44);
    });

    RegisterPanelLayout<TipsPanel>([](TipsPanel& p) {
        lumo::Transform* card = Dialog(p, "恭喜获得", "Reward");
        // Entry 0 is the coin and entry 1 the brawn. The image below starts with the coin, the
        // same picture as entry 0.
        p.sprites = {Picture("coin"), Picture("brawn")};
        p.image = PictureNode(card, "image", "coin", kCenter, {0, 72}, {128, 128});
        p.countText = Label(card, "countText", "0", 72, kCaptionDark, kCenter, {0, -48}, {600, 90});
        p.getBtn = CaptionButton(card, "getBtn", "btn_green", "", "领取", "Collect", kBottom, {0, 105}, {400, 140}, 56);
    });

    RegisterPanelLayout<MsgPanel>([](MsgPanel& p) {
        lumo::Transform* card = Dialog(p, "任务", "Mission");
        // A Label holds one string and no language component, so whoever sets the message must
        // supply it in the current language.
        p.message = Label(card, "message", "", 46, kCaptionDark, kCenter, {0, 20}, {760, 230});
        p.okBtm = CaptionButton(card, "okBtm", "btn_green", "", "确定", "OK", kBottom, {0, 100}, {360, 130}, 56);
    });
}

}  // namespace content::shell
