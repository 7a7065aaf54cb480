// The advertising canvas ("Prefabs/AdCanvas", made under the receiver when the channel
// asks for it): the native advertisement card in the middle of the screen over a dim
// backdrop, the icon advertisement at the edge the record names, the cover the channel
// dismisses and the button that offers a video now and then. Units are those of the
// card's own 1024 × 576 canvas.
#include "content/ui/shell_layouts.h"
#include "content/ui/shell_style.h"
#include "engine/assets/assets.h"
#include "game/bridge/ad_canvas_icon_info.h"
#include "game/bridge/ad_canvas_info.h"
#include "game/bridge/k_ad_mask.h"
#include "game/bridge/k_automatic_polling_ad.h"

namespace content::shell {

namespace {

constexpr int kAdSortingOrder = 1000;  // over every panel, under the toast
constexpr lumo::Color kFrame{0.86f, 0.84f, 0.80f, 1};
constexpr lumo::Color kSourceGrey = lumo::Color::Hex(0x8d7b70);

// Makes obj call a method of view when tapped. An existing Button is reused, so buttons from the
// layout helpers keep a single component, and calling this twice on one object adds a second
// listener. The listener holds a Ref rather than the raw pointer, so a tap after the view is gone
// does nothing.
template <class View>
void OnClick(lumo::GameObject* obj, View* view, void (View::*action)()) {
    auto* button = obj->GetComponent<lumo::Button>();
    if (!button) button = obj->AddComponent<lumo::Button>();
    lumo::Ref<View> ref(view);
    button->onClick.AddListener([ref, action] {
        if (View* v = ref.Get()) (v->*action)();
    });
}

// A grey frame (which takes the taps) with the picture over it; returns the picture.
lumo::Image* PictureSlot(lumo::Transform* parent, const std::string& name, lumo::Vec2 anchor, lumo::Vec2 pos,
                         lumo::Vec2 size) {
    // The frame is the direct child of parent and the picture is the frame's child. Callers rely
    // on this to find the frame for OnClick, either as the group's child 0 or as the picture's
    // parent.
    lumo::GameObject* frame = Node(parent, name + "Frame", anchor, pos, size);
    auto* back = frame->AddComponent<lumo::Image>();
    back->color = kFrame;
    lumo::Image* picture = Fill(frame->transform(), name)->AddComponent<lumo::Image>();
    picture->preserveAspect = true;
    // Taps pass through the picture to the frame behind it, where the click listener sits.
    picture->raycastTarget = false;
    picture->SetEnabled(false);  // until a picture lands
    return picture;
}

// A hidden layout group covering area, whose pictures count as clicks on the advertisement.
lumo::GameObject* Group(lumo::Transform* parent, const std::string& name, lumo::Vec2 pos, lumo::Vec2 size) {
    lumo::GameObject* g = Node(parent, name, kCenter, pos, size);
    // Groups start hidden because several of them occupy the same place on the card and would
    // otherwise draw over one another.
    g->SetActive(false);
    return g;
}

// The close area (tinted by the record) and the close icon over it, at a corner of parent.
void CloseParts(lumo::Transform* parent, lumo::Vec2 iconPos, float iconSize, lumo::GameObject*& area,
                lumo::GameObject*& icon, const std::string& prefix) {
    // The area is made with no size and no colour, so it covers nothing until it is given a size.
    // It is created before the icon, which keeps the icon on top where the two overlap.
    area = Node(parent, prefix + "CloseBtn", kTopRight, {0, 0}, {0, 0});
    auto* areaImage = area->AddComponent<lumo::Image>();
    areaImage->color = lumo::Color{0, 0, 0, 0};
    // RoundButton already gives the icon a Button, while the area has only an Image. OnClick,
    // called on both by the builders, adds the area's missing Button.
    lumo::Button* close = RoundButton(parent, prefix + "CloseIcon", "round_red", "icon_close", kTopRight, iconPos, iconSize);
    icon = close->gameObject();
}

// Builds the large card and fills the view's fields with its parts. The four picture layouts (big,
// small, three, video) share the middle of the card as separate hidden groups. Their frames report
// clicks through the same method, while the text strip, the action button and the two close parts
// each call their own.
void BuildCard(lumo::GameObject* root, ADCanvasInfo& v) {
    lumo::GameObject* ad = Fill(root->transform(), "NativeAd");
    v.NativeAd = ad;
    // The backdrop is a child of NativeAd, so it appears and disappears together with the card.
    Backdrop(ad->transform());
    lumo::Image* card = PictureNode(ad->transform(), "card", "panel_small", kCenter, {0, -6}, {620, 400}, true);
    lumo::Transform* c = card->transform();

    lumo::Image* tag = PictureNode(c, "adTag", "pill", kTopLeft, {58, -36}, {76, 30});
    Caption(tag->transform(), "caption", "广告", "AD", 18, kTitleWhite, kCenter, {0, 0}, {70, 28}, Edge::None);
    v.AdTitle = Label(c, "AdTitle", "", 28, kTitleWhite, kTop, {10, -36}, {420, 44});

    // The big picture and the video cover are 2:1, as the channels' creatives are.
    lumo::Vec2 body{0, -2}, bodySize{560, 200}, wide{420, 210};
    // wide is 420 × 210, which gives the 2:1 shape, and the slot fills its group exactly.
    lumo::GameObject* big = Group(c, "AdImageGroup", body, wide);
    v.AdImageGroup = big;
    v.AdImage = PictureSlot(big->transform(), "AdImage", kCenter, {0, 0}, wide);
    // Child 0 is the frame PictureSlot has just made. Anything added to the group before the slot
    // would take that index and the click with it.
    OnClick(big->transform()->GetChild(0)->gameObject(), &v, &ADCanvasInfo::clickNativeBtn);

    lumo::GameObject* small = Group(c, "AdSmallGroup", body, bodySize);
    v.AdSmallGroup = small;
    // This picture is 4:3 at 280 × 210, so it uses half of the group's 560 units of width and
    // stands 5 units over its top and bottom edges.
    v.AdSmallImage = PictureSlot(small->transform(), "AdSmallImage", kCenter, {0, 0}, {280, 210});
    OnClick(small->transform()->GetChild(0)->gameObject(), &v, &ADCanvasInfo::clickNativeBtn);

    lumo::GameObject* three = Group(c, "AdThreeGroup", body, bodySize);
    v.AdThreeGroup = three;
    // The image sits on the group object itself and not on a child, so it draws behind the three
    // slots.
    auto* threeBack = three->AddComponent<lumo::Image>();  // the first picture, faint, behind the three
    threeBack->color = lumo::Color{1, 1, 1, 0.35f};
    threeBack->preserveAspect = true;
    threeBack->SetEnabled(false);
    // The slots are centred at -185, 0 and 185. At 176 wide they leave gaps of 9 and span 546 of
    // the group's 560 units.
    for (int i = 0; i < 3; ++i) {
        lumo::Image* pic = PictureSlot(three->transform(), "AdThreeImages" + std::to_string(i), kCenter,
                                       {-185.0f + 185.0f * float(i), 0}, {176, 176});
        v.AdThreeImages.push_back(pic);
        // The frame is found through the picture's parent, as child 0 would be the first slot's
        // frame on every pass.
        OnClick(pic->transform()->Parent()->gameObject(), &v, &ADCanvasInfo::clickNativeBtn);
    }

    lumo::GameObject* video = Group(c, "AdVideoGroup", body, wide);
    v.AdVideoGroup = video;
    v.Advideo = PictureSlot(video->transform(), "Advideo", kCenter, {0, 0}, wide);
    OnClick(video->transform()->GetChild(0)->gameObject(), &v, &ADCanvasInfo::clickNativeBtn);
    // Made after the slot, so the play mark lies over the cover.
    lumo::Image* play = PictureNode(video->transform(), "play", "round_blue", kCenter, {0, 0}, {72, 72});
    PictureNode(play->transform(), "icon", "icon_play", kCenter, {3, 2}, {38, 38});

    lumo::GameObject* texts = Node(c, "AdTextGroup", kBottomLeft, {180, 52}, {300, 56});
    v.AdTextGroup = texts;
    // The image is fully transparent but gives the strip a surface to hit, as an object without a
    // graphic receives no taps.
    texts->AddComponent<lumo::Image>()->color = lumo::Color{0, 0, 0, 0};  // takes taps
    OnClick(texts, &v, &ADCanvasInfo::clickNativeTextGroup);
    v.AdSourceText = Label(texts->transform(), "AdSourceText", "", 22, kSourceGrey, kCenter, {0, 0}, {300, 50});
    v.AdSourceText->alignment = lumo::TextAnchor::MiddleLeft;

    lumo::Button* action = PictureButton(c, "AdBtn", "btn_green", kBottomRight, {-130, 54}, {196, 66});
    v.AdBtn = action->gameObject();
    v.AdBtnText = Label(action->transform(), "AdBtnText", "", 26, kTitleWhite, kCenter, {0, 3}, {180, 56});
    // PictureButton has made the Button already, so this only adds the listener to it.
    OnClick(action->gameObject(), &v, &ADCanvasInfo::onNativeDownload);

    // CloseParts returns its two objects through these references.
    lumo::GameObject* area = nullptr;
    lumo::GameObject* icon = nullptr;
    CloseParts(c, {-14, -14}, 46, area, icon, "Ad");
    v.AdCloseBtn = area;
    v.AdCloseIcon = icon;
    // The area and the icon call different methods, so a tap beside the icon is not handled as a
    // tap on it.
    OnClick(area, &v, &ADCanvasInfo::clickNativeCloseBg);
    OnClick(icon, &v, &ADCanvasInfo::onNativeClose);
    // Hidden last, once the view holds its references. The card shows when NativeAd is made
    // active.
    ad->SetActive(false);
}

// Builds the small advertisement in two forms, a pill with text and a bare square, under one
// group. The group and both forms start inactive, so showing one takes two steps: activating the
// group and activating that form.
void BuildIcon(lumo::GameObject* root, ADCanvasIconInfo& v) {
    lumo::GameObject* group = Fill(root->transform(), "Icon_NativeGroup");
    v.Icon_NativeGroup = group;

    // Card mode: a dark pill with the picture on its left and the two lines on its right.
    lumo::Image* card = PictureNode(group->transform(), "Icon_NativeAd", "pill", kTopLeft, {0, 0}, {300, 96}, true);
    v.Icon_NativeAd = card->gameObject();
    lumo::Transform* c = card->transform();
    // The picture spans -132 to -60 across the 300-wide pill, whose left edge is at -150. The text
    // group, centred at 46 and 190 wide, starts at -49, which leaves 11 units between them.
    lumo::Vec2 pic{-96, 0}, picSize{72, 72};
    lumo::GameObject* big = Group(c, "Icon_AdImageGroup", pic, picSize);
    v.Icon_AdImageGroup = big;
    v.Icon_AdImage = PictureSlot(big->transform(), "Icon_AdImage", kCenter, {0, 0}, picSize);
    OnClick(big->transform()->GetChild(0)->gameObject(), &v, &ADCanvasIconInfo::clickNativeBtn);
    lumo::GameObject* small = Group(c, "Icon_AdSmallGroup", pic, picSize);
    v.Icon_AdSmallGroup = small;
    v.Icon_AdSmallImage = PictureSlot(small->transform(), "Icon_AdSmallImage", kCenter, {0, 0}, picSize);
    OnClick(small->transform()->GetChild(0)->gameObject(), &v, &ADCanvasIconInfo::clickNativeBtn);
    lumo::GameObject* three = Group(c, "Icon_AdThreeGroup", pic, picSize);
    v.Icon_AdThreeGroup = three;
    for (int i = 0; i < 3; ++i) {
        // Three strips 22 wide at -24, 0 and 24 cover 70 of the 72 units that a single picture
        // takes, with gaps of 2.
        lumo::Image* p = PictureSlot(three->transform(), "Icon_AdThreeImages" + std::to_string(i), kCenter,
                                     {-24.0f + 24.0f * float(i), 0}, {22, 72});
        v.Icon_AdThreeImages.push_back(p);
        OnClick(p->transform()->Parent()->gameObject(), &v, &ADCanvasIconInfo::clickNativeBtn);
    }
    lumo::GameObject* video = Group(c, "Icon_AdVideoGroup", pic, picSize);
    v.Icon_AdVideoGroup = video;
    v.Icon_Advideo = PictureSlot(video->transform(), "Icon_Advideo", kCenter, {0, 0}, picSize);
    OnClick(video->transform()->GetChild(0)->gameObject(), &v, &ADCanvasIconInfo::clickNativeBtn);

    lumo::GameObject* texts = Node(c, "Icon_AdTextGroup", kCenter, {46, 0}, {190, 80});
    v.Icon_AdTextGroup = texts;
    // Transparent, but needed for the text group to receive taps.
    texts->AddComponent<lumo::Image>()->color = lumo::Color{0, 0, 0, 0};
    OnClick(texts, &v, &ADCanvasIconInfo::clickNativeTextGroup);
    v.Icon_AdTitle = Label(texts->transform(), "Icon_AdTitle", "", 22, kTitleWhite, kTop, {0, -20}, {190, 34});
    v.Icon_AdTitle->alignment = lumo::TextAnchor::MiddleLeft;
    v.Icon_AdSourceText = Label(texts->transform(), "Icon_AdSourceText", "", 16, lumo::Color{0.8f, 0.85f, 0.95f, 1},
                                kBottom, {0, 18}, {190, 26});
    v.Icon_AdSourceText->alignment = lumo::TextAnchor::MiddleLeft;
    // These two are used again for the mini form below, so the card's pair must be stored in the
    // view and wired before the second CloseParts call overwrites them.
    lumo::GameObject* area = nullptr;
    lumo::GameObject* icon = nullptr;
    CloseParts(c, {-4, -4}, 30, area, icon, "Icon_Ad");
    v.Icon_AdCloseBtn = area;
    v.Icon_AdCloseIcon = icon;
    OnClick(area, &v, &ADCanvasIconInfo::clickNativeCloseBg);
    OnClick(icon, &v, &ADCanvasIconInfo::onNativeClose);
    card->gameObject()->SetActive(false);

    // Mini mode: one square picture.
    lumo::GameObject* mini = Node(group->transform(), "Icon_miniAD", kTopLeft, {0, 0}, {96, 96});
    v.Icon_miniAD = mini;
    // The square uses the same click and close methods as the pill, so the view handles both forms
    // alike.
    v.Icon_miniAdImage = PictureSlot(mini->transform(), "Icon_miniAdImage", kCenter, {0, 0}, {96, 96});
    OnClick(mini->transform()->GetChild(0)->gameObject(), &v, &ADCanvasIconInfo::clickNativeBtn);
    // The positive offset puts the icon outward from the corner, where the pill's negative one
    // moves it inward, so it hides less of the small picture.
    CloseParts(mini->transform(), {4, 4}, 30, area, icon, "Icon_miniAd");
    v.Icon_miniAdCloseBtn = area;
    v.Icon_miniAdCloseIcon = icon;
    OnClick(area, &v, &ADCanvasIconInfo::clickNativeCloseBg);
    OnClick(icon, &v, &ADCanvasIconInfo::onNativeClose);
    mini->SetActive(false);
    group->SetActive(false);
}

}  // namespace

// Only stores the builder. The canvas is built when the prefab is instantiated, and each run makes
// a complete new tree.
void RegisterAdLayouts() {
    lumo::Assets::RegisterPrefab("Prefabs/AdCanvas", [](lumo::Transform* parent) -> lumo::GameObject* {
        lumo::GameObject* root = lumo::CreateCanvas("AdCanvas", kAdSortingOrder, parent);
        auto* scaler = root->GetComponent<lumo::CanvasScaler>();
        scaler->referenceResolution = {1024, 576};
        // A match of 1 takes the scale from the screen's height alone, so extra width goes to the
        // sides.
        scaler->matchWidthOrHeight = 1;
        // The order of the children is the drawing order: card, icon advertisement, cover, then
        // the video button, which therefore stays above the cover.
        BuildCard(root, *root->AddComponent<ADCanvasInfo>());

        lumo::GameObject* iconHolder = Fill(root->transform(), "ADCanvasIconInfo");
        BuildIcon(iconHolder, *iconHolder->AddComponent<ADCanvasIconInfo>());

        lumo::GameObject* maskHolder = Fill(root->transform(), "KADMask");
        auto* mask = maskHolder->AddComponent<KADMask>();
        // The dim image is on a child, so switching View off leaves the KADMask object and its
        // component active.
        lumo::GameObject* view = Fill(maskHolder->transform(), "View");
        view->AddComponent<lumo::Image>()->color = kDim;
        mask->View = view;

        lumo::GameObject* pollHolder = Fill(root->transform(), "KAutomaticPollingAd");
        auto* poll = pollHolder->AddComponent<KAutomaticPollingAd>();
        lumo::Button* video = RoundButton(pollHolder->transform(), "button", "round_purple", "icon_video", kRight,
                                          {-70, -60}, 96);
        poll->button = video->gameObject();
        // The listener belongs to the holder's component, while poll->button is a separate child.
        // Hiding the button does not deactivate the component.
        OnClick(video->gameObject(), poll, &KAutomaticPollingAd::ShowReward);
        return root;
    });
}

}  // namespace content::shell
