// The lucky-bag events: the tap-to-open bag (four variants over one progress bar) and
// the lucky-bag rain (an opening screen, then a rain screen with a countdown), and the
// falling bag button "UI/Btn/FDBtn".
#include "content/ui/lucky_bag_layouts.h"

#include <string>

#include "content/ui/shell_style.h"
#include "engine/assets/assets.h"
#include "game/rewards/lucky_bag.h"
#include "game/shell/ui_manager.h"

namespace content::shell {

namespace {

// Darker than a dialog's backdrop: the event takes the whole screen, the menu or the
// level beneath only shows through.
constexpr lumo::Color kEventDim{0.02f, 0.03f, 0.08f, 0.8f};

// A slider drawn as the loading bar: track, fill, no handle; the player never drags it.
lumo::Slider* ProgressBar(lumo::Transform* parent, const std::string& name, lumo::Vec2 pos, lumo::Vec2 size) {
    lumo::Image* track = PictureNode(parent, name, "bar_track", kCenter, pos, size);
    auto* slider = track->gameObject()->AddComponent<lumo::Slider>();
    slider->interactable = false;
    lumo::GameObject* area = Fill(track->transform(), "Fill Area");
    lumo::RectTransform* areaRect = lumo::GetRect(area);
    areaRect->SetOffsetMin({8, 8});
    areaRect->SetOffsetMax({-8, -12});
    lumo::GameObject* fill = Fill(area->transform(), "fill");
    auto* fillImg = fill->AddComponent<lumo::Image>();
    fillImg->sprite = Picture("bar_fill");
    fillImg->raycastTarget = false;
    slider->fillRect = lumo::GetRect(fill);
    slider->SetValueWithoutNotify(0);
    return slider;
}

// A variant picture whose first child is the item that pops and rocks.
lumo::GameObject* Variant(lumo::Transform* parent, const std::string& name, const std::string& picture) {
    lumo::GameObject* holder = Node(parent, name, kCenter, {0, 110}, {360, 360});
    PictureNode(holder->transform(), "item", picture, kCenter, {0, 0}, {340, 340});
    holder->SetActive(false);
    return holder;
}

}  // namespace

void RegisterLuckyBagLayouts() {
    RegisterPanelLayout<FDPanel>([](FDPanel& p) {
        lumo::Transform* form = p.formTransForm.Get();
        Backdrop(form)->color = kEventDim;
        p.FdTypeObj = {Variant(form, "FdTypeObj0", "fd_bag"), Variant(form, "FdTypeObj1", "fd_chest"),
                       Variant(form, "FdTypeObj2", "fd_balloon"), Variant(form, "FdTypeObj3", "fd_shake")};
        p.fdContext = Label(form, "fdContext", "", 52, kTitleWhite, kCenter, {0, -130}, {1400, 80});
        p.fdSlider = ProgressBar(form, "fdSlider", {0, -220}, {820, 56});
        // The captions are the variant's, set by the panel at each show in the language.
        p.openBtn = PictureButton(form, "openBtn", "btn_orange", kCenter, {0, -350}, {440, 150});
        p.fdBtnText = Label(p.openBtn->transform(), "fdBtnText", "", 56, kTitleWhite, kCenter, {0, 6}, {400, 120});
        p.closeBtn = RoundButton(form, "closeBtn", "round_red", "icon_close", kTopRight, {-120, -120}, 110);
    });

    RegisterPanelLayout<FDYPanel>([](FDYPanel& p) {
        lumo::Transform* form = p.formTransForm.Get();
        Backdrop(form)->color = kEventDim;
        // The opening screen: the bag rocking, its invitation and the two ways in.
        lumo::GameObject* open = Fill(form, "OpenForm");
        lumo::GameObject* item = Node(open->transform(), "fdItem", kCenter, {0, 120}, {380, 380});
        PictureNode(item->transform(), "item", "fd_bag", kCenter, {0, 0}, {360, 360}, true);
        p.fdItem = item;
        Caption(open->transform(), "invite", "福袋雨来啦！点击掉落的福袋领取奖励", "Lucky bags are falling! Tap them for a prize",
                52, kTitleWhite, kCenter, {0, -130}, {1500, 80}, Edge::Outline);
        p.openBtn = CaptionButton(open->transform(), "openBtn", "btn_green", "", "开始", "Start", kCenter, {0, -300},
                                  {440, 150}, 60);
        // Tapping the bag itself starts the rain too.
        p.formBtn = item->AddComponent<lumo::Button>();
        p.OpenForm = open;

        // The rain screen: the countdown and the spawn rows above the top edge.
        lumo::GameObject* rain = Fill(form, "FDYForm");
        lumo::Image* clock = PictureNode(rain->transform(), "clock", "pill", kTop, {0, -90}, {300, 100});
        auto* anime = rain->AddComponent<RainAnime>();
        anime->timeText = Label(clock->transform(), "timeText", "20", 60, kTitleWhite, kCenter, {0, 0}, {280, 90});
        for (int i = 0; i < 8; ++i) {
            // Spread over the width, staggered so neighbours do not fall side by side.
            float x = -840.0f + float((i * 5) % 8) * 240.0f;
            anime->downPostions.push_back(
                Node(rain->transform(), "downPostions" + std::to_string(i), kTop, {x, 80}, {10, 10})->transform());
            anime->italicPostions.push_back(
                Node(rain->transform(), "italicPostions" + std::to_string(i), kTopRight, {-40.0f - float(i) * 160, 80},
                     {10, 10})->transform());
        }
        p.rainAnime = anime;
        p.FDYForm = rain;
        rain->SetActive(false);
        p.closeBtn = RoundButton(form, "closeBtn", "round_red", "icon_close", kTopRight, {-120, -120}, 110);
    });

    lumo::Assets::RegisterPrefab(RainAnime::kButtonPrefab, [](lumo::Transform* parent) {
        lumo::Button* button = PictureButton(parent, "FDBtn", "fd_bag_small", kCenter, {0, 0}, {170, 170});
        return button->gameObject();
    });
}

}  // namespace content::shell
