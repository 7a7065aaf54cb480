// The start screen and the loading screen: a full-screen picture, the game's name or a
// driving tip, and the loading bar with its caption near the bottom.
#include "content/ui/shell_layouts.h"
#include "content/ui/shell_style.h"
#include "game/shell/load_panel.h"
#include "game/shell/ui_manager.h"

namespace content::shell {

namespace {

struct Bar {
    lumo::Slider* slider;
    lumo::Image* fillImg;
    lumo::Text* loadText;
};

// The bar's track holds the fill area; the slider moves the fill's right edge.
Bar MakeBar(lumo::Transform* form) {
    lumo::Image* track = PictureNode(form, "slider", "bar_track", kBottom, {0, 150}, {1000, 56});
    auto* slider = track->gameObject()->AddComponent<lumo::Slider>();
    slider->interactable = false;  // a progress bar, not a control
    slider->targetGraphic = track;
    lumo::GameObject* area = Fill(track->transform(), "Fill Area");
    lumo::RectTransform* areaRect = lumo::GetRect(area);
    areaRect->SetOffsetMin({8, 8});
    areaRect->SetOffsetMax({-8, -12});
    lumo::GameObject* fill = Fill(area->transform(), "fillImg");
    auto* fillImg = fill->AddComponent<lumo::Image>();
    fillImg->sprite = Picture("bar_fill");
    fillImg->raycastTarget = false;
    slider->fillRect = lumo::GetRect(fill);
    slider->SetValueWithoutNotify(0);
    // A dark strip under the caption, so it reads on any picture the channel sends.
    PictureNode(track->transform(), "captionBack", "pill", kTop, {0, 50}, {380, 70});
    // No shadow: the caption fades in from transparent and a shadow would show first.
    lumo::Text* loadText = Caption(form, "loadText", "加载中...", "Loading...", 46, kTitleWhite, kBottom, {0, 225},
                                   {900, 70}, Edge::None);
    return {slider, fillImg, loadText};
}

lumo::Image* Background(lumo::Transform* form, const std::string& picture) {
    lumo::GameObject* bg = Fill(form, "bgImg");
    auto* image = bg->AddComponent<lumo::Image>();
    image->sprite = Picture(picture);
    image->color = lumo::Color::Black();
    image->raycastTarget = true;  // nothing behind the loading screens takes clicks
    return image;
}

}  // namespace

void RegisterLoadingLayouts() {
    RegisterPanelLayout<StartPanel>([](StartPanel& p) {
        lumo::Transform* form = p.formTransForm.Get();
        p.bgImg = Background(form, "bg_start");
        Caption(form, "title", "卢莫城市", "Lumo City", 150, kTitleWhite, kCenter, {0, 140}, {1400, 200},
                Edge::Outline);
        Caption(form, "subtitle", "城市驾驶大冒险", "A city driving adventure", 52, kTitleWhite, kCenter, {0, 10},
                {1400, 80}, Edge::Outline);
        Bar bar = MakeBar(form);
        p.slider = bar.slider;
        p.fillImg = bar.fillImg;
        p.loadText = bar.loadText;
    });

    RegisterPanelLayout<LoadPanel>([](LoadPanel& p) {
        lumo::Transform* form = p.formTransForm.Get();
        p.bgImg = Background(form, "bg_loading");
        // The tip sits on a dark band of its own, so the busy skyline never shows through it.
        lumo::GameObject* bandObj = Node(form, "tipBand", kBottom, {0, 320}, {0, 100});
        lumo::RectTransform* bandRect = lumo::GetRect(bandObj);
        bandRect->SetAnchors({0, 0}, {1, 0});  // across the whole screen
        bandRect->SetSizeDelta({0, 100});
        auto* band = bandObj->AddComponent<lumo::Image>();
        band->color = lumo::Color{0.05f, 0.07f, 0.14f, 0.7f};
        band->raycastTarget = false;
        Caption(band->transform(), "tip", "小贴士：把车停进标记区域，等进度条充满",
                "Tip: stop inside the marked zone until its gauge fills", 44, kTitleWhite, kCenter, {0, 0}, {1340, 70},
                Edge::Outline);
        Bar bar = MakeBar(form);
        p.slider = bar.slider;
        p.fillImg = bar.fillImg;
        p.loadText = bar.loadText;
    });
}

void RegisterFlowLayouts() {
    RegisterPictures();
    RegisterLoadingLayouts();
    RegisterMainLayout();
    RegisterLevelLayouts();
    RegisterResultLayouts();
    RegisterAdLayouts();
    RegisterSettingLayouts();
}

}  // namespace content::shell
