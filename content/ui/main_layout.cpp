// The main menu: the game's name over the city, the coin and brawn counters at the top
// left, settings and the channel's buttons at the top right, the daily entrances on the
// left, the big play button at the bottom and the shops' entrance beside it.
#include "content/ui/shell_layouts.h"
#include "content/ui/shell_style.h"
#include "engine/time/time.h"
#include "game/bridge/ad_show_side_bar.h"
#include "game/rewards/shop_hub_panel.h"
#include "game/shell/bk_music.h"
#include "game/shell/main_panel.h"
#include "game/shell/sidebar_panel.h"
#include "game/shell/game_freeze.h"
#include "game/shell/ui_manager.h"

namespace content::shell {

namespace {

// A dark pill with a picture on its left, the count in the middle and a "+" button.
lumo::Transform* Counter(lumo::Transform* form, const std::string& name, const std::string& picture, float x) {
    lumo::Image* pill = PictureNode(form, name, "pill", kTopLeft, {x, -75}, {320, 96});
    PictureNode(pill->transform(), "icon", picture, kLeft, {10, 2}, {112, 112});
    return pill->transform();
}

// A round button with its name under it, inside a node that the channel may switch off.
// The name hangs under the button itself: the channel switches some buttons off (more
// games, privacy) rather than their node, and their names must go with them.
lumo::Button* Entrance(lumo::Transform* parent, const std::string& node, const std::string& name,
                       const std::string& round, const std::string& icon, const std::string& zh, const std::string& en,
                       lumo::Vec2 anchor, lumo::Vec2 pos, float size = 150) {
    lumo::GameObject* holder = Node(parent, node, anchor, pos, {size + 60, size + 60});
    lumo::Button* button = RoundButton(holder->transform(), name, round, icon, kTop, {0, -size / 2}, size);
    Caption(button->transform(), "caption", zh, en, 34, kTitleWhite, kBottom, {0, -48}, {size + 70, 50},
            Edge::Outline);
    return button;
}

}  // namespace

void RegisterMainLayout() {
    RegisterPanelLayout<MainPanel>([](MainPanel& p) {
        lumo::Transform* form = p.formTransForm.Get();
        // The menu's own city picture, seen until the channel answers for the background:
        // its picture then fades in over it, or its "none" fades the background to black.
        lumo::GameObject* city = Fill(form, "cityPicture");
        auto* cityImage = city->AddComponent<lumo::Image>();
        cityImage->sprite = Picture("bg_menu");
        cityImage->raycastTarget = false;
        lumo::GameObject* bg = Fill(form, "bgImg");
        p.bgImg = bg->AddComponent<lumo::Image>();
        p.bgImg->raycastTarget = false;

        Caption(form, "title", "卢莫城市", "Lumo City", 140, kTitleWhite, kTop, {0, -255}, {1300, 180},
                Edge::Outline);
        Caption(form, "subtitle", "城市驾驶大冒险", "A city driving adventure", 50, kTitleWhite, kTop, {0, -368},
                {1300, 70}, Edge::Outline);

        lumo::Transform* coinPill = Counter(form, "coinCounter", "coin", 210);
        p.coins = Label(coinPill, "coins", "0", 52, kTitleWhite, kCenter, {10, 0}, {160, 80});
        p.coinsBtn = RoundButton(coinPill, "coinsBtn", "round_green", "icon_plus", kRight, {-8, 0}, 84);

        lumo::Transform* brawnPill = Counter(form, "brawnCounter", "brawn", 640);
        p.brawns = Label(brawnPill, "brawns", "10/10", 52, kTitleWhite, kCenter, {10, 0}, {170, 80});
        p.brawnBtn = RoundButton(brawnPill, "brawnBtn", "round_green", "icon_plus", kRight, {-8, 0}, 84);
        // Under the brawn counter while it is below the maximum.
        p.brawnsTime = Label(brawnPill, "brawnsTime", " ", 40, kTitleWhite, kBottom, {20, -30}, {130, 50});
        PictureNode(p.brawnsTime->transform(), "clock", "icon_clock", kLeft, {-22, 0}, {40, 40});
        p.brawnsTime->gameObject()->SetActive(false);

        p.settingBtn = Entrance(form, "setting", "settingBtn", "round_blue", "icon_gear", "设置", "Settings", kTopRight,
                                {-110, -115}, 130);
        p.privacyBtn = Entrance(form, "privacy", "privacyBtn", "round_blue", "icon_shield", "隐私政策", "Privacy",
                                kTopRight, {-310, -115}, 130);
        p.moveBtn = Entrance(form, "more", "moveBtn", "round_orange", "icon_games", "更多游戏", "More games",
                             kTopRight, {-510, -115}, 130);
        // The channel's side card, where it has one (the entrance hides itself otherwise).
        lumo::Button* sidebar = Entrance(form, "sidebar", "sidebarBtn", "round_green", "icon_gift", "侧边栏有礼",
                                         "Bonus", kRight, {-150, 180});
        sidebar->transform()->Parent()->gameObject()->AddComponent<AdShowSideBar>();
        sidebar->onClick.AddListener([] {
            UIManager::Instance().ShowPanel<SidebarPanel>();
            BKMusic::Instance()->PlaySound("Sounds/Button");
        });

        // Beside the menu's buttons, outside the channel's entrance list: the plaza to walk in
        // (the target range's entrance stands under it).
        lumo::Button* onFoot = Entrance(form, "onFoot", "onFootBtn", "round_green", "icon_walk", "步行广场", "On foot",
                                        kRight, {-150, -60});
        onFoot->onClick.AddListener([] {
            BKMusic::Instance()->PlaySound("Sounds/Button");
            GameFreeze::ReleaseAll();
            lumo::SceneManager::LoadScene("OnFoot");
        });

        // Under it, the target range, likewise outside the channel's list.
        lumo::Button* range = Entrance(form, "range", "rangeBtn", "round_red", "icon_target", "靶场", "Range", kRight,
                                       {-150, -300});
        range->onClick.AddListener([] {
            GameFreeze::ReleaseAll();
            lumo::SceneManager::LoadScene("TargetRange");
            BKMusic::Instance()->PlaySound("Sounds/Button");
        });

        // The shops' hub (garage, skins, draws), beside the play button and likewise outside
        // the channel's list.
        lumo::Button* shop = Entrance(form, "shop", "shopBtn", "round_blue", "icon_shop", "商店", "Shops", kBottom,
                                      {-560, 200});
        shop->onClick.AddListener([] {
            UIManager::Instance().ShowPanel<ShopHubPanel>();
            BKMusic::Instance()->PlaySound("Sounds/Button");
        });

        // The entrances the channel switches by position: sign-in, wheel, gift pack.
        p.signBtn = Entrance(form, "sceneEntrance0", "signBtn", "round_orange", "icon_calendar", "每日签到", "Daily",
                             kLeft, {150, 240});
        p.turnBtn = Entrance(form, "sceneEntrance1", "turnBtn", "round_purple", "icon_wheel", "幸运转盘", "Wheel",
                             kLeft, {150, 0});
        p.packBtn = Entrance(form, "sceneEntrance2", "packBtn", "round_red", "icon_gift", "超值礼包", "Gift pack",
                             kLeft, {150, -240});
        for (int i = 0; i < 3; ++i)
            p.sceneEntrance.push_back(form->Find("sceneEntrance" + std::to_string(i))->gameObject());

        p.playBtn = CaptionButton(form, "playBtn", "btn_green", "icon_play", "开始游戏", "Play", kBottom, {0, 210},
                                  {580, 198}, 76);

        p.OpenButtnAnime = true;
        p.buttons = {p.playBtn->gameObject()};
    });
}

}  // namespace content::shell
